#include "formats/jlink/CsvRowReader.hpp"

#include <csv.h>

#include <algorithm>
#include <string>

#include "formats/jlink/CsvReaderException.hpp"
#include "foundation/errors/Exceptions.hpp"

namespace quorvane::formats::jlink {

namespace {

// Blanks and tabs belong to the cells; libcsv would trim them around unquoted cells.
int noSpaceCharacters(unsigned char) { return 0; }

}  // namespace

struct CsvRowReader::Callbacks {
    static void endOfCell(void* cell, std::size_t length, void* data) {
        auto* reader = static_cast<CsvRowReader*>(data);
        if (cell == nullptr) {
            reader->currentRow_.emplace_back(std::nullopt);
        } else {
            reader->currentRow_.emplace_back(std::string(static_cast<const char*>(cell), length));
        }
    }

    static void endOfRow(int, void* data) {
        auto* reader = static_cast<CsvRowReader*>(data);
        reader->completedRows_.push_back(std::move(reader->currentRow_));
        reader->currentRow_.clear();
    }
};

CsvRowReader::CsvRowReader(RowConsumer consumer)
    : consumer_(std::move(consumer)), parser_(std::make_unique<csv_parser>()) {
    if (csv_init(parser_.get(), CSV_STRICT | CSV_STRICT_FINI | CSV_EMPTY_IS_NULL) != 0) {
        throw quorvane::foundation::errors::IOException("The CSV reader could not be set up");
    }
    csv_set_space_func(parser_.get(), noSpaceCharacters);
}

CsvRowReader::~CsvRowReader() { csv_free(parser_.get()); }

void CsvRowReader::read(std::string_view piece) {
    // The rows are handed on between chunks, never from inside libcsv's callbacks.
    for (std::size_t position = 0; position < piece.size() && !failure_;) {
        std::size_t length = std::min(CHUNK_SIZE, piece.size() - position);
        std::size_t parsed =
            csv_parse(parser_.get(), piece.data() + position, length, Callbacks::endOfCell, Callbacks::endOfRow, this);
        position += length;
        if (parsed != length) {
            failure_ = csv_error(parser_.get());
        }
        deliverRows();
    }
}

void CsvRowReader::finish() {
    if (!failure_ && csv_fini(parser_.get(), Callbacks::endOfCell, Callbacks::endOfRow, this) != 0) {
        failure_ = csv_error(parser_.get());
    }
    deliverRows();
}

void CsvRowReader::deliverRows() {
    while (!completedRows_.empty()) {
        Row row = std::move(completedRows_.front());
        completedRows_.pop_front();
        ++rowNumber_;
        consumer_(row);
    }
    if (failure_) {
        raiseFailure(*failure_);
    }
}

void CsvRowReader::raiseFailure(int status) const {
    std::size_t row = rowNumber_ + 1;
    if (status == CSV_EPARSE) {
        throw CsvReaderException("Row " + std::to_string(row) +
                                 " is not valid CSV: quotes must enclose a whole cell, and a quoted cell must end");
    }
    throw quorvane::foundation::errors::IOException("Row " + std::to_string(row) +
                                                     " could not be read: " + csv_strerror(status));
}

}  // namespace quorvane::formats::jlink
