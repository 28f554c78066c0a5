#include "foundation/io/BufferedInputStream.hpp"

#include <gtest/gtest.h>

#include "foundation/errors/Exceptions.hpp"
#include "foundation/io/ByteArrayInputStream.hpp"

namespace {

using quorvane::foundation::errors::IOException;
using quorvane::foundation::io::BufferedInputStream;
using quorvane::foundation::io::ByteArrayInputStream;
using quorvane::foundation::io::InputStream;

/** Hands out at most one byte per read and cannot mark, like a slow pipe. */
class TrickleStream : public InputStream {
public:
    explicit TrickleStream(std::string_view bytes) : inner_(bytes) {}
    std::size_t read(std::span<char> buffer) override { return inner_.read(buffer.first(std::min<std::size_t>(1, buffer.size()))); }

private:
    ByteArrayInputStream inner_;
};

std::string readAll(InputStream& in, std::size_t chunk) {
    std::string out;
    std::string buffer(chunk, '\0');
    while (std::size_t count = in.read(buffer)) {
        out.append(buffer, 0, count);
    }
    return out;
}

TEST(BufferedInputStreamTest, ResetsToTheMarkAcrossRefills) {
    std::string bytes;
    for (int i = 0; i < 100; ++i) {
        bytes += static_cast<char>('a' + i % 26);
    }
    TrickleStream source(bytes);
    BufferedInputStream in(source, 8);
    char first[3];
    ASSERT_EQ(in.read(first), 1U);
    in.mark(40);
    std::string ahead(30, '\0');
    std::size_t got = 0;
    while (got < ahead.size()) {
        got += in.read(std::span<char>(ahead.data() + got, ahead.size() - got));
    }
    EXPECT_EQ(ahead, bytes.substr(1, 30));
    in.reset();
    EXPECT_EQ(readAll(in, 7), bytes.substr(1));
    EXPECT_EQ(in.readByte(), -1);
}

TEST(BufferedInputStreamTest, MarkIsGivenUpPastItsLimit) {
    std::string bytes(64, 'x');
    ByteArrayInputStream source{std::string_view(bytes)};
    BufferedInputStream in(source, 4);
    in.mark(2);
    readAll(in, 3);
    EXPECT_THROW(in.reset(), IOException);
}

}  // namespace
