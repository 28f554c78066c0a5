#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

namespace quorvane::foundation::text {

/**
 * Iterates the lines of a text as views into it (the caller keeps the text alive). Lines
 * end at CR LF, CR, LF and NEL (U+0085, the bytes C2 85); the terminator is not part of
 * the line, and a terminator at the very end yields no final empty line. No other
 * character ends a line (U+2028, U+2029, VT and FF are ordinary).
 *
 * The splitter is its own iterable: a second walk continues where the first stopped.
 */
class LineSplitter {
public:
    class Iterator;
    struct Sentinel {};

    explicit LineSplitter(std::string_view content) : content_(content) {}

    /** The splitter itself. */
    LineSplitter& iterator() { return *this; }

    /** Whether another line follows; once false it stays false. */
    bool hasNext();

    /** The next line, or none after the end (not an error). */
    std::optional<std::string_view> next();

    /** The text from the start of the next line to the end (empty after the last line). */
    std::string_view remaining() const { return content_.substr(startIndex_); }

    /** Lines cannot be removed: an UnsupportedOperationException without message. */
    [[noreturn]] void remove();

    Iterator begin();
    Sentinel end() const { return {}; }

    /** An input iterator that takes each line from the splitter as it advances. */
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        std::string_view operator*() const { return *line_; }
        Iterator& operator++() {
            line_ = splitter_->next();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(Sentinel) const { return !line_.has_value(); }

    private:
        friend class LineSplitter;
        explicit Iterator(LineSplitter* splitter) : splitter_(splitter), line_(splitter->next()) {}
        LineSplitter* splitter_ = nullptr;
        std::optional<std::string_view> line_;
    };

private:
    std::string_view content_;
    bool finished_ = false;
    std::size_t startIndex_ = 0;
};

inline LineSplitter::Iterator LineSplitter::begin() {
    return Iterator(this);
}

}  // namespace quorvane::foundation::text
