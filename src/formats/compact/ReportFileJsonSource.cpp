#include "formats/compact/ReportFileJsonSource.hpp"

#include <algorithm>
#include <cstring>

#include "foundation/io/FileSystemUtils.hpp"

namespace quorvane::formats::compact {

using quorvane::foundation::io::FileSystemUtils;
using quorvane::foundation::io::ETextEncoding;

ReportFileJsonSource::OpenFile::OpenFile(const std::filesystem::path& file)
    : stream(file), reader(FileSystemUtils::streamReader(stream, ETextEncoding::UTF_8)) {}

ReportFileJsonSource::ReportFileJsonSource(const std::filesystem::path& file)
    : file_(file), open_(std::make_unique<OpenFile>(file)) {}

void ReportFileJsonSource::rewind() {
    open_.reset();
    open_ = std::make_unique<OpenFile>(file_);
    pending_.clear();
    consumed_ = 0;
    ended_ = false;
}

std::size_t ReportFileJsonSource::read(char* buffer, std::size_t capacity) {
    while (consumed_ == pending_.size() && !ended_) {
        pending_.clear();
        consumed_ = 0;
        ended_ = !open_->reader.read(pending_);
    }
    std::size_t count = std::min(capacity, pending_.size() - consumed_);
    std::memcpy(buffer, pending_.data() + consumed_, count);
    consumed_ += count;
    return count;
}

}  // namespace quorvane::formats::compact
