#include "foundation/io/Base64OutputStream.hpp"

#include <algorithm>

#include "foundation/errors/Exceptions.hpp"
#include "foundation/io/ByteArrayOutputStream.hpp"

namespace quorvane::foundation::io {

namespace {

constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

Base64OutputStream::Base64OutputStream(OutputStream& out, std::size_t bufferSize)
    : out_(out), textLimit_(std::max<std::size_t>(bufferSize, 4)) {
    text_.reserve(textLimit_);
}

void Base64OutputStream::write(std::string_view bytes) {
    ensureOpen();
    std::size_t next = 0;
    // Complete a group begun by an earlier write.
    while (pendingCount_ > 0 && next < bytes.size()) {
        if (pendingCount_ == 2) {
            encodeGroup(pending_[0], pending_[1], static_cast<unsigned char>(bytes[next++]));
            pendingCount_ = 0;
        } else {
            pending_[pendingCount_++] = static_cast<unsigned char>(bytes[next++]);
        }
    }
    for (; next + 3 <= bytes.size(); next += 3) {
        encodeGroup(static_cast<unsigned char>(bytes[next]), static_cast<unsigned char>(bytes[next + 1]),
                    static_cast<unsigned char>(bytes[next + 2]));
    }
    for (; next < bytes.size(); ++next) {
        pending_[pendingCount_++] = static_cast<unsigned char>(bytes[next]);
    }
}

void Base64OutputStream::encodeGroup(unsigned char first, unsigned char second, unsigned char third) {
    if (text_.size() + 4 > textLimit_) {
        flushText();
    }
    unsigned int group = (static_cast<unsigned int>(first) << 16) | (static_cast<unsigned int>(second) << 8) | third;
    text_.push_back(ALPHABET[(group >> 18) & 0x3F]);
    text_.push_back(ALPHABET[(group >> 12) & 0x3F]);
    text_.push_back(ALPHABET[(group >> 6) & 0x3F]);
    text_.push_back(ALPHABET[group & 0x3F]);
}

void Base64OutputStream::finish() {
    ensureOpen();
    finished_ = true;
    if (pendingCount_ > 0) {
        unsigned char second = pendingCount_ == 2 ? pending_[1] : 0;
        encodeGroup(pending_[0], second, 0);
        text_[text_.size() - 1] = '=';
        if (pendingCount_ == 1) {
            text_[text_.size() - 2] = '=';
        }
        pendingCount_ = 0;
    }
    flushText();
}

void Base64OutputStream::flushText() {
    if (!text_.empty()) {
        out_.write(text_);
        text_.clear();
    }
}

void Base64OutputStream::ensureOpen() const {
    if (finished_) {
        throw quorvane::foundation::errors::IllegalStateException("Base64 stream is already finished");
    }
}

std::string Base64OutputStream::encode(std::string_view bytes) {
    ByteArrayOutputStream out;
    Base64OutputStream base64(out, (bytes.size() + 2) / 3 * 4);
    base64.write(bytes);
    base64.finish();
    return out.take();
}

}  // namespace quorvane::foundation::io
