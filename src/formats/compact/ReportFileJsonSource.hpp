#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/io/FileInputStream.hpp"
#include "foundation/io/InputStreamReader.hpp"
#include "json/JsonInputSource.hpp"

namespace quorvane::formats::compact {

/**
 * The decoded text of a report file as a JSON input: a byte-order mark decides the
 * encoding, else UTF-8, and malformed bytes become U+FFFD, as when the whole file is read.
 * The text is decoded as the reader pulls it, so the file is never held whole.
 */
class ReportFileJsonSource : public quorvane::json::JsonInputSource {
public:
    explicit ReportFileJsonSource(const std::filesystem::path& file);

    std::size_t read(char* buffer, std::size_t capacity) override;
    /** The file is opened again. */
    bool rewindable() const override { return true; }
    void rewind() override;

private:
    struct OpenFile {
        explicit OpenFile(const std::filesystem::path& file);

        quorvane::foundation::io::FileInputStream stream;
        quorvane::foundation::io::InputStreamReader reader;
    };

    std::filesystem::path file_;
    std::unique_ptr<OpenFile> open_;
    std::string pending_;
    std::size_t consumed_ = 0;
    bool ended_ = false;
};

}  // namespace quorvane::formats::compact
