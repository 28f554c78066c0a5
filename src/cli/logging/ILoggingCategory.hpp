#pragma once

#include <concepts>
#include <span>
#include <string_view>

#include "cli/logging/CategorySet.hpp"
#include "foundation/reflect/EnumTraits.hpp"

namespace quorvane::cli::logging {

/**
 * The logger-name prefixes of the constants of a category enumeration. Every category
 * enumeration specialises it next to its declaration:
 *
 *   template <> struct LoggingCategoryTraits<EMyCategory> {
 *       static std::span<const std::string_view> getLoggerPrefixes(EMyCategory category);
 *   };
 */
template <class E>
struct LoggingCategoryTraits;

/**
 * A logging category: a named constant of an enumeration that covers the loggers whose names
 * begin with one of its prefixes. A category without prefixes is universal: it stands for
 * every specific category of its enumeration and covers no logger itself.
 */
template <class E>
concept ILoggingCategory = quorvane::foundation::reflect::NamedEnum<E> && requires(E category) {
    { LoggingCategoryTraits<E>::getLoggerPrefixes(category) } -> std::convertible_to<std::span<const std::string_view>>;
};

template <ILoggingCategory E>
std::span<const std::string_view> getLoggerPrefixes(E category) {
    return LoggingCategoryTraits<E>::getLoggerPrefixes(category);
}

template <ILoggingCategory E>
bool isUniversal(E category) {
    return getLoggerPrefixes(category).empty();
}

/** Every constant of `E` except the universal ones. */
template <ILoggingCategory E>
CategorySet<E> specificCategories() {
    CategorySet<E> categories;
    for (E category : quorvane::foundation::reflect::enumValues<E>()) {
        if (!isUniversal(category)) {
            categories.add(category);
        }
    }
    return categories;
}

}  // namespace quorvane::cli::logging
