#pragma once

#include <bit>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "foundation/reflect/EnumTraits.hpp"

namespace quorvane::foundation::collections {

/**
 * Text form, hash code and equality of the elements the collections hold, one rule for
 * every collection type. Pointers and optionals stand for the value they hold (an
 * absent one is "null", hashes to 0 and equals only another absent one); types with
 * toString(), hashCode() or operator== use them. Hash codes are 32-bit with wrapping
 * arithmetic: integers hash to their value, texts by their UTF-16 code units
 * (h = 31 * h + unit), booleans to 1231 or 1237.
 */
class ElementTraits {
public:
    ElementTraits() = delete;

    template <class T>
    static void appendText(std::string& out, const T& value);

    template <class T>
    static std::string toText(const T& value) {
        std::string out;
        appendText(out, value);
        return out;
    }

    template <class T>
    static std::int32_t hashCode(const T& value);

    template <class T>
    static bool equals(const T& left, const T& right);

    /** The text form of a sequence: "[" elements joined by ", " "]". */
    template <class Range>
    static std::string sequenceText(const Range& elements) {
        std::string out = "[";
        bool first = true;
        for (const auto& element : elements) {
            if (!first) {
                out += ", ";
            }
            first = false;
            appendText(out, element);
        }
        out += "]";
        return out;
    }

    /** The text form of map entries (pairs): "{" key "=" value joined by ", " "}". */
    template <class Entries>
    static std::string entriesText(const Entries& entries) {
        std::string out = "{";
        bool first = true;
        for (const auto& entry : entries) {
            if (!first) {
                out += ", ";
            }
            first = false;
            appendText(out, entry.first);
            out.push_back('=');
            appendText(out, entry.second);
        }
        out.push_back('}');
        return out;
    }

    /** The hash of a list: start with 1, then h = 31 * h + hash(element) for each element. */
    template <class Range>
    static std::int32_t listHashCode(const Range& elements) {
        std::uint32_t hash = 1;
        for (const auto& element : elements) {
            hash = 31 * hash + static_cast<std::uint32_t>(hashCode(element));
        }
        return static_cast<std::int32_t>(hash);
    }

    /** The hash of a set: the sum of its elements' hashes. */
    template <class Range>
    static std::int32_t setHashCode(const Range& elements) {
        std::uint32_t hash = 0;
        for (const auto& element : elements) {
            hash += static_cast<std::uint32_t>(hashCode(element));
        }
        return static_cast<std::int32_t>(hash);
    }

private:
    template <class T>
    struct IsOptional : std::false_type {};
    template <class T>
    struct IsOptional<std::optional<T>> : std::true_type {};

    template <class T>
    static constexpr bool HOLDS_VALUE = IsOptional<T>::value || std::is_pointer_v<T> || requires(const T& value) {
        typename T::element_type;
        value.get();
    };

    template <class T>
    static constexpr bool HAS_TO_STRING = requires(const T& value) {
        { value.toString() } -> std::convertible_to<std::string>;
    };

    template <class T>
    static constexpr bool HAS_HASH_CODE = requires(const T& value) {
        { value.hashCode() } -> std::convertible_to<std::int32_t>;
    };

    template <class T>
    static constexpr bool IS_SEQUENCE = requires(const T& value) {
        value.begin();
        value.end();
    } && !std::is_convertible_v<const T&, std::string_view>;

    template <class T>
    static constexpr bool IS_MAP = requires(const T& value) {
        typename T::key_type;
        typename T::mapped_type;
        value.begin();
        value.end();
    };

    template <class T>
    static constexpr bool IS_PAIR = requires(const T& value) {
        value.first;
        value.second;
    };
};

template <class T>
void ElementTraits::appendText(std::string& out, const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        out.append(std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        out.append(value ? "true" : "false");
    } else if constexpr (std::is_same_v<T, char>) {
        out.push_back(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        char buffer[64];
        auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
        std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
        out.append(text);
        if (text.find_first_of(".eEin") == std::string_view::npos) {
            out.append(".0");
        }
    } else if constexpr (std::is_arithmetic_v<T>) {
        out.append(std::to_string(value));
    } else if constexpr (quorvane::foundation::reflect::NamedEnum<T>) {
        out.append(quorvane::foundation::reflect::enumName(value));
    } else if constexpr (HAS_TO_STRING<T>) {
        out.append(value.toString());
    } else if constexpr (HOLDS_VALUE<T>) {
        if (value) {
            appendText(out, *value);
        } else {
            out.append("null");
        }
    } else if constexpr (IS_PAIR<T>) {
        appendText(out, value.first);
        out.push_back('=');
        appendText(out, value.second);
    } else if constexpr (IS_MAP<T>) {
        out.append(entriesText(value));
    } else if constexpr (IS_SEQUENCE<T>) {
        out.append(sequenceText(value));
    } else {
        static_assert(sizeof(T) == 0, "no text form for this element type");
    }
}

template <class T>
std::int32_t ElementTraits::hashCode(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        std::uint32_t hash = 0;
        std::string_view text(value);
        for (std::size_t i = 0; i < text.size();) {
            auto byte = static_cast<unsigned char>(text[i]);
            char32_t codePoint = byte;
            std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
            if (length > 1 && i + length <= text.size()) {
                codePoint = byte & (0xFF >> (length + 1));
                for (std::size_t k = 1; k < length; ++k) {
                    codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
                }
            } else {
                length = 1;
            }
            i += length;
            if (codePoint >= 0x10000) {
                hash = 31 * hash + (0xD800 + ((codePoint - 0x10000) >> 10));
                hash = 31 * hash + (0xDC00 + ((codePoint - 0x10000) & 0x3FF));
            } else {
                hash = 31 * hash + codePoint;
            }
        }
        return static_cast<std::int32_t>(hash);
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? 1231 : 1237;
    } else if constexpr (std::is_floating_point_v<T>) {
        auto bits = std::bit_cast<std::uint64_t>(static_cast<double>(value));
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits ^ (bits >> 32)));
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (sizeof(T) > 4) {
            auto bits = static_cast<std::uint64_t>(value);
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits ^ (bits >> 32)));
        } else {
            return static_cast<std::int32_t>(value);
        }
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::int32_t>(value);
    } else if constexpr (HAS_HASH_CODE<T>) {
        return static_cast<std::int32_t>(value.hashCode());
    } else if constexpr (HOLDS_VALUE<T>) {
        return value ? hashCode(*value) : 0;
    } else if constexpr (IS_PAIR<T>) {
        return hashCode(value.first) ^ hashCode(value.second);
    } else if constexpr (IS_MAP<T>) {
        std::uint32_t hash = 0;
        for (const auto& entry : value) {
            hash += static_cast<std::uint32_t>(hashCode(entry.first) ^ hashCode(entry.second));
        }
        return static_cast<std::int32_t>(hash);
    } else if constexpr (IS_SEQUENCE<T>) {
        return listHashCode(value);
    } else {
        return static_cast<std::int32_t>(std::hash<T>{}(value));
    }
}

template <class T>
bool ElementTraits::equals(const T& left, const T& right) {
    if constexpr (HOLDS_VALUE<T> && !std::is_convertible_v<const T&, std::string_view>) {
        if (!left || !right) {
            return !left && !right;
        }
        return equals(*left, *right);
    } else {
        return left == right;
    }
}

/** Hash functor for unordered containers that follows ElementTraits. */
template <class T>
struct ElementHash {
    std::size_t operator()(const T& value) const {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(ElementTraits::hashCode(value)));
    }
};

/** Equality functor for unordered containers that follows ElementTraits. */
template <class T>
struct ElementEqual {
    bool operator()(const T& left, const T& right) const { return ElementTraits::equals(left, right); }
};

}  // namespace quorvane::foundation::collections
