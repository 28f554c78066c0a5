#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane::foundation::xml {

/**
 * Cuts the text for libxml2's push parser into chunks of at most `size` bytes, none of
 * which ends in a bracket that could start a "]]>". The parser reads character data as far
 * as the text has come, so a "]]>", which content must not hold, would pass unseen when its
 * brackets end one chunk and its '>' starts the next; a whole read of the same text refuses
 * it. The last two brackets at the end of a chunk therefore wait for the text that follows
 * them; a longer run of brackets goes on without those two.
 */
class ParserChunks {
public:
    explicit ParserChunks(std::size_t size) : size_(std::max<std::size_t>(size, HELD + 1)) {}

    /** Hands the text on to parse(chunk) in chunks, keeping back up to two brackets at its end. */
    template <class Parse>
    void take(std::string_view text, const Parse& parse) {
        while (!text.empty()) {
            std::string_view part = text.substr(0, size_ - held_.size());
            text.remove_prefix(part.size());
            std::size_t brackets = 0;
            while (brackets < HELD && brackets < part.size() && part[part.size() - 1 - brackets] == ']') {
                ++brackets;
            }
            std::string_view now = part.substr(0, part.size() - brackets);
            if (held_.empty()) {
                if (!now.empty()) {
                    parse(now);
                }
            } else if (!now.empty()) {
                joined_.assign(held_).append(now);
                held_.clear();
                parse(std::string_view(joined_));
            }
            held_.append(part.substr(now.size()));
            if (held_.size() > HELD) {
                // Only the last two brackets can start a "]]>".
                joined_.assign(held_, 0, held_.size() - HELD);
                held_.erase(0, held_.size() - HELD);
                parse(std::string_view(joined_));
            }
        }
    }

    /** At the end of the text: hands on the brackets still kept back. */
    template <class Parse>
    void finish(const Parse& parse) {
        if (!held_.empty()) {
            joined_ = std::move(held_);
            held_.clear();
            parse(std::string_view(joined_));
        }
    }

private:
    static constexpr std::size_t HELD = 2;

    std::size_t size_;
    std::string held_;
    std::string joined_;
};

}  // namespace quorvane::foundation::xml
