#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorvane::json {

/**
 * Follows the brackets and strings of one JSON object or array as its text arrives, to
 * find where it ends without reading it: its extent is settled by brackets and quotes
 * alone. Strings may be double- or single-quoted (relaxed syntax); comments are not
 * followed, nor nesting deeper than MAX_DEPTH, nor brackets that do not pair up.
 */
class JsonExtentScan {
public:
    enum class EResult {
        /** The text is used up inside the value. */
        MORE,
        /** The value ended. */
        ENDED,
        /** The value holds what is not followed (from here on, every call answers this). */
        UNSUPPORTED,
    };

    /** The deepest nesting followed; deeper values are left to a whole read. */
    static constexpr int MAX_DEPTH = 64;

    /** Begins a value after its opening bracket ('{' or '['). */
    void begin(char opening);

    /** Scans on from `at`; leaves `at` after the closing bracket (ENDED), else at the end of the text or the refused byte. */
    EResult scan(std::string_view text, std::size_t& at);

private:
    /**
     * The first byte from p on that may change the extent (a quote, a bracket, a slash), or
     * end; sixteen bytes a step where the machine allows. Setting bit 0x20 turns '[' and ']'
     * into '{' and '}' and no other byte into either, so two comparisons find all four.
     */
    static const char* nextStructural(const char* p, const char* end);

    int depth_ = 0;
    // One bit per open level telling an array from an object.
    std::uint64_t arrays_ = 0;
    char quote_ = 0;
    bool inString_ = false;
    bool escaped_ = false;
    bool unsupported_ = false;
};

}  // namespace quorvane::json
