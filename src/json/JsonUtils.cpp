#include "json/JsonUtils.hpp"

namespace quorvane::json {

const JsonMapper& JsonUtils::getObjectMapper() {
    static const JsonMapper OBJECT_MAPPER(JsonOptions::sharedConventions());
    return OBJECT_MAPPER;
}

bool JsonUtils::isNotSerialized(const quorvane::foundation::reflect::FieldDescriptor& field) {
    return field.modifiers.isStatic || field.modifiers.isTransient || field.modifiers.isJsonIgnored ||
           field.name.find('$') != std::string_view::npos;
}

}  // namespace quorvane::json
