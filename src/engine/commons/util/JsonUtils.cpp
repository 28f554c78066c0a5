/*
 * Holds the mapper that callers share and the test that keeps a field out of JSON.
 */
#include "engine/commons/util/JsonUtils.hpp"

namespace halvenot::engine::commons::util {

const JsonMapper& JsonUtils::getObjectMapper() {
    // Initialisation of a local static is thread-safe, so concurrent first calls build one mapper.
    static const JsonMapper OBJECT_MAPPER(JsonOptions::sharedConventions());
    return OBJECT_MAPPER;
}

bool JsonUtils::isNotSerialized(const lib::commons::reflect::FieldDescriptor& field) {
    return field.modifiers.isStatic || field.modifiers.isTransient || field.modifiers.isJsonIgnored ||
           field.name.find('$') != std::string_view::npos;
}

}  // namespace halvenot::engine::commons::util
