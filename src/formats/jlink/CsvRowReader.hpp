#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct csv_parser;

namespace quorvane::formats::jlink {

/**
 * Reads the rows of a CSV text, on libcsv: cells separated by commas, a cell may be
 * enclosed in double quotes (a doubled quote inside stands for one, and a quoted cell may
 * hold commas and line breaks), rows end at LF, CR LF or CR, empty lines are skipped.
 * Blanks are part of a cell's text. An empty unquoted cell is absent; a quoted one is the
 * empty text.
 *
 * The text comes in pieces of any size, cut anywhere (inside a quoted cell too), and each
 * row is handed on as soon as it is complete, so only the rows of one small chunk wait at a
 * time. Quotes that do not enclose a whole cell, and a quoted cell that never ends, are a
 * CsvReaderException for the row they stand in, raised after every complete row before it.
 */
class CsvRowReader {
public:
    using Row = std::vector<std::optional<std::string>>;
    /** Takes one complete row; it may keep the cells (the row is not used again). */
    using RowConsumer = std::function<void(Row& row)>;

    explicit CsvRowReader(RowConsumer consumer);
    ~CsvRowReader();
    CsvRowReader(const CsvRowReader&) = delete;
    CsvRowReader& operator=(const CsvRowReader&) = delete;

    /** Reads the next piece of the text. */
    void read(std::string_view piece);
    /** Ends the text: the last row, when it has no line end, is handed on now. */
    void finish();

    /** The number of rows handed on so far (skipped empty lines not counted). */
    std::size_t getRowNumber() const { return rowNumber_; }

    /** Size of the chunks handed to libcsv. */
    static constexpr std::size_t CHUNK_SIZE = 1 << 16;

private:
    struct Callbacks;

    /** Hands the completed rows on, then raises a failure that libcsv met after them. */
    void deliverRows();
    [[noreturn]] void raiseFailure(int status) const;

    RowConsumer consumer_;
    std::unique_ptr<csv_parser> parser_;
    Row currentRow_;
    std::deque<Row> completedRows_;
    std::optional<int> failure_;
    std::size_t rowNumber_ = 0;
};

}  // namespace quorvane::formats::jlink
