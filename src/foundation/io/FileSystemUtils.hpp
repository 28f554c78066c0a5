#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/errors/Exceptions.hpp"
#include "foundation/io/ETextEncoding.hpp"
#include "foundation/io/InputStream.hpp"
#include "foundation/io/InputStreamReader.hpp"

namespace quorvane::foundation::io {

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
    static std::string readFile(const std::filesystem::path& file, quorvane::foundation::io::ETextEncoding defaultEncoding);
    /** The file as text, UTF-8 unless a byte-order mark says otherwise. */
    static std::string readFile(const std::filesystem::path& file) { return readFile(file, quorvane::foundation::io::ETextEncoding::UTF_8); }
    /** The same as readFile(file). */
    static std::string readFileUTF8(const std::filesystem::path& file) { return readFile(file); }

    /**
     * A reader over the rest of the stream: when its first four bytes start with a
     * byte-order mark, the mark is skipped and selects the encoding; a stream of fewer
     * than four bytes is never tested and is read in `defaultEncoding`. A stream without
     * mark/reset is read through a buffer the reader owns. The stream is not closed.
     */
    static quorvane::foundation::io::InputStreamReader streamReader(quorvane::foundation::io::InputStream& stream, quorvane::foundation::io::ETextEncoding defaultEncoding);
    /** All remaining text of streamReader(stream, defaultEncoding); the stream stays open. */
    static std::string readStream(quorvane::foundation::io::InputStream& stream, quorvane::foundation::io::ETextEncoding defaultEncoding);
    static std::string readStreamUTF8(quorvane::foundation::io::InputStream& stream) { return readStream(stream, quorvane::foundation::io::ETextEncoding::UTF_8); }

    /** Fills the whole buffer or fails with an EOFException "Reached end of file before completing read.". */
    static void safeRead(quorvane::foundation::io::InputStream& stream, std::span<char> buffer);

    using FileFilter = std::function<bool(const std::filesystem::path&)>;

    /**
     * Every file and directory below the directory that the filter accepts, depth first
     * in the platform's listing order, a directory after its contents. Entries are the
     * directory's path joined with their names. Links to directories are followed, except
     * a link back to a directory being listed (a cycle) and a link to a directory that this
     * walk has entered through a link before: those are offered to the filter but not
     * entered, so that neither cycles nor many links into one directory make the walk
     * endless. A missing or unreadable directory lists nothing.
     */
    static std::vector<std::filesystem::path> listFilesRecursively(const std::filesystem::path& directory,
                                                                  const FileFilter& filter);
    /** The same, appending to `result`. */
    static void listFilesRecursively(const std::filesystem::path& directory,
                                     std::vector<std::filesystem::path>& result, const FileFilter& filter);

    /** Whether the bare file name starts with "__MACOSX" or ends with ".DS_Store" or "~" (case-sensitive). */
    static bool isSystemFileName(std::string_view name);

    /**
     * Creates the directory with its missing parents unless something exists at the path,
     * then waits (at most 100 ms, polling every 10 ms) until it exists and is writable.
     * Fails with an IOException "Directory '<path>' could not be created." or
     * "Directory '<path>' exists, but is not writable.", or the creation's own IOException.
     */
    static void ensureDirectoryExists(const std::filesystem::path& directory);
    /** ensureDirectoryExists of the parent of the file's absolute path. */
    static void ensureParentDirectoryExists(const std::filesystem::path& file);

    /** The path with the platform's name separator written as "/". */
    static std::string normalizeSeparators(std::string_view path);
    /**
     * The normalised path split at every "/"; empty segments at the end are dropped, so
     * "a//b/" gives a, "", b and "/" gives none; a text without "/" is its own segment.
     */
    static std::vector<std::string> getPathSegments(std::string_view path);
    /** The last of getPathSegments; an IndexOutOfBoundsException when there is none. */
    static std::string getLastPathSegment(std::string_view path);

    /** Closes the resource; an IOException while closing is ignored. */
    template <class Closeable>
    static void close(Closeable& resource) noexcept(false) {
        try {
            resource.close();
        } catch (const quorvane::foundation::errors::IOException&) {
            // nothing to do: the resource is given up either way
        }
    }
};

}  // namespace quorvane::foundation::io
