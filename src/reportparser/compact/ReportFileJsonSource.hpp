#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/commons/util/JsonInputSource.hpp"
#include "lib/commons/io/FileInputStream.hpp"
#include "lib/commons/io/InputStreamReader.hpp"

namespace quorvane::reportparser::compact {

/**
 * The decoded text of a report file as a JSON input: a byte-order mark decides the
 * encoding, else UTF-8, and malformed bytes become U+FFFD, as when the whole file is read.
 * The text is decoded as the reader pulls it, so the file is never held whole.
 */
class ReportFileJsonSource : public halvenot::engine::commons::util::JsonInputSource {
public:
    explicit ReportFileJsonSource(const std::filesystem::path& file);

    std::size_t read(char* buffer, std::size_t capacity) override;

private:
    halvenot::lib::commons::io::FileInputStream stream_;
    halvenot::lib::commons::io::InputStreamReader reader_;
    std::string pending_;
    std::size_t consumed_ = 0;
    bool ended_ = false;
};

}  // namespace quorvane::reportparser::compact
