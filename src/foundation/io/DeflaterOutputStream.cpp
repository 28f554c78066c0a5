#include "foundation/io/DeflaterOutputStream.hpp"

#include <algorithm>
#include <limits>

#include "foundation/errors/Exceptions.hpp"

namespace quorvane::foundation::io {

namespace {

std::string zlibFailure(const char* what, int status, const z_stream& stream) {
    std::string message = what;
    message += " failed (zlib status ";
    message += std::to_string(status);
    message += ')';
    if (stream.msg != nullptr) {
        message += ": ";
        message += stream.msg;
    }
    return message;
}

// zlib counts pieces in 32-bit units; larger pieces are handed over in parts.
constexpr std::size_t MAX_PIECE = std::numeric_limits<uInt>::max() / 2;

}  // namespace

DeflaterOutputStream::DeflaterOutputStream(OutputStream& out, int level, std::size_t bufferSize)
    : out_(out), bufferSize_(std::max<std::size_t>(bufferSize, 1)), output_(bufferSize_, '\0') {
    input_.reserve(bufferSize_);
    int status = deflateInit(&stream_, level);
    if (status != Z_OK) {
        throw quorvane::foundation::errors::IOException(zlibFailure("Setting up the zlib compressor", status, stream_));
    }
}

DeflaterOutputStream::~DeflaterOutputStream() {
    deflateEnd(&stream_);
}

void DeflaterOutputStream::write(std::string_view bytes) {
    ensureOpen();
    if (input_.size() + bytes.size() <= bufferSize_) {
        input_.append(bytes);
        return;
    }
    compressInput();
    if (bytes.size() < bufferSize_) {
        input_.append(bytes);
    } else {
        deflateBytes(bytes, Z_NO_FLUSH);
    }
}

void DeflaterOutputStream::finish() {
    ensureOpen();
    finished_ = true;
    deflateBytes(input_, Z_FINISH);
    input_.clear();
}

void DeflaterOutputStream::compressInput() {
    ensureOpen();
    if (!input_.empty()) {
        deflateBytes(input_, Z_NO_FLUSH);
        input_.clear();
    }
}

void DeflaterOutputStream::deflateBytes(std::string_view bytes, int flush) {
    do {
        std::size_t piece = std::min(bytes.size(), MAX_PIECE);
        bool lastPiece = piece == bytes.size();
        int mode = lastPiece ? flush : Z_NO_FLUSH;
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        stream_.avail_in = static_cast<uInt>(piece);
        int status = Z_OK;
        // deflate is called until it has taken all input and, when finishing, written
        // the trailer; it stops early only when the output buffer is full.
        do {
            stream_.next_out = reinterpret_cast<Bytef*>(output_.data());
            stream_.avail_out = static_cast<uInt>(output_.size());
            status = deflate(&stream_, mode);
            // A finish that cannot progress although output space is left would loop forever.
            if (status == Z_STREAM_ERROR || (mode == Z_FINISH && status == Z_BUF_ERROR && stream_.avail_out > 0)) {
                throw quorvane::foundation::errors::IOException(zlibFailure("Compressing", status, stream_));
            }
            std::size_t produced = output_.size() - stream_.avail_out;
            if (produced > 0) {
                out_.write(std::string_view(output_.data(), produced));
            }
        } while (stream_.avail_out == 0 || (mode == Z_FINISH && status != Z_STREAM_END));
        bytes.remove_prefix(piece);
    } while (!bytes.empty());
    stream_.next_in = nullptr;
    stream_.avail_in = 0;
}

void DeflaterOutputStream::ensureOpen() const {
    if (finished_) {
        throw quorvane::foundation::errors::IllegalStateException("zlib stream is already finished");
    }
}

}  // namespace quorvane::foundation::io
