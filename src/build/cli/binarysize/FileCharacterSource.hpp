#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "build/cli/binarysize/CharacterSource.hpp"

namespace quorvane::build::cli::binarysize {

/**
 * A file opened for streaming. Regular files, pipes and FIFOs are read as they come;
 * a directory is refused. A FIFO is opened without waiting for a writer, so a FIFO
 * that nobody writes to reads as empty instead of blocking the run.
 */
class FileCharacterSource : public CharacterSource {
public:
    /** Opens the file; FileNotFoundException when it does not exist, IOException for other failures. */
    explicit FileCharacterSource(const std::filesystem::path& path);
    ~FileCharacterSource() override;

    FileCharacterSource(const FileCharacterSource&) = delete;
    FileCharacterSource& operator=(const FileCharacterSource&) = delete;

    std::size_t read(char* buffer, std::size_t capacity) override;
    void close() override;
    const std::string& name() const override { return name_; }

private:
    std::string name_;
    int descriptor_ = -1;
};

}  // namespace quorvane::build::cli::binarysize
