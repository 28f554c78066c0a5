#include "foundation/io/EByteOrderMark.hpp"

#include "foundation/io/ByteArrayUtils.hpp"

namespace quorvane::foundation::io {

namespace {

using namespace std::string_view_literals;

struct MarkInfo {
    std::string_view bom;
    ETextEncoding encoding;
};

// Indexed by the mark's ordinal.
constexpr std::array<MarkInfo, 5> MARKS = {{
    {"\x00\x00\xFE\xFF"sv, ETextEncoding::UTF_32BE},
    {"\xFF\xFE\x00\x00"sv, ETextEncoding::UTF_32LE},
    {"\xFE\xFF"sv, ETextEncoding::UTF_16BE},
    {"\xFF\xFE"sv, ETextEncoding::UTF_16LE},
    {"\xEF\xBB\xBF"sv, ETextEncoding::UTF_8},
}};

}  // namespace

std::string_view getBOM(EByteOrderMark mark) {
    return MARKS[static_cast<std::size_t>(mark)].bom;
}

ETextEncoding getEncoding(EByteOrderMark mark) {
    return MARKS[static_cast<std::size_t>(mark)].encoding;
}

std::optional<EByteOrderMark> determineBOM(std::string_view data) {
    for (auto mark : quorvane::foundation::reflect::enumValues<EByteOrderMark>()) {
        if (ByteArrayUtils::isPrefix(getBOM(mark), data)) {
            return mark;
        }
    }
    return std::nullopt;
}

}  // namespace quorvane::foundation::io
