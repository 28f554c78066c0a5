#include "foundation/io/FileSystemUtils.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "foundation/concurrency/ThreadUtils.hpp"
#include "foundation/system/DateTimeUtils.hpp"

#include "foundation/io/BufferedInputStream.hpp"
#include "foundation/io/EByteOrderMark.hpp"
#include "foundation/io/FileInputStream.hpp"
#include "foundation/text/StringUtils.hpp"

namespace quorvane::foundation::io {

using quorvane::foundation::errors::EOFException;
using quorvane::foundation::errors::IOException;

namespace {

/** Reads what a stream holds until its end. */
void readToEnd(InputStream& in, std::string& bytes) {
    constexpr std::size_t CHUNK = 64 * 1024;
    std::size_t filled = bytes.size();
    while (true) {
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

std::string readOpenFile(quorvane::foundation::io::FileInputStream& in) {
    std::string bytes;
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
        if (count == 0) {
            throw IOException("Reached EOF before entire file could be read!");
        }
        filled += count;
    }
    return bytes;
}

}  // namespace

std::string FileSystemUtils::readFileBinary(const std::filesystem::path& file) {
    quorvane::foundation::io::FileInputStream in(file);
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
    return quorvane::foundation::text::StringUtils::bytesToString(readFileBinary(file), defaultEncoding);
}

quorvane::foundation::io::InputStreamReader FileSystemUtils::streamReader(InputStream& stream, ETextEncoding defaultEncoding) {
    std::unique_ptr<quorvane::foundation::io::BufferedInputStream> buffered;
    InputStream* in = &stream;
    if (!stream.markSupported()) {
        buffered = std::make_unique<quorvane::foundation::io::BufferedInputStream>(stream);
        in = buffered.get();
    }
    ETextEncoding encoding = defaultEncoding;
    std::array<char, quorvane::foundation::io::MAX_BOM_LENGTH> probe{};
    in->mark(probe.size());
    bool probed = true;
    try {
        safeRead(*in, probe);
    } catch (const IOException&) {
        probed = false;  // too short (or unreadable) to carry a mark: read it as it is
    }
    in->reset();
    if (probed) {
        if (auto mark = quorvane::foundation::io::determineBOM(std::string_view(probe.data(), probe.size()))) {
            for (std::size_t i = 0; i < quorvane::foundation::io::getBOMLength(*mark); ++i) {
                in->readByte();
            }
            encoding = quorvane::foundation::io::getEncoding(*mark);
        }
    }
    if (buffered) {
        return quorvane::foundation::io::InputStreamReader(std::move(buffered), encoding);
    }
    return quorvane::foundation::io::InputStreamReader(stream, encoding);
}

std::string FileSystemUtils::readStream(InputStream& stream, ETextEncoding defaultEncoding) {
    return streamReader(stream, defaultEncoding).readAll();
}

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

}  // namespace quorvane::foundation::io

namespace quorvane::foundation::io {

namespace {

namespace fs = std::filesystem;

/** What a directory is, whatever path leads to it. */
struct DirectoryIdentity {
    dev_t device;
    ino_t inode;
    bool operator==(const DirectoryIdentity&) const = default;
};

std::optional<DirectoryIdentity> identityOf(const fs::path& directory) {
    struct stat status {};
    if (::stat(directory.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return DirectoryIdentity{status.st_dev, status.st_ino};
}

/** One directory being listed: its entries still to come and the entry whose contents are being listed. */
struct ListingFrame {
    fs::directory_iterator entries;
    DirectoryIdentity identity;
    std::optional<fs::path> entered;
};

std::optional<ListingFrame> openListing(const fs::path& directory) {
    auto identity = identityOf(directory);
    if (!identity) {
        return std::nullopt;
    }
    std::error_code error;
    fs::directory_iterator entries(directory, error);
    if (error) {
        return std::nullopt;
    }
    return ListingFrame{std::move(entries), *identity, std::nullopt};
}

void advance(ListingFrame& frame) {
    std::error_code error;
    frame.entries.increment(error);
    if (error) {
        frame.entries = fs::directory_iterator();  // the rest cannot be read
    }
}

bool isWritable(const fs::path& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

bool existsAt(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

}  // namespace

void FileSystemUtils::listFilesRecursively(const fs::path& directory, std::vector<fs::path>& result,
                                           const FileFilter& filter) {
    // An explicit stack: deep trees must not exhaust the call stack.
    std::vector<ListingFrame> stack;
    if (auto root = openListing(directory)) {
        stack.push_back(std::move(*root));
    }
    auto offer = [&](const fs::path& entry) {
        if (!filter) {
            throw quorvane::foundation::errors::NullReferenceException("filter");
        }
        if (filter(entry)) {
            result.push_back(entry);
        }
    };
    auto isBeingListed = [&](const DirectoryIdentity& identity) {
        return std::any_of(stack.begin(), stack.end(),
                           [&](const ListingFrame& frame) { return frame.identity == identity; });
    };
    // A directory is entered through a link once per walk: links that lead into the same
    // directory again and again (each level of a chain holding two links to the next one)
    // would otherwise multiply the walk with every level.
    std::set<std::pair<dev_t, ino_t>> enteredThroughLinks;
    while (!stack.empty()) {
        ListingFrame& top = stack.back();
        if (top.entered) {
            offer(*top.entered);  // after its contents
            top.entered.reset();
            advance(top);
            continue;
        }
        if (top.entries == fs::directory_iterator()) {
            stack.pop_back();
            continue;
        }
        fs::path entry = top.entries->path();
        std::error_code error;
        if (top.entries->is_directory(error)) {
            auto identity = identityOf(entry);
            std::error_code linkError;
            bool throughLink = top.entries->is_symlink(linkError);
            bool enteredBefore =
                identity && throughLink && enteredThroughLinks.contains({identity->device, identity->inode});
            if (identity && !isBeingListed(*identity) && !enteredBefore) {
                if (auto child = openListing(entry)) {
                    if (throughLink) {
                        enteredThroughLinks.emplace(identity->device, identity->inode);
                    }
                    top.entered = entry;
                    stack.push_back(std::move(*child));  // invalidates `top`
                    continue;
                }
            }
        }
        offer(entry);
        advance(top);
    }
}

std::vector<fs::path> FileSystemUtils::listFilesRecursively(const fs::path& directory, const FileFilter& filter) {
    std::vector<fs::path> result;
    listFilesRecursively(directory, result, filter);
    return result;
}

bool FileSystemUtils::isSystemFileName(std::string_view name) {
    return name.starts_with("__MACOSX") || name.ends_with(".DS_Store") || name.ends_with("~");
}

void FileSystemUtils::ensureDirectoryExists(const fs::path& directory) {
    if (!existsAt(directory)) {
        std::error_code error;
        fs::create_directories(directory, error);
        if (error) {
            throw IOException(directory.string() + ": " + error.message());
        }
    }
    if (existsAt(directory) && isWritable(directory)) {
        return;
    }
    // A new directory may take a moment to show up (network file systems). The wait is
    // bounded on the monotonic clock too: the process clock may stand still.
    constexpr auto LIMIT = std::chrono::milliseconds(100);
    const auto started = std::chrono::steady_clock::now();
    const quorvane::foundation::system::Instant processStart = quorvane::foundation::system::DateTimeUtils::now();
    while (!(existsAt(directory) && isWritable(directory))) {
        bool processClockDone = quorvane::foundation::system::DateTimeUtils::now() - processStart >= LIMIT;
        bool monotonicDone = std::chrono::steady_clock::now() - started >= LIMIT;
        if (processClockDone || monotonicDone) {
            break;
        }
        quorvane::foundation::concurrency::ThreadUtils::sleep(10);
    }
    if (!existsAt(directory)) {
        throw IOException("Directory '" + directory.string() + "' could not be created.");
    }
    if (!isWritable(directory)) {
        throw IOException("Directory '" + directory.string() + "' exists, but is not writable.");
    }
}

void FileSystemUtils::ensureParentDirectoryExists(const fs::path& file) {
    std::error_code error;
    fs::path absolute = fs::absolute(file, error);
    if (error) {
        throw IOException(file.string() + ": " + error.message());
    }
    ensureDirectoryExists(absolute.parent_path());
}

std::string FileSystemUtils::normalizeSeparators(std::string_view path) {
    std::string normalized(path);
    if constexpr (fs::path::preferred_separator != '/') {
        std::replace(normalized.begin(), normalized.end(), static_cast<char>(fs::path::preferred_separator), '/');
    }
    return normalized;
}

std::vector<std::string> FileSystemUtils::getPathSegments(std::string_view path) {
    std::string normalized = normalizeSeparators(path);
    std::vector<std::string> segments;
    std::string_view rest = normalized;
    while (true) {
        auto slash = rest.find('/');
        segments.emplace_back(rest.substr(0, slash));
        if (slash == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(slash + 1);
    }
    if (normalized.find('/') != std::string::npos) {
        while (!segments.empty() && segments.back().empty()) {
            segments.pop_back();
        }
    }
    return segments;
}

std::string FileSystemUtils::getLastPathSegment(std::string_view path) {
    auto segments = getPathSegments(path);
    if (segments.empty()) {
        throw quorvane::foundation::errors::IndexOutOfBoundsException("Index -1 out of bounds for length 0");
    }
    return std::move(segments.back());
}

}  // namespace quorvane::foundation::io
