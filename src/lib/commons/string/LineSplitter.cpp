/*
 * Finds one line per call by scanning from startIndex_ to the next terminator and then moving
 * startIndex_ past it. next asks hasNext itself, so a caller may loop on either.
 */
#include "lib/commons/string/LineSplitter.hpp"

#include "lib/commons/error/Exceptions.hpp"

namespace halvenot::lib::commons::string {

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
    const char* data = content_.data();
    std::size_t size = content_.size();
    for (std::size_t i = startIndex_; i < size; ++i) {
        std::size_t terminator = 0;
        char c = data[i];
        if (c == '\n') {
            terminator = 1;
        } else if (c == '\r') {
            // Taken as a pair; otherwise "a\r\nb" would yield an empty line in between.
            terminator = i + 1 < size && data[i + 1] == '\n' ? 2 : 1;
        } else if (c == '\xC2' && i + 1 < size && data[i + 1] == '\x85') {
            terminator = 2;  // NEL
        }
        if (terminator != 0) {
            std::string_view line = content_.substr(startIndex_, i - startIndex_);
            startIndex_ = i + terminator;
            return line;
        }
    }
    // No terminator is left, so the rest is the last line. For "a\n" this is not reached after
    // "a", because startIndex_ already equals the size.
    std::string_view line = content_.substr(startIndex_);
    startIndex_ = size;
    return line;
}

void LineSplitter::remove() {
    throw error::UnsupportedOperationException();
}

}  // namespace halvenot::lib::commons::string
