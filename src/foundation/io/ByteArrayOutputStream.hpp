#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "foundation/io/OutputStream.hpp"

namespace quorvane::foundation::io {

/** Collects the bytes written in memory. */
class ByteArrayOutputStream : public OutputStream {
public:
    void write(std::string_view bytes) override { bytes_.append(bytes); }
    void put(char byte) override { bytes_.push_back(byte); }

    const std::string& bytes() const { return bytes_; }
    /** Hands the collected bytes over and starts empty again. */
    std::string take() { return std::exchange(bytes_, {}); }

private:
    std::string bytes_;
};

}  // namespace quorvane::foundation::io
