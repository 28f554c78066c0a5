#include "formats/common/ReportFilePieces.hpp"

#include <string>
#include <system_error>

#include "foundation/io/FileInputStream.hpp"
#include "foundation/io/FileSystemUtils.hpp"

namespace quorvane::formats::common {

using quorvane::foundation::io::FileSystemUtils;
using quorvane::foundation::io::ETextEncoding;
using quorvane::foundation::io::FileInputStream;

bool ReportFilePieces::isWorthReadingInPieces(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return false;
    }
    std::uintmax_t size = std::filesystem::file_size(file, error);
    return !error && size >= PIECEWISE_THRESHOLD;
}

void ReportFilePieces::forEachPiece(const std::filesystem::path& file,
                                    const std::function<void(std::string_view)>& consume) {
    FileInputStream stream(file);
    auto reader = FileSystemUtils::streamReader(stream, ETextEncoding::UTF_8);
    std::string pending;
    pending.reserve(2 * PIECE_SIZE);
    std::size_t consumed = 0;  // handed on already
    std::size_t complete = 0;  // end of the last whole line
    for (;;) {
        std::size_t before = pending.size();
        if (!reader.read(pending)) {
            break;
        }
        // Only the new text is searched, so a very long line costs no repeated scans.
        std::size_t lineFeed = std::string_view(pending).substr(before).rfind('\n');
        if (lineFeed != std::string_view::npos) {
            complete = before + lineFeed + 1;
        }
        if (complete - consumed < PIECE_SIZE) {
            continue;
        }
        consume(std::string_view(pending).substr(consumed, complete - consumed));
        consumed = complete;
        // The unfinished line moves to the front once it is the smaller part of the buffer.
        if (consumed >= pending.size() / 2) {
            pending.erase(0, consumed);
            complete -= consumed;
            consumed = 0;
        }
    }
    consume(std::string_view(pending).substr(consumed));
}

void ReportFilePieces::forEachFixedSizePiece(const std::filesystem::path& file,
                                             const std::function<void(std::string_view)>& consume) {
    FileInputStream stream(file);
    auto reader = FileSystemUtils::streamReader(stream, ETextEncoding::UTF_8);
    std::string pending;
    pending.reserve(2 * PIECE_SIZE);
    std::size_t consumed = 0;
    while (reader.read(pending)) {
        for (; pending.size() - consumed >= PIECE_SIZE; consumed += PIECE_SIZE) {
            consume(std::string_view(pending).substr(consumed, PIECE_SIZE));
        }
        if (consumed >= pending.size() / 2) {
            pending.erase(0, consumed);
            consumed = 0;
        }
    }
    consume(std::string_view(pending).substr(consumed));
}

}  // namespace quorvane::formats::common
