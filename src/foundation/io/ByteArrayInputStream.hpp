#pragma once

#include <string>
#include <string_view>

#include "foundation/io/InputStream.hpp"

namespace quorvane::foundation::io {

/** A stream over bytes in memory; supports mark and reset without limit. */
class ByteArrayInputStream : public InputStream {
public:
    /** Reads the given bytes, which the caller keeps alive. */
    explicit ByteArrayInputStream(std::string_view bytes) : bytes_(bytes) {}
    /** Reads bytes that the stream owns. */
    explicit ByteArrayInputStream(std::string&& bytes) : owned_(std::move(bytes)), bytes_(owned_) {}

    std::size_t read(std::span<char> buffer) override;
    bool markSupported() const override { return true; }
    void mark(std::size_t readLimit) override;
    void reset() override;

private:
    std::string owned_;
    std::string_view bytes_;
    std::size_t position_ = 0;
    std::size_t mark_ = 0;
};

}  // namespace quorvane::foundation::io
