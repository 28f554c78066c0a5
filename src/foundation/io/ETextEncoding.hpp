#pragma once

#include <array>
#include <string_view>

#include "foundation/reflect/EnumTraits.hpp"

namespace quorvane::foundation::io {

/** The text encodings the tool decodes: UTF-8 and the encodings a byte-order mark can announce. */
enum class ETextEncoding { UTF_8, UTF_16BE, UTF_16LE, UTF_32BE, UTF_32LE };

}  // namespace quorvane::foundation::io

template <>
struct quorvane::foundation::reflect::EnumTraits<quorvane::foundation::io::ETextEncoding> {
    static constexpr std::string_view typeName = "ETextEncoding";
    static constexpr std::array<std::string_view, 5> names = {"UTF_8", "UTF_16BE", "UTF_16LE", "UTF_32BE",
                                                              "UTF_32LE"};
};
