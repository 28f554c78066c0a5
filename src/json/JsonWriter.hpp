#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/io/OutputStream.hpp"

namespace quorvane::json {

/**
 * Compact JSON output, streamed to an output stream through a buffer or collected in
 * memory: no blanks or line breaks, strings escaped as the JSON standard requires
 * (control characters, quote, backslash), text that is not valid UTF-8 repaired to U+FFFD, integers exact,
 * integral doubles written with ".0". Structure errors (a member name outside an
 * object) are IllegalStateExceptions; a value JSON cannot hold (NaN, infinity) is a
 * JsonProcessingException. Call finish() once after the last value; nothing reaches
 * the sink before that unless the buffer fills. A writer made without a sink collects the
 * text in memory; takeText() hands it over.
 */
class JsonWriter {
public:
    explicit JsonWriter(quorvane::foundation::io::OutputStream& sink);
    /** Collects the text in memory instead of streaming it. */
    JsonWriter();
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void startObject();
    void endObject();
    void startArray();
    void endArray();
    void key(std::string_view name);
    /** A member name that needs no escaping: printable ASCII without quote or backslash. */
    void unescapedKey(std::string_view name);
    void string(std::string_view text);
    /** A string whose text needs no escaping and is valid UTF-8 (digits, ranges). */
    void unescapedString(std::string_view text);
    /**
     * Elements of the array being written that are JSON already: what another writer put
     * between the brackets of an array (values separated by commas), copied as it is.
     * Nothing for empty text; outside an array an IllegalStateException.
     */
    void elements(std::string_view json);
    void null();
    void boolean(bool value);
    void integer(std::int64_t value);
    void unsignedInteger(std::uint64_t value);
    void number(double value);

    /** Hands everything buffered to the sink. */
    void finish();

    /** The text collected so far (a writer made without a sink only); collecting starts afresh. */
    std::string takeText();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace quorvane::json
