#include "foundation/io/DeflaterOutputStream.hpp"

#include <gtest/gtest.h>

#include <random>

#include "foundation/errors/Exceptions.hpp"
#include "foundation/io/Base64OutputStream.hpp"
#include "foundation/io/ByteArrayOutputStream.hpp"
#include "foundation/io/CompressedTextDecoding.hpp"

namespace {

using quorvane::foundation::io::Base64OutputStream;
using quorvane::foundation::io::ByteArrayOutputStream;
using quorvane::foundation::io::DeflaterOutputStream;
using quorvane::tests::support::decodeBase64;
using quorvane::tests::support::inflateZlib;

std::string hex(std::string_view bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    for (char byte : bytes) {
        text.push_back(DIGITS[(static_cast<unsigned char>(byte) >> 4) & 0xF]);
        text.push_back(DIGITS[static_cast<unsigned char>(byte) & 0xF]);
    }
    return text;
}

std::string deflateAll(std::string_view bytes, std::size_t piece, std::size_t bufferSize) {
    ByteArrayOutputStream out;
    DeflaterOutputStream deflater(out, Z_DEFAULT_COMPRESSION, bufferSize);
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        if (piece == 1) {
            deflater.put(bytes[at]);
        } else {
            deflater.write(bytes.substr(at, piece));
        }
    }
    deflater.finish();
    return out.take();
}

// A mix of repetitive and random text, so that the compressor emits several blocks.
std::string sampleInput() {
    std::mt19937 random(7);
    std::string bytes;
    for (int i = 0; i < 8000; ++i) {
        bytes += "{\"uniformPath\":\"test/" + std::to_string(random() % 500) + "\",\"content\":\"";
        for (int j = 0; j < 8; ++j) {
            bytes.push_back(static_cast<char>(random() % 256));
        }
        bytes += "\"}";
    }
    return bytes;
}

TEST(DeflaterOutputStreamTest, WritesZlibStreamsAtTheDefaultLevel) {
    // The bytes zlib's own one-shot compression gives at its default level.
    EXPECT_EQ(hex(deflateAll("", 1, 16)), "789c030000000001");
    EXPECT_EQ(hex(deflateAll("a", 1, 16)), "789c4b040000620062");
    EXPECT_EQ(hex(deflateAll("hello hello hello hello", 5, 4)), "789ccb48cdc9c957c8402701680308b1");
}

TEST(DeflaterOutputStreamTest, InflatingGivesTheInputBackWhateverThePieces) {
    const std::string bytes = sampleInput();
    const std::string whole = deflateAll(bytes, bytes.size(), DeflaterOutputStream::DEFAULT_BUFFER_SIZE);
    EXPECT_EQ(inflateZlib(whole), bytes);
    EXPECT_LT(whole.size(), bytes.size());
    for (std::size_t piece : {1U, 1000U, 70000U}) {
        for (std::size_t bufferSize : {1U, 300U, 1U << 16}) {
            EXPECT_EQ(inflateZlib(deflateAll(bytes, piece, bufferSize)), bytes)
                << "piece " << piece << ", buffer " << bufferSize;
        }
    }
}

TEST(DeflaterOutputStreamTest, FeedsBase64TextThatDecodesAndInflatesToTheInput) {
    const std::string bytes = sampleInput();
    ByteArrayOutputStream text;
    Base64OutputStream base64(text);
    DeflaterOutputStream deflater(base64);
    deflater.write(bytes);
    deflater.finish();
    base64.finish();
    EXPECT_EQ(text.bytes().find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(inflateZlib(decodeBase64(text.bytes())), bytes);
}

TEST(DeflaterOutputStreamTest, RefusesBytesAfterFinishing) {
    ByteArrayOutputStream out;
    DeflaterOutputStream deflater(out);
    deflater.finish();
    EXPECT_THROW(deflater.write("x"), quorvane::foundation::errors::IllegalStateException);
    EXPECT_THROW(deflater.put('x'), quorvane::foundation::errors::IllegalStateException);
    EXPECT_THROW(deflater.finish(), quorvane::foundation::errors::IllegalStateException);
}

}  // namespace
