#include "json/JsonScalarConversions.hpp"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace quorvane::json {

namespace {

bool equalsIgnoringAsciiCase(std::string_view left, std::string_view right) {
    if (left.size() != right.size()) {
        return false;
    }
    for (std::size_t i = 0; i < left.size(); ++i) {
        char a = left[i];
        char b = right[i];
        if (a >= 'A' && a <= 'Z') {
            a = static_cast<char>(a - 'A' + 'a');
        }
        if (b >= 'A' && b <= 'Z') {
            b = static_cast<char>(b - 'A' + 'a');
        }
        if (a != b) {
            return false;
        }
    }
    return true;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

/** The numeric text of a number or of a string holding one. */
std::string_view numberText(const JsonScalar& scalar, JsonReadContext& context, std::string_view typeName) {
    if (scalar.kind == JsonScalar::EKind::NUMBER) {
        return scalar.text;
    }
    if (scalar.kind == JsonScalar::EKind::STRING) {
        return trimmed(scalar.text);
    }
    JsonScalarConversions::mismatch(context, typeName, scalar.kindName());
}

[[noreturn]] void notANumber(JsonReadContext& context, std::string_view text, std::string_view typeName) {
    context.fail("Cannot read " + std::string(typeName) + " from \"" + std::string(text) + "\": not a valid number");
}

[[noreturn]] void outOfRange(JsonReadContext& context, std::string_view text, std::string_view typeName) {
    context.fail("Numeric value (" + std::string(text) + ") out of range of " + std::string(typeName));
}

bool isIntegerText(std::string_view text) {
    return text.find_first_of(".eE") == std::string_view::npos;
}

/** A number with a fraction or exponent, cut to its whole part. */
double wholePartOf(JsonReadContext& context, std::string_view text, std::string_view typeName) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        if (error == std::errc::result_out_of_range) {
            outOfRange(context, text, typeName);
        }
        notANumber(context, text, typeName);
    }
    return std::trunc(value);
}

}  // namespace

void JsonScalarConversions::mismatch(JsonReadContext& context, std::string_view typeName, std::string_view jsonKind) {
    context.fail("Cannot read " + std::string(typeName) + " from a JSON " + std::string(jsonKind));
}

bool JsonScalarConversions::toBoolean(const JsonScalar& scalar, JsonReadContext& context) {
    switch (scalar.kind) {
        case JsonScalar::EKind::NULL_VALUE:
            return false;
        case JsonScalar::EKind::BOOLEAN:
            return scalar.boolean;
        case JsonScalar::EKind::NUMBER:
            return toDouble(scalar, context) != 0;
        case JsonScalar::EKind::STRING:
            if (trimmed(scalar.text) == "true") {
                return true;
            }
            if (trimmed(scalar.text) == "false") {
                return false;
            }
            context.fail("Cannot read bool from \"" + std::string(scalar.text) + "\": only \"true\" or \"false\" recognized");
    }
    mismatch(context, "bool", scalar.kindName());
}

namespace {

/** A whole number of type I within [minimum, maximum] from a number, or a string holding one. */
template <class I>
I wholeNumber(const JsonScalar& scalar, JsonReadContext& context, I minimum, I maximum, std::string_view typeName) {
    if (scalar.isNull()) {
        return 0;
    }
    std::string_view text = numberText(scalar, context, typeName);
    if (text.empty() && scalar.kind == JsonScalar::EKind::STRING) {
        return 0;
    }
    I value = 0;
    if (isIntegerText(text)) {
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc::result_out_of_range || (std::is_unsigned_v<I> && !text.empty() && text[0] == '-')) {
            outOfRange(context, text, typeName);
        }
        if (error != std::errc() || end != text.data() + text.size()) {
            notANumber(context, text, typeName);
        }
    } else {
        double whole = wholePartOf(context, text, typeName);
        // 2^63 or 2^64: the first value past the type's range.
        double limit = std::is_signed_v<I> ? 9223372036854775808.0 : 18446744073709551616.0;
        if (whole < static_cast<double>(minimum) || whole >= limit) {
            outOfRange(context, text, typeName);
        }
        value = static_cast<I>(whole);
    }
    if (value < minimum || value > maximum) {
        outOfRange(context, text, typeName);
    }
    return value;
}

}  // namespace

std::int64_t JsonScalarConversions::toSigned(const JsonScalar& scalar, JsonReadContext& context, std::int64_t minimum,
                                             std::int64_t maximum, std::string_view typeName) {
    return wholeNumber<std::int64_t>(scalar, context, minimum, maximum, typeName);
}

std::uint64_t JsonScalarConversions::toUnsigned(const JsonScalar& scalar, JsonReadContext& context, std::uint64_t maximum,
                                                std::string_view typeName) {
    return wholeNumber<std::uint64_t>(scalar, context, 0, maximum, typeName);
}

double JsonScalarConversions::toDouble(const JsonScalar& scalar, JsonReadContext& context) {
    if (scalar.isNull()) {
        return 0.0;
    }
    std::string_view text = numberText(scalar, context, "double");
    if (text.empty() && scalar.kind == JsonScalar::EKind::STRING) {
        return 0.0;
    }
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        outOfRange(context, text, "double");
    }
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        notANumber(context, text, "double");
    }
    return value;
}

std::string JsonScalarConversions::toText(const JsonScalar& scalar, JsonReadContext&) {
    if (scalar.isNull()) {
        return std::string();
    }
    return std::string(scalar.text);
}

std::size_t JsonScalarConversions::toEnumIndex(const JsonScalar& scalar, JsonReadContext& context,
                                               std::span<const std::string_view> names, std::string_view typeName) {
    if (scalar.kind != JsonScalar::EKind::STRING) {
        mismatch(context, typeName, scalar.kindName());
    }
    return enumIndexOfName(scalar.text, context, names, typeName);
}

std::size_t JsonScalarConversions::enumIndexOfName(std::string_view name, JsonReadContext& context,
                                                   std::span<const std::string_view> names, std::string_view typeName) {
    bool ignoreCase = context.options().caseInsensitiveEnums;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (ignoreCase ? equalsIgnoringAsciiCase(names[i], name) : names[i] == name) {
            return i;
        }
    }
    std::string accepted;
    for (std::string_view candidate : names) {
        accepted += accepted.empty() ? "" : ", ";
        accepted += candidate;
    }
    context.fail("Cannot read " + std::string(typeName) + " from \"" + std::string(name) +
                 "\": not one of the values accepted [" + accepted + "]");
}

}  // namespace quorvane::json
