#pragma once

#include <optional>

#include "foundation/text/Color.hpp"
#include "json/JsonCodec.hpp"

namespace quorvane::json {

/**
 * Colours in JSON: written as a string "#RRGGBB" (upper-case digits, alpha dropped),
 * read from that form in either case or from a colour name (ColorUtils). A text that
 * names no colour, a number or a boolean reads as absent, which only a value that may
 * be absent (std::optional) can hold; anywhere else it fails the read rather than
 * making up a colour.
 */
class ColorSerializationModule {
public:
    using Color = quorvane::foundation::text::Color;

    class ColorSerializer {
    public:
        static void serialize(const Color& color, JsonWriter& writer);
    };

    class ColorDeserializer {
    public:
        /** The colour the scalar's text names, or none. */
        static std::optional<Color> deserialize(const JsonScalar& scalar);
    };
};

template <>
struct JsonValueCodec<quorvane::foundation::text::Color> {
    using Color = quorvane::foundation::text::Color;

    static void write(JsonWriter& writer, const Color& color, const JsonOptions&, EValueForm) {
        ColorSerializationModule::ColorSerializer::serialize(color, writer);
    }
    static std::optional<Color> fromScalarOrAbsent(const JsonScalar& scalar, JsonReadContext&, EValueForm) {
        return ColorSerializationModule::ColorDeserializer::deserialize(scalar);
    }
    static Color fromScalar(const JsonScalar& scalar, JsonReadContext& context, EValueForm form) {
        if (auto color = fromScalarOrAbsent(scalar, context, form)) {
            return *color;
        }
        context.fail("No colour is named '" + std::string(scalar.text) + "'");
    }
    // Only the opening token's text would be looked up, and it names no colour: refused.
    static void startContainer(JsonReadContext& context, bool isObject, EValueForm, JsonReadFrame*) {
        refuseJsonContainer<Color>(context, isObject);
    }
};

}  // namespace quorvane::json
