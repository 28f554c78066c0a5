#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "foundation/io/ETextEncoding.hpp"
#include "foundation/reflect/EnumTraits.hpp"

namespace quorvane::foundation::io {

/**
 * The recognised byte-order marks, in the order detection tests them: the four-byte
 * marks come first, so FF FE 00 00 is UTF-32LE although FF FE alone is UTF-16LE.
 */
enum class EByteOrderMark { UTF_32BE, UTF_32LE, UTF_16BE, UTF_16LE, UTF_8_BOM };

/** The longest mark; streams are probed with this many bytes. */
inline constexpr std::size_t MAX_BOM_LENGTH = 4;

/** The bytes of the mark. */
std::string_view getBOM(EByteOrderMark mark);

/** The encoding the mark announces. */
ETextEncoding getEncoding(EByteOrderMark mark);

/** The number of bytes of the mark (2, 3 or 4). */
inline std::size_t getBOMLength(EByteOrderMark mark) {
    return getBOM(mark).size();
}

/** The first mark, in declaration order, that the data start with; none when no mark fits. */
std::optional<EByteOrderMark> determineBOM(std::string_view data);

}  // namespace quorvane::foundation::io

template <>
struct quorvane::foundation::reflect::EnumTraits<quorvane::foundation::io::EByteOrderMark> {
    static constexpr std::string_view typeName = "EByteOrderMark";
    static constexpr std::array<std::string_view, 5> names = {"UTF_32BE", "UTF_32LE", "UTF_16BE", "UTF_16LE",
                                                              "UTF_8_BOM"};
};
