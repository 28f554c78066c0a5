#pragma once

#include <array>
#include <string_view>

#include "lib/commons/enums/EnumTraits.hpp"

namespace halvenot::lib::commons::io {

/** The text encodings the tool decodes: UTF-8 and the encodings a byte-order mark can announce. */
enum class ETextEncoding { UTF_8, UTF_16BE, UTF_16LE, UTF_32BE, UTF_32LE };

}  // namespace halvenot::lib::commons::io

template <>
struct halvenot::lib::commons::enums::EnumTraits<halvenot::lib::commons::io::ETextEncoding> {
    static constexpr std::string_view typeName = "ETextEncoding";
    static constexpr std::array<std::string_view, 5> names = {"UTF_8", "UTF_16BE", "UTF_16LE", "UTF_32BE",
                                                              "UTF_32LE"};
};
