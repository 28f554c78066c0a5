#pragma once

#include <string_view>

namespace quorvane::foundation::io {

/** Operations on raw byte sequences (held in std::string_view). */
class ByteArrayUtils {
public:
    ByteArrayUtils() = delete;

    /** Whether `data` starts with `prefix` byte for byte; the empty prefix starts any data. */
    static bool isPrefix(std::string_view prefix, std::string_view data) { return data.starts_with(prefix); }
};

}  // namespace quorvane::foundation::io
