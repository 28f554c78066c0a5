#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct csv_parser;

namespace quorvane::formats::jlink {

/**
 * Reads the rows of a CSV text one at a time, on libcsv: cells separated by commas, a
 * cell may be enclosed in double quotes (a doubled quote inside stands for one, and a
 * quoted cell may hold commas and line breaks), rows end at LF, CR LF or CR, empty lines
 * are skipped. Blanks are part of a cell's text. An empty unquoted cell is absent; a
 * quoted one is the empty text.
 *
 * The text is handed to libcsv in pieces, so only the rows of one piece wait at a time.
 * Quotes that do not enclose a whole cell, and a quoted cell that never ends, are a
 * CsvReaderException for the row they stand in, raised after every complete row before it.
 */
class CsvRowReader {
public:
    using Row = std::vector<std::optional<std::string>>;

    /** Reads the caller's text, which must outlive the reader. */
    explicit CsvRowReader(std::string_view text);
    ~CsvRowReader();
    CsvRowReader(const CsvRowReader&) = delete;
    CsvRowReader& operator=(const CsvRowReader&) = delete;

    /** The next row; false, with the row left alone, when the text has no further row. */
    bool readRow(Row& row);

    /** The number of rows handed out so far (skipped empty lines not counted). */
    std::size_t getRowNumber() const { return rowNumber_; }

    /** Size of the pieces handed to libcsv. */
    static constexpr std::size_t CHUNK_SIZE = 1 << 16;

private:
    struct Callbacks;

    /** Hands the next piece of text (or the end of it) to libcsv; false when nothing is left. */
    bool parseNextPiece();
    [[noreturn]] void raiseFailure(int status) const;

    std::string_view text_;
    std::size_t position_ = 0;
    bool finished_ = false;
    std::unique_ptr<csv_parser> parser_;
    Row currentRow_;
    std::deque<Row> completedRows_;
    std::optional<int> failure_;
    std::size_t rowNumber_ = 0;
};

}  // namespace quorvane::formats::jlink
