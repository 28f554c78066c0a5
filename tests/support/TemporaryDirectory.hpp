#pragma once

#include <filesystem>
#include <string_view>

namespace quorvane::tests::support {

/** A fresh directory below the system's temporary folder, removed with everything in it at the end of the scope. */
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

    /** Writes `content` as the file `relativePath` (parent folders are created) and answers its path. */
    std::filesystem::path writeFile(const std::filesystem::path& relativePath, std::string_view content) const;

private:
    std::filesystem::path path_;
};

}  // namespace quorvane::tests::support
