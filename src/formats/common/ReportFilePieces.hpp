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
    ReportFilePieces() = delete;

    /** Files below this size are better read whole. */
    static constexpr std::uintmax_t PIECEWISE_THRESHOLD = 4U << 20;
    /** Decoded text is gathered to about this size before it is handed on. */
    static constexpr std::size_t PIECE_SIZE = 1U << 20;

    /** Whether the file is a regular file of at least PIECEWISE_THRESHOLD bytes. */
    static bool isWorthReadingInPieces(const std::filesystem::path& file);

    /**
     * Hands the text to `consume` in pieces that each end right after a line feed; the
     * last piece ends where the text ends (it may be empty). Read errors are IOExceptions.
     */
    static void forEachPiece(const std::filesystem::path& file, const std::function<void(std::string_view)>& consume);

    /**
     * Hands the text to `consume` in pieces of PIECE_SIZE bytes, cut wherever that size
     * falls (inside a line or a UTF-8 sequence too), for readers that join what they need;
     * the last piece holds the rest (it may be empty). Read errors are IOExceptions.
     */
    static void forEachFixedSizePiece(const std::filesystem::path& file,
                                      const std::function<void(std::string_view)>& consume);
};

}  // namespace quorvane::formats::common
