#pragma once

#include <zlib.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvane::tests::support {

/** Strict Base64 decoding (standard alphabet, padding required, nothing else allowed). */
inline std::string decodeBase64(std::string_view text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    if (text.size() % 4 != 0) {
        throw std::invalid_argument("Base64 text length is not a multiple of 4");
    }
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int padding = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
        unsigned int group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            int digit = j >= 4 - static_cast<std::size_t>(padding) ? 0 : value(text[i + j]);
            if (digit < 0) {
                throw std::invalid_argument("not a Base64 character");
            }
            group = (group << 6) | static_cast<unsigned int>(digit);
        }
        bytes.push_back(static_cast<char>(group >> 16));
        if (padding < 2) bytes.push_back(static_cast<char>(group >> 8));
        if (padding < 1) bytes.push_back(static_cast<char>(group));
    }
    return bytes;
}

/** Inflates one complete zlib stream (header and Adler-32 trailer checked); nothing may follow it. */
inline std::string inflateZlib(std::string_view compressed) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        throw std::runtime_error("inflateInit failed");
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::string out;
    char buffer[4096];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    bool complete = status == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!complete) {
        throw std::runtime_error("not one complete zlib stream (status " + std::to_string(status) + ")");
    }
    return out;
}

}  // namespace quorvane::tests::support
