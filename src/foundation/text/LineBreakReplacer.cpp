#include "foundation/text/LineBreakReplacer.hpp"

#include <optional>
#include <string_view>

#include "foundation/text/UnicodeUtils.hpp"

namespace quorvane::foundation::text {

std::string LineBreakReplacer::replaceLineBreaks(std::string content, char32_t replacementCharacter) {
    const std::string replacement = UnicodeUtils::toUtf8(replacementCharacter);
    const std::string_view text = content;
    std::optional<std::string> result;  // absent while nothing has changed
    std::size_t copyMark = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t breakCharacter;
        std::size_t length;
        if (text[i] == '\n') {
            breakCharacter = U'\n';
            length = 1;
        } else if (text[i] == '\r') {
            breakCharacter = U'\r';
            length = i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        } else if (text[i] == '\xC2' && i + 1 < text.size() && text[i + 1] == '\x85') {
            breakCharacter = U'\u0085';
            length = 2;
        } else {
            ++i;
            continue;
        }
        bool singleBreak = breakCharacter != U'\r' || length == 1;
        if (singleBreak && breakCharacter == replacementCharacter) {
            i += length;  // already the replacement
            continue;
        }
        if (!result) {
            result.emplace();
            result->reserve(text.size());
        }
        result->append(text.substr(copyMark, i - copyMark));
        result->append(replacement);
        i += length;
        copyMark = i;
    }
    if (!result) {
        return content;
    }
    result->append(text.substr(copyMark));
    return std::move(*result);
}

}  // namespace quorvane::foundation::text
