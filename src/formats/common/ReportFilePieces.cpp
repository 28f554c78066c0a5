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

/**
 * Hands on the decoded text of a file in the pieces that `cut` marks: cut.end(text, start)
 * is where the piece that begins at `start` ends in the text read so far, or npos while
 * more text must come first; cut.moved(count) says that the text lost its first bytes.
 */
template <class Cut>
void handOnPieces(const std::filesystem::path& file, std::size_t pieceSize, Cut& cut,
                  const std::function<void(std::string_view)>& consume) {
    if (auto text = shortFileText(file)) {
        consume(*text);
        return;
    }
    FileInputStream stream(file);
    auto reader = FileSystemUtils::streamReader(stream, ETextEncoding::UTF_8);
    std::string pending;
    pending.reserve(2 * pieceSize);
    std::size_t consumed = 0;  // handed on already
    while (reader.read(pending)) {
        for (std::size_t end = cut.end(pending, consumed); end != std::string::npos; end = cut.end(pending, consumed)) {
            consume(std::string_view(pending).substr(consumed, end - consumed));
            consumed = end;
        }
        // What is left moves to the front once it is the smaller part of the buffer.
        if (consumed >= pending.size() / 2) {
            pending.erase(0, consumed);
            cut.moved(consumed);
            consumed = 0;
        }
    }
    consume(std::string_view(pending).substr(consumed));
}

/** Pieces that end at the first line feed from their size on. */
class LineFeedCut {
public:
    explicit LineFeedCut(std::size_t size) : size_(size) {}

    std::size_t end(std::string_view text, std::size_t start) {
        // The search goes on from where it stopped, so a very long line costs no repeated scans.
        std::size_t from = std::max(searched_, start + size_ - 1);
        std::size_t lineFeed = from < text.size() ? text.find('\n', from) : std::string::npos;
        if (lineFeed == std::string::npos) {
            searched_ = std::max(searched_, text.size());
            return lineFeed;
        }
        searched_ = lineFeed + 1;
        return searched_;
    }

    void moved(std::size_t count) { searched_ -= count; }

private:
    std::size_t size_;
    std::size_t searched_ = 0;  // no line feed ends a piece before this
};

/** Pieces of one size, cut wherever it falls. */
class FixedSizeCut {
public:
    explicit FixedSizeCut(std::size_t size) : size_(size) {}

    std::size_t end(std::string_view text, std::size_t start) const {
        return text.size() - start >= size_ ? start + size_ : std::string::npos;
    }

    void moved(std::size_t) const {}

private:
    std::size_t size_;
};

}  // namespace

void ReportFilePieces::forEachPiece(const std::function<void(std::string_view)>& consume) const {
    LineFeedCut cut(pieceSize_);
    handOnPieces(file_, pieceSize_, cut, consume);
}

void ReportFilePieces::forEachFixedSizePiece(const std::function<void(std::string_view)>& consume) const {
    FixedSizeCut cut(pieceSize_);
    handOnPieces(file_, pieceSize_, cut, consume);
}

}  // namespace quorvane::formats::common
