#pragma once

#include <cstddef>
#include <string>

namespace quorvane::build::cli::binarysize {

/**
 * A forward-only source of input bytes for the line parsers. Sources are read in
 * chunks, so inputs of any size (and pipes, whose size is unknown) are streamed.
 */
class CharacterSource {
public:
    virtual ~CharacterSource() = default;

    /** Reads up to `capacity` bytes into `buffer`; 0 at the end of the input. I/O errors are IOExceptions. */
    virtual std::size_t read(char* buffer, std::size_t capacity) = 0;

    /** Releases the input; a later read fails with an IOException. Closing twice is harmless. */
    virtual void close() = 0;

    /** How messages name the input (the file path, or a description for in-memory text). */
    virtual const std::string& name() const = 0;
};

}  // namespace quorvane::build::cli::binarysize
