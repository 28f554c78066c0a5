#include "formats/common/ReportFilePieces.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <system_error>

#include "foundation/io/FileInputStream.hpp"
#include "foundation/io/EByteOrderMark.hpp"
#include "foundation/io/FileSystemUtils.hpp"
#include "foundation/text/StringUtils.hpp"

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

ReportFilePieces::ReportFilePieces(std::filesystem::path file, std::size_t pieceSize)
    : file_(std::move(file)), pieceSize_(pieceSize == 0 ? 1 : pieceSize) {}

namespace {

/**
 * The text of a file too short for the stream's byte-order-mark probe, decoded as a whole
 * read decodes it (which tests the mark on the bytes there are); none for a longer file.
 */
std::optional<std::string> shortFileText(const std::filesystem::path& file) {
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size >= quorvane::foundation::io::MAX_BOM_LENGTH) {
        return std::nullopt;
    }
    return quorvane::foundation::text::StringUtils::bytesToString(FileSystemUtils::readFileBinary(file));
}

}  // namespace

void ReportFilePieces::forEachPiece(const std::function<void(std::string_view)>& consume) const {
    if (auto text = shortFileText(file_)) {
        consume(*text);
        return;
    }
    FileInputStream stream(file_);
    auto reader = FileSystemUtils::streamReader(stream, ETextEncoding::UTF_8);
    std::string pending;
    pending.reserve(2 * pieceSize_);
    std::size_t consumed = 0;  // handed on already
    std::size_t searched = 0;  // no line feed ends a piece before this
    for (;;) {
        if (!reader.read(pending)) {
            break;
        }
        // Each piece ends at the first line feed from its size on; the search goes on from
        // where it stopped, so a very long line costs no repeated scans.
        for (;;) {
            std::size_t from = std::max(searched, consumed + pieceSize_ - 1);
            std::size_t lineFeed = from < pending.size() ? pending.find('\n', from) : std::string::npos;
            if (lineFeed == std::string::npos) {
                searched = std::max(searched, pending.size());
                break;
            }
            consume(std::string_view(pending).substr(consumed, lineFeed + 1 - consumed));
            consumed = lineFeed + 1;
            searched = consumed;
        }
        // The unfinished line moves to the front once it is the smaller part of the buffer.
        if (consumed >= pending.size() / 2) {
            pending.erase(0, consumed);
            searched -= consumed;
            consumed = 0;
        }
    }
    consume(std::string_view(pending).substr(consumed));
}

void ReportFilePieces::forEachFixedSizePiece(const std::function<void(std::string_view)>& consume) const {
    if (auto text = shortFileText(file_)) {
        consume(*text);
        return;
    }
    FileInputStream stream(file_);
    auto reader = FileSystemUtils::streamReader(stream, ETextEncoding::UTF_8);
    std::string pending;
    pending.reserve(2 * pieceSize_);
    std::size_t consumed = 0;
    while (reader.read(pending)) {
        for (; pending.size() - consumed >= pieceSize_; consumed += pieceSize_) {
            consume(std::string_view(pending).substr(consumed, pieceSize_));
        }
        if (consumed >= pending.size() / 2) {
            pending.erase(0, consumed);
            consumed = 0;
        }
    }
    consume(std::string_view(pending).substr(consumed));
}

}  // namespace quorvane::formats::common
