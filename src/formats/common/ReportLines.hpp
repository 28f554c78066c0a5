#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "foundation/text/StringUtils.hpp"

namespace quorvane::formats::common {

/**
 * Line walks and trimming shared by the line-based report parsers. Lines are views into
 * the text, never copied or collected; no walk gives a final empty line after a last line
 * end.
 */
class ReportLines {
public:
    ReportLines() = delete;

    /** One line of a walk and where the next line starts. */
    struct Line {
        std::string_view content;
        const char* next;
    };

    /**
     * The line starting at `position` (before `end`) that ends at the next LF or at the
     * end; one CR directly before the LF (or before the end) is not part of the line.
     */
    static Line lineEndingInLineFeed(const char* position, const char* end) {
        const void* found = std::memchr(position, '\n', static_cast<std::size_t>(end - position));
        const char* lineEnd = found != nullptr ? static_cast<const char*>(found) : end;
        const char* contentEnd = lineEnd;
        if (contentEnd != position && contentEnd[-1] == '\r') {
            --contentEnd;
        }
        return {std::string_view(position, static_cast<std::size_t>(contentEnd - position)),
                found != nullptr ? lineEnd + 1 : end};
    }

    /**
     * Hands each line ending at LF, CR LF or CR (but not at U+0085) to the callback with its
     * index, counted on from `firstIndex`; answers the index after the last line.
     */
    template <class Callback>
    static std::size_t forEachLineEndingInLineFeedOrCarriageReturn(std::string_view text, Callback&& callback,
                                                                   std::size_t firstIndex = 0) {
        const char* position = text.data();
        const char* const end = position + text.size();
        std::size_t index = firstIndex;
        while (position != end) {
            const char* lineEnd = quorvane::foundation::text::StringUtils::findFirstByte<'\n', '\r'>(position, end);
            callback(std::string_view(position, static_cast<std::size_t>(lineEnd - position)), index++);
            if (lineEnd == end) {
                break;
            }
            position = lineEnd + 1;
            if (*lineEnd == '\r' && position != end && *position == '\n') {
                ++position;
            }
        }
        return index;
    }

    /** The text without leading and trailing characters up to U+0020 (blanks and ASCII controls). */
    static constexpr std::string_view trimControlsAndBlanks(std::string_view text) {
        std::size_t first = 0;
        std::size_t last = text.size();
        while (first < last && isControlOrBlank(text[first])) {
            ++first;
        }
        while (last > first && isControlOrBlank(text[last - 1])) {
            --last;
        }
        return text.substr(first, last - first);
    }

private:
    static constexpr bool isControlOrBlank(char character) {
        return static_cast<unsigned char>(character) <= 0x20U;
    }
};

}  // namespace quorvane::formats::common
