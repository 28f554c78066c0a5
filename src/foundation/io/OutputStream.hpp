#pragma once

#include <string_view>

namespace quorvane::foundation::io {

/**
 * A destination of bytes written front to back, such as one stage of an encoding chain.
 * Writing failures are IOExceptions.
 */
class OutputStream {
public:
    OutputStream() = default;
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;
    virtual ~OutputStream() = default;

    /** Appends the bytes. */
    virtual void write(std::string_view bytes) = 0;

    /** Appends one byte. */
    virtual void put(char byte) { write(std::string_view(&byte, 1)); }
};

}  // namespace quorvane::foundation::io
