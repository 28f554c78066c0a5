#pragma once

#include <optional>
#include <string_view>

#include "foundation/errors/BraskAssert.hpp"
#include "foundation/reflect/EnumTraits.hpp"

namespace quorvane::foundation::reflect {

/** Lookups of enumeration constants by name. */
class EnumUtils {
public:
    EnumUtils() = delete;

    /**
     * The first constant, in declaration order, whose name equals `name` ignoring case
     * (character by character, no locale); none when no constant matches. An enumeration
     * without constants is an AssertionError "Reference must not be null".
     */
    template <NamedEnum E>
    static std::optional<E> valueOfIgnoreCase(std::string_view name) {
        const auto& names = EnumTraits<E>::names;
        quorvane::foundation::errors::BraskAssert::isNotNull(names.empty() ? nullptr : names.data());
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (equalsIgnoreCase(names[i], name)) {
                return static_cast<E>(i);
            }
        }
        return std::nullopt;
    }

    /**
     * Whether the texts have the same length and each pair of characters is equal, has
     * equal upper-case forms, or equal lower-case forms of those.
     */
    static bool equalsIgnoreCase(std::string_view left, std::string_view right);
};

}  // namespace quorvane::foundation::reflect
