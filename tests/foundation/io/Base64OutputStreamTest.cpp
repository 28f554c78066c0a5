#include "foundation/io/Base64OutputStream.hpp"

#include <gtest/gtest.h>

#include "foundation/errors/Exceptions.hpp"
#include "foundation/io/ByteArrayOutputStream.hpp"
#include "foundation/io/CompressedTextDecoding.hpp"

namespace {

using quorvane::foundation::io::Base64OutputStream;
using quorvane::foundation::io::ByteArrayOutputStream;

TEST(Base64OutputStreamTest, EncodesKnownVectors) {
    struct Case {
        std::string_view bytes;
        std::string_view text;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFB\xFF", "+/8="},
        {std::string_view("\0\0\0", 3), "AAAA"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Base64OutputStream::encode(c.bytes), c.text) << c.text;
    }
}

TEST(Base64OutputStreamTest, StreamedPiecesGiveTheTextOfTheWhole) {
    std::string bytes;
    for (int i = 0; i < 1000; ++i) {
        bytes.push_back(static_cast<char>(i * 7 % 256));
    }
    const std::string whole = Base64OutputStream::encode(bytes);
    ASSERT_EQ(quorvane::tests::support::decodeBase64(whole), bytes);
    for (std::size_t piece : {1U, 2U, 4U, 5U, 333U}) {
        for (std::size_t bufferSize : {4U, 9U, 4096U}) {
            ByteArrayOutputStream out;
            Base64OutputStream base64(out, bufferSize);
            for (std::size_t at = 0; at < bytes.size(); at += piece) {
                if (piece == 1) {
                    base64.put(bytes[at]);
                } else {
                    base64.write(std::string_view(bytes).substr(at, piece));
                }
            }
            base64.finish();
            EXPECT_EQ(out.bytes(), whole) << "piece " << piece << ", buffer " << bufferSize;
        }
    }
}

TEST(Base64OutputStreamTest, RefusesBytesAfterFinishing) {
    ByteArrayOutputStream out;
    Base64OutputStream base64(out);
    base64.write("ab");
    base64.finish();
    EXPECT_EQ(out.bytes(), "YWI=");
    EXPECT_THROW(base64.write("c"), quorvane::foundation::errors::IllegalStateException);
    EXPECT_THROW(base64.finish(), quorvane::foundation::errors::IllegalStateException);
}

}  // namespace
