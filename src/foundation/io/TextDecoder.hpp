#pragma once

#include <string>
#include <string_view>

#include "foundation/io/ETextEncoding.hpp"

namespace quorvane::foundation::io {

/**
 * Decodes bytes of one encoding into UTF-8, in one piece or chunk by chunk. Decoding
 * never fails: every malformed sequence becomes U+FFFD (one per maximal invalid
 * subsequence for UTF-8, one per bad code unit for UTF-16 and UTF-32, one for a
 * truncated unit at the end of the input).
 */
class TextDecoder {
public:
    explicit TextDecoder(ETextEncoding encoding) : encoding_(encoding) {}

    /** Appends the text of the next bytes; a sequence cut off at their end waits for the next call. */
    void decode(std::string_view bytes, std::string& out);

    /** Ends the input: a sequence still waiting for bytes becomes U+FFFD. */
    void finish(std::string& out);

    /** The text of all bytes. */
    static std::string decodeAll(std::string_view bytes, ETextEncoding encoding);

    /** The text of all bytes, reusing their storage when they are valid UTF-8 already. */
    static std::string decodeOwned(std::string&& bytes, ETextEncoding encoding);

private:
    /**
     * Appends the text of `bytes` and answers how many bytes were used; unless `final`,
     * an incomplete sequence at the end is left unused.
     */
    static std::size_t decodeInto(std::string_view bytes, ETextEncoding encoding, std::string& out, bool final);

    ETextEncoding encoding_;
    std::string pending_;
};

}  // namespace quorvane::foundation::io
