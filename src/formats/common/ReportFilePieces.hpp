#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>

namespace quorvane::formats::common {

/**
 * Reads a report file as text piece by piece, for parsers whose lines end at a line feed
 * (alone or after a CR), so that a large report is never held whole. The text is decoded
 * as when the file is read whole: a byte-order mark selects the encoding, else UTF-8, and
 * malformed bytes become U+FFFD.
 */
class ReportFilePieces {
public:
    /** Files below this size are better read whole. */
    static constexpr std::uintmax_t PIECEWISE_THRESHOLD = 4U << 20;

    /** Decoded text is gathered to about this size before it is handed on. */
    static constexpr std::size_t PIECE_SIZE = 1U << 20;

    /** The pieces of the file, of about `pieceSize` bytes each (at least one). */
    explicit ReportFilePieces(std::filesystem::path file, std::size_t pieceSize = PIECE_SIZE);

    /** Whether the file is a regular file of at least PIECEWISE_THRESHOLD bytes. */
    static bool isWorthReadingInPieces(const std::filesystem::path& file);

    const std::filesystem::path& file() const { return file_; }

    /**
     * Hands the text to `consume` in pieces that each end right after a line feed, of at
     * least the piece size where the lines allow; the last piece ends where the text ends
     * (it may be empty). Read errors are IOExceptions.
     */
    void forEachPiece(const std::function<void(std::string_view)>& consume) const;

    /**
     * Hands the text to `consume` in pieces of the piece size, cut wherever that size falls
     * (inside a line or a UTF-8 sequence too), for readers that join what they need; the
     * last piece holds the rest (it may be empty). Read errors are IOExceptions.
     */
    void forEachFixedSizePiece(const std::function<void(std::string_view)>& consume) const;

private:
    std::filesystem::path file_;
    std::size_t pieceSize_;
};

}  // namespace quorvane::formats::common
