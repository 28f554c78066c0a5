#include "foundation/text/LineSplitter.hpp"

#include "foundation/errors/Exceptions.hpp"
#include "foundation/text/StringUtils.hpp"

namespace quorvane::foundation::text {

bool LineSplitter::hasNext() {
    if (finished_) {
        return false;
    }
    if (startIndex_ < content_.size()) {
        return true;
    }
    finished_ = true;
    return false;
}

std::optional<std::string_view> LineSplitter::next() {
    if (!hasNext()) {
        return std::nullopt;
    }
    const char* const data = content_.data();
    const char* const end = data + content_.size();
    const char* const start = data + startIndex_;
    const char* position = start;
    for (;;) {
        position = StringUtils::findFirstByte<'\n', '\r', '\xC2'>(position, end);
        if (position == end) {
            startIndex_ = content_.size();
            return std::string_view(start, static_cast<std::size_t>(end - start));
        }
        std::size_t terminator = 1;
        if (*position == '\r') {
            terminator = position + 1 != end && position[1] == '\n' ? 2 : 1;
        } else if (*position == '\xC2') {
            if (position + 1 == end || position[1] != '\x85') {
                ++position;  // another character led by C2
                continue;
            }
            terminator = 2;  // NEL
        }
        startIndex_ = static_cast<std::size_t>(position - data) + terminator;
        return std::string_view(start, static_cast<std::size_t>(position - start));
    }
}

void LineSplitter::remove() {
    throw quorvane::foundation::errors::UnsupportedOperationException();
}

}  // namespace quorvane::foundation::text
