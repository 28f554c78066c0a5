/*
 * Writes colours as HTML strings and reads them by looking up the scalar's text; null gives no
 * colour.
 */
#include "engine/commons/util/ColorSerializationModule.hpp"

#include "lib/commons/color/ColorUtils.hpp"

namespace halvenot::engine::commons::util {

using lib::commons::color::ColorUtils;

void ColorSerializationModule::ColorSerializer::serialize(const Color& color, JsonWriter& writer) {
    // A '#' followed by hexadecimal digits needs no JSON escaping.
    writer.unescapedString(ColorUtils::toHtmlString(color));
}

std::optional<ColorSerializationModule::Color> ColorSerializationModule::ColorDeserializer::deserialize(
    const JsonScalar& scalar) {
    if (scalar.isNull()) {
        return std::nullopt;
    }
    return ColorUtils::fromString(scalar.text);
}

}  // namespace halvenot::engine::commons::util
