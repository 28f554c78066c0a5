#include "json/ColorSerializationModule.hpp"

#include "foundation/text/ColorUtils.hpp"

namespace quorvane::json {

using quorvane::foundation::text::ColorUtils;

void ColorSerializationModule::ColorSerializer::serialize(const Color& color, JsonWriter& writer) {
    writer.unescapedString(ColorUtils::toHtmlString(color));
}

std::optional<ColorSerializationModule::Color> ColorSerializationModule::ColorDeserializer::deserialize(
    const JsonScalar& scalar) {
    if (scalar.isNull()) {
        return std::nullopt;
    }
    return ColorUtils::fromString(scalar.text);
}

}  // namespace quorvane::json
