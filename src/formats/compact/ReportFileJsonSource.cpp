#include "formats/compact/ReportFileJsonSource.hpp"

#include <algorithm>
#include <cstring>

#include "foundation/io/FileSystemUtils.hpp"

namespace quorvane::formats::compact {

using quorvane::foundation::io::FileSystemUtils;
using quorvane::foundation::io::ETextEncoding;

ReportFileJsonSource::ReportFileJsonSource(const std::filesystem::path& file)
    : stream_(file), reader_(FileSystemUtils::streamReader(stream_, ETextEncoding::UTF_8)) {}

std::size_t ReportFileJsonSource::read(char* buffer, std::size_t capacity) {
    while (consumed_ == pending_.size() && !ended_) {
        pending_.clear();
        consumed_ = 0;
        ended_ = !reader_.read(pending_);
    }
    std::size_t count = std::min(capacity, pending_.size() - consumed_);
    std::memcpy(buffer, pending_.data() + consumed_, count);
    consumed_ += count;
    return count;
}

}  // namespace quorvane::formats::compact
