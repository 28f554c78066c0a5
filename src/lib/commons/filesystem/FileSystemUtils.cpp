#include "lib/commons/filesystem/FileSystemUtils.hpp"

#include <array>
#include <memory>

#include "lib/commons/io/BufferedInputStream.hpp"
#include "lib/commons/io/EByteOrderMark.hpp"
#include "lib/commons/io/FileInputStream.hpp"
#include "lib/commons/string/StringUtils.hpp"

namespace halvenot::lib::commons::filesystem {

using error::EOFException;
using error::IOException;
using io::ETextEncoding;
using io::InputStream;

namespace {

/** Reads what a stream holds until its end. */
void readToEnd(InputStream& in, std::string& bytes) {
    // New bytes go after those the string already holds, and the final resize cuts off the unused
    // tail.
    constexpr std::size_t CHUNK = 64 * 1024;
    std::size_t filled = bytes.size();
    while (true) {
        // At least CHUNK bytes are free before a read. If the first read brings 1,000 bytes,
        // 64,536 remain free, so the string grows to 66,536.
        if (bytes.size() - filled < CHUNK) {
            bytes.resize(filled + CHUNK);
        }
        std::size_t count = in.read(std::span<char>(bytes.data() + filled, bytes.size() - filled));
        if (count == 0) {
            break;
        }
        filled += count;
    }
    bytes.resize(filled);
}

std::string readOpenFile(io::FileInputStream& in) {
    std::string bytes;
    // Without a known length the stream is read until it reports its end.
    auto length = in.regularFileLength();
    if (!length) {
        readToEnd(in, bytes);
        return bytes;
    }
    if (*length > bytes.max_size()) {
        throw IOException("File too large to be read: " + std::to_string(*length) + " bytes");
    }
    // Exactly the length found at opening; bytes added later are not read.
    bytes.resize(static_cast<std::size_t>(*length));
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        std::size_t count = in.read(std::span<char>(bytes.data() + filled, bytes.size() - filled));
        // A file that has shrunk since its length was taken is an error, not a shorter result.
        if (count == 0) {
            throw IOException("Reached EOF before entire file could be read!");
        }
        filled += count;
    }
    return bytes;
}

}  // namespace

std::string FileSystemUtils::readFileBinary(const std::filesystem::path& file) {
    io::FileInputStream in(file);
    try {
        std::string bytes = readOpenFile(in);
        close(in);
        return bytes;
    } catch (...) {
        close(in);
        throw;
    }
}

std::string FileSystemUtils::readFile(const std::filesystem::path& file, ETextEncoding defaultEncoding) {
    return string::StringUtils::bytesToString(readFileBinary(file), defaultEncoding);
}

// Chooses the encoding from a byte order mark at the start, or takes the default, and returns a
// reader placed behind the mark. The probe needs mark() and reset(), so a stream without them is
// wrapped in a buffered one first.
io::InputStreamReader FileSystemUtils::streamReader(InputStream& stream, ETextEncoding defaultEncoding) {
    std::unique_ptr<io::BufferedInputStream> buffered;
    InputStream* in = &stream;
    if (!stream.markSupported()) {
        buffered = std::make_unique<io::BufferedInputStream>(stream);
        in = buffered.get();
    }
    ETextEncoding encoding = defaultEncoding;
    std::array<char, io::MAX_BOM_LENGTH> probe{};
    // The limit covers the whole probe, so that reset() can return to the first byte.
    in->mark(probe.size());
    bool probed = true;
    try {
        safeRead(*in, probe);
    } catch (const IOException&) {
        probed = false;  // too short (or unreadable) to carry a mark: read it as it is
    }
    in->reset();
    if (probed) {
        if (auto mark = io::determineBOM(std::string_view(probe.data(), probe.size()))) {
            // The probe may have read further than the mark is long, so after the reset exactly
            // the mark's bytes are skipped.
            for (std::size_t i = 0; i < io::getBOMLength(*mark); ++i) {
                in->readByte();
            }
            encoding = io::getEncoding(*mark);
        }
    }
    // The wrapper may have read ahead of the stream, so the reader must continue on it and takes
    // ownership; a reader on the bare stream would miss those bytes.
    if (buffered) {
        return io::InputStreamReader(std::move(buffered), encoding);
    }
    return io::InputStreamReader(stream, encoding);
}

std::string FileSystemUtils::readStream(InputStream& stream, ETextEncoding defaultEncoding) {
    return streamReader(stream, defaultEncoding).readAll();
}

// Fills the whole buffer or throws. A read may deliver less than asked, so each pass requests the
// rest: 10 bytes may arrive as 4 and then 6. An empty buffer returns without touching the stream.
void FileSystemUtils::safeRead(InputStream& stream, std::span<char> buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        std::size_t count = stream.read(buffer.subspan(filled));
        if (count == 0) {
            throw EOFException("Reached end of file before completing read.");
        }
        filled += count;
    }
}

}  // namespace halvenot::lib::commons::filesystem
