#include "foundation/text/StringUtils.hpp"

#include <array>

#include "foundation/errors/BraskAssert.hpp"
#include "foundation/io/EByteOrderMark.hpp"
#include "foundation/io/TextDecoder.hpp"
#include "foundation/text/LineBreakReplacer.hpp"
#include "foundation/text/LineSplitter.hpp"
#include "foundation/text/UnicodeUtils.hpp"

namespace quorvane::foundation::text {

using quorvane::foundation::errors::BraskAssert;
using quorvane::foundation::io::ETextEncoding;
using quorvane::foundation::io::TextDecoder;

std::vector<std::string_view> StringUtils::splitLinesAsList(std::string_view text) {
    std::vector<std::string_view> lines;
    LineSplitter splitter(text);
    while (splitter.hasNext()) {
        lines.push_back(*splitter.next());
    }
    return lines;
}

std::string StringUtils::replaceLineBreaks(std::string text, char32_t replacementCharacter) {
    return LineBreakReplacer::replaceLineBreaks(std::move(text), replacementCharacter);
}

bool StringUtils::isEmpty(std::string_view text) {
    std::size_t index = 0;
    while (index < text.size()) {
        if (!UnicodeUtils::isWhitespace(UnicodeUtils::decode(text, index))) {
            return false;
        }
    }
    return true;
}

std::string StringUtils::truncate(std::string_view text, int maxLength, std::string_view suffix) {
    auto suffixLength = static_cast<long long>(UnicodeUtils::utf16Length(suffix));
    BraskAssert::isTrue(maxLength >= suffixLength, "Expected length >= suffix.length()");
    auto limit = static_cast<std::size_t>(maxLength);
    if (UnicodeUtils::utf16Length(text) <= limit) {
        return std::string(text);
    }
    std::size_t keep = limit - static_cast<std::size_t>(suffixLength);
    std::size_t units = 0;
    std::size_t index = 0;
    while (index < text.size()) {
        std::size_t next = index;
        std::size_t width = UnicodeUtils::utf16Units(UnicodeUtils::decode(text, next));
        if (units + width > keep) {
            break;
        }
        units += width;
        index = next;
    }
    std::string result(text.substr(0, index));
    result.append(suffix);
    return result;
}

std::string StringUtils::fromInputStream(quorvane::foundation::io::InputStream& stream) {
    std::string bytes;
    std::array<char, 1024> chunk{};
    while (std::size_t count = stream.read(chunk)) {
        bytes.append(chunk.data(), count);
    }
    return TextDecoder::decodeOwned(std::move(bytes), ETextEncoding::UTF_8);
}

std::string StringUtils::bytesToString(std::string_view bytes, ETextEncoding defaultEncoding) {
    if (auto mark = quorvane::foundation::io::determineBOM(bytes)) {
        return TextDecoder::decodeAll(bytes.substr(quorvane::foundation::io::getBOMLength(*mark)), quorvane::foundation::io::getEncoding(*mark));
    }
    return TextDecoder::decodeAll(bytes, defaultEncoding);
}

std::string StringUtils::decodeOwnedBytes(std::string&& bytes, ETextEncoding defaultEncoding) {
    if (auto mark = quorvane::foundation::io::determineBOM(bytes)) {
        ETextEncoding encoding = quorvane::foundation::io::getEncoding(*mark);
        if (encoding != ETextEncoding::UTF_8) {
            return bytesToString(std::string_view(bytes), defaultEncoding);
        }
        bytes.erase(0, quorvane::foundation::io::getBOMLength(*mark));
        return TextDecoder::decodeOwned(std::move(bytes), encoding);
    }
    return TextDecoder::decodeOwned(std::move(bytes), defaultEncoding);
}

}  // namespace quorvane::foundation::text
