#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "lib/commons/error/Exceptions.hpp"
#include "lib/commons/io/ETextEncoding.hpp"
#include "lib/commons/io/InputStream.hpp"
#include "lib/commons/io/InputStreamReader.hpp"

namespace halvenot::lib::commons::filesystem {

/** File reading, directory listing and directory creation. */
class FileSystemUtils {
public:
    FileSystemUtils() = delete;

    /**
     * The whole content of the file, of any size. A missing or unreadable file, a
     * directory or a device is a FileNotFoundException; a file that turns out shorter
     * than its length is an IOException "Reached EOF before entire file could be read!".
     * A named pipe is read to its end (at once empty when nothing writes to it).
     */
    static std::string readFileBinary(const std::filesystem::path& file);

    /** The file as text: a byte-order mark selects the encoding, else `defaultEncoding` (see StringUtils::bytesToString). */
    static std::string readFile(const std::filesystem::path& file, io::ETextEncoding defaultEncoding);
    /** The file as text, UTF-8 unless a byte-order mark says otherwise. */
    static std::string readFile(const std::filesystem::path& file) { return readFile(file, io::ETextEncoding::UTF_8); }
    /** The same as readFile(file). */
    static std::string readFileUTF8(const std::filesystem::path& file) { return readFile(file); }

    /**
     * A reader over the rest of the stream: when its first four bytes start with a
     * byte-order mark, the mark is skipped and selects the encoding; a stream of fewer
     * than four bytes is never tested and is read in `defaultEncoding`. A stream without
     * mark/reset is read through a buffer the reader owns. The stream is not closed.
     */
    static io::InputStreamReader streamReader(io::InputStream& stream, io::ETextEncoding defaultEncoding);
    /** All remaining text of streamReader(stream, defaultEncoding); the stream stays open. */
    static std::string readStream(io::InputStream& stream, io::ETextEncoding defaultEncoding);
    static std::string readStreamUTF8(io::InputStream& stream) { return readStream(stream, io::ETextEncoding::UTF_8); }

    /** Fills the whole buffer or fails with an EOFException "Reached end of file before completing read.". */
    static void safeRead(io::InputStream& stream, std::span<char> buffer);

    /** Closes the resource; an IOException while closing is ignored. */
    template <class Closeable>
    static void close(Closeable& resource) noexcept(false) {
        try {
            resource.close();
        } catch (const error::IOException&) {
            // nothing to do: the resource is given up either way
        }
    }
};

}  // namespace halvenot::lib::commons::filesystem
