#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/io/OutputStream.hpp"

namespace quorvane::foundation::io {

/**
 * Writes the Base64 text (standard alphabet with "+" and "/", "=" padding, no line
 * breaks) of the bytes it is given into another stream. The text is produced as the
 * bytes arrive; finish() writes the last group with its padding. The wrapped stream is
 * neither finished nor closed.
 */
class Base64OutputStream : public OutputStream {
public:
    explicit Base64OutputStream(OutputStream& out, std::size_t bufferSize = DEFAULT_BUFFER_SIZE);

    void write(std::string_view bytes) override;

    /** Writes the last, padded group and everything buffered; at most once, no writes after it. */
    void finish();

    /** The Base64 text of bytes in memory. */
    static std::string encode(std::string_view bytes);

    static constexpr std::size_t DEFAULT_BUFFER_SIZE = 1 << 16;

private:
    void encodeGroup(unsigned char first, unsigned char second, unsigned char third);
    void flushText();
    void ensureOpen() const;

    OutputStream& out_;
    std::string text_;
    std::size_t textLimit_;
    std::array<unsigned char, 2> pending_{};
    std::size_t pendingCount_ = 0;
    bool finished_ = false;
};

}  // namespace quorvane::foundation::io
