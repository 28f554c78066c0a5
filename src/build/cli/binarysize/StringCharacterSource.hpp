#pragma once

#include <cstddef>
#include <string>

#include "build/cli/binarysize/CharacterSource.hpp"

namespace quorvane::build::cli::binarysize {

/** Text held in memory as a character source; the chunk size limits each read (useful to split input). */
class StringCharacterSource : public CharacterSource {
public:
    explicit StringCharacterSource(std::string text, std::size_t chunkSize = 65536,
                                   std::string name = "<text>");

    std::size_t read(char* buffer, std::size_t capacity) override;
    void close() override;
    const std::string& name() const override { return name_; }

private:
    std::string text_;
    std::size_t chunkSize_;
    std::string name_;
    std::size_t position_ = 0;
    bool closed_ = false;
};

}  // namespace quorvane::build::cli::binarysize
