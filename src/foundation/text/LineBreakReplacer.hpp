#pragma once

#include <string>

namespace quorvane::foundation::text {

/**
 * Replaces every line break (CR LF, CR, LF, NEL) by one replacement character. Copies
 * lazily: a text that needs no change is handed back as it came, without a copy.
 */
class LineBreakReplacer {
public:
    LineBreakReplacer() = delete;

    static std::string replaceLineBreaks(std::string content, char32_t replacementCharacter);
};

}  // namespace quorvane::foundation::text
