#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/io/OutputStream.hpp"
#include "json/CollectionMapSerializationModule.hpp"
#include "json/ColorSerializationModule.hpp"
#include "json/JsonCodec.hpp"
#include "json/JsonInputSource.hpp"
#include "json/JsonOptions.hpp"
#include "json/JsonParser.hpp"
#include "json/JsonWriter.hpp"
#include "json/UnmodifiableCollectionsModule.hpp"

namespace quorvane::json {

/**
 * The codec under one option set: JsonUtils::getObjectMapper() is the shared
 * conventions; the report writer and the metadata reader make theirs from
 * JsonOptions::reportWriter() and JsonOptions::strictReader(). Reading takes the first
 * JSON value of the input in one streaming pass (anything after it is not read); the
 * JSON literal null reads as no value. Failures are JsonProcessingExceptions (the input
 * or a value did not fit), the input source's own failures, and Errors (a malformed
 * range text is an AssertionError), which pass unchanged.
 */
class JsonMapper {
public:
    explicit constexpr JsonMapper(JsonOptions options) : options_(options) {}

    const JsonOptions& getOptions() const { return options_; }

    template <class T>
    std::optional<T> readValue(std::string_view text) const {
        JsonReadContext context(options_);
        auto& root = context.push<JsonRootFrame<T>>(context);
        JsonParser::parse(text, context);
        return root.take();
    }

    template <class T>
    std::optional<T> readValue(JsonInputSource& source) const {
        JsonReadContext context(options_);
        auto& root = context.push<JsonRootFrame<T>>(context);
        JsonParser::parse(source, context);
        return root.take();
    }

    /** Writes the value as compact JSON into the sink (nothing else: no final line break). */
    template <class T>
    void writeValue(quorvane::foundation::io::OutputStream& sink, const T& value) const {
        JsonWriter writer(sink);
        writeJsonValue(writer, value, options_, EValueForm::DEFAULT);
        writer.finish();
    }

    template <class T>
    std::string writeValueAsString(const T& value) const {
        JsonWriter writer;
        writeJsonValue(writer, value, options_, EValueForm::DEFAULT);
        return writer.takeText();
    }

private:
    JsonOptions options_;
};

}  // namespace quorvane::json
