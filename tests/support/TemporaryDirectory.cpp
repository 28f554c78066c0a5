/*
 * Creates a uniquely named directory for a test, writes files into it, and deletes the whole tree
 * when the object goes out of scope. Deletion first restores the owner's permissions on the
 * folders, so that their entries can be listed and removed.
 */
#include "support/TemporaryDirectory.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace quorvane::tests::support {

TemporaryDirectory::TemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
    }
    path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
    // The overloads taking an error code report failures through it, as a destructor must not
    // throw.
    std::error_code ignored;
    // Folders a test made read-only or unreadable must not keep their contents alive.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // Permissions are restored before the iterator steps into the folder. Symbolic links are
        // skipped, since the change would follow them to their target.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TemporaryDirectory::writeFile(const std::filesystem::path& relativePath,
                                                    std::string_view content) const {
    std::filesystem::path file = path_ / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(content.data(), static_cast<std::streamsize>(content.size()));
    // A failed open is caught here too, because writing leaves the stream in its failed state.
    if (!stream) {
        throw std::runtime_error("could not write " + file.string());
    }
    return file;
}

}  // namespace quorvane::tests::support
