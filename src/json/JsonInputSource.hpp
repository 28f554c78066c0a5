#pragma once

#include <cstddef>
#include <string_view>

namespace quorvane::json {

/**
 * A character stream JSON is read from (UTF-8). read() fills up to `capacity` bytes and
 * answers how many it gave, 0 at the end; a failing stream throws (an IOException).
 * The reader stops pulling once the first JSON value is complete.
 */
class JsonInputSource {
public:
    virtual ~JsonInputSource() = default;
    virtual std::size_t read(char* buffer, std::size_t capacity) = 0;

    /** Whether rewind() can start the stream over from its first byte. */
    virtual bool rewindable() const { return false; }
    /** Starts the stream over from its first byte (only where rewindable()). */
    virtual void rewind() {}
};

/** A source over text held elsewhere (mainly for tests and small inputs). */
class StringInputSource : public JsonInputSource {
public:
    explicit StringInputSource(std::string_view text) : text_(text), whole_(text) {}
    std::size_t read(char* buffer, std::size_t capacity) override {
        std::size_t count = text_.size() < capacity ? text_.size() : capacity;
        text_.copy(buffer, count);
        text_.remove_prefix(count);
        return count;
    }
    bool rewindable() const override { return true; }
    void rewind() override { text_ = whole_; }

private:
    std::string_view text_;
    std::string_view whole_;
};

}  // namespace quorvane::json
