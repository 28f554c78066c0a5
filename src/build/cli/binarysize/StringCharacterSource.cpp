/*
 * Serves a string held in memory as a stream read in bounded chunks, with a position that only
 * moves forward until close makes further reads throw.
 */
#include "build/cli/binarysize/StringCharacterSource.hpp"

#include <algorithm>
#include <cstring>

#include "lib/commons/error/Exceptions.hpp"

namespace quorvane::build::cli::binarysize {

// A chunk size of 0 is raised to 1; otherwise reads would return 0 before the text is used up.
StringCharacterSource::StringCharacterSource(std::string text, std::size_t chunkSize, std::string name)
    : text_(std::move(text)), chunkSize_(std::max<std::size_t>(chunkSize, 1)), name_(std::move(name)) {}

std::size_t StringCharacterSource::read(char* buffer, std::size_t capacity) {
    if (closed_) {
        throw halvenot::lib::commons::error::IOException("Stream closed: " + name_);
    }
    // The position never passes the text's end, so the subtraction cannot wrap. Once all is read
    // the count is 0, as it is for a zero capacity.
    std::size_t count = std::min({capacity, chunkSize_, text_.size() - position_});
    std::memcpy(buffer, text_.data() + position_, count);
    position_ += count;
    return count;
}

void StringCharacterSource::close() {
    closed_ = true;
}

}  // namespace quorvane::build::cli::binarysize
