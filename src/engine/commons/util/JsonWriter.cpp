#include "engine/commons/util/JsonWriter.hpp"

#include <cmath>
#include <string>

#include "engine/commons/util/JsonProcessingException.hpp"
#include "engine/commons/util/RapidJson.hpp"
#include "lib/commons/string/UnicodeUtils.hpp"

namespace halvenot::engine::commons::util {

namespace {

using lib::commons::string::UnicodeUtils;

/** RapidJSON's output stream concept over a fixed buffer that drains into the sink. */
class BufferedSinkStream {
public:
    using Ch = char;
    static constexpr std::size_t CAPACITY = 1 << 16;

    explicit BufferedSinkStream(lib::commons::io::OutputStream& sink) : sink_(sink), buffer_(new char[CAPACITY]) {}

    void Put(char c) {
        if (used_ == CAPACITY) {
            Flush();
        }
        buffer_[used_++] = c;
    }

    void Flush() {
        if (used_ > 0) {
            std::size_t count = used_;
            used_ = 0;
            sink_.write(std::string_view(buffer_.get(), count));
        }
    }

private:
    lib::commons::io::OutputStream& sink_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

bool isAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

struct JsonWriter::Impl {
    explicit Impl(lib::commons::io::OutputStream& sink) : stream(sink), writer(stream) {}

    void check(bool written, const char* what) {
        if (!written) {
            throw lib::commons::error::IllegalStateException(std::string("Could not write JSON ") + what);
        }
    }

    BufferedSinkStream stream;
    rapidjson::Writer<BufferedSinkStream> writer;
    std::string scratch;
};

JsonWriter::JsonWriter(lib::commons::io::OutputStream& sink) : impl_(std::make_unique<Impl>(sink)) {}

JsonWriter::~JsonWriter() = default;

void JsonWriter::startObject() { impl_->check(impl_->writer.StartObject(), "object"); }

void JsonWriter::endObject() { impl_->check(impl_->writer.EndObject(), "object end"); }

void JsonWriter::startArray() { impl_->check(impl_->writer.StartArray(), "array"); }

void JsonWriter::endArray() { impl_->check(impl_->writer.EndArray(), "array end"); }

void JsonWriter::key(std::string_view name) {
    if (!isAscii(name) && !UnicodeUtils::isValidUtf8(name)) {
        impl_->scratch = UnicodeUtils::sanitizeUtf8(name);
        name = impl_->scratch;
    }
    impl_->check(impl_->writer.Key(name.data(), static_cast<rapidjson::SizeType>(name.size())), "member name");
}

void JsonWriter::string(std::string_view text) {
    if (!isAscii(text) && !UnicodeUtils::isValidUtf8(text)) {
        impl_->scratch = UnicodeUtils::sanitizeUtf8(text);
        text = impl_->scratch;
    }
    impl_->check(impl_->writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size())), "string");
}

void JsonWriter::unescapedString(std::string_view text) {
    std::string& quoted = impl_->scratch;
    quoted.clear();
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    quoted.append(text);
    quoted.push_back('"');
    impl_->check(impl_->writer.RawValue(quoted.data(), quoted.size(), rapidjson::kStringType), "string");
}

void JsonWriter::null() { impl_->check(impl_->writer.Null(), "null"); }

void JsonWriter::boolean(bool value) { impl_->check(impl_->writer.Bool(value), "boolean"); }

void JsonWriter::integer(std::int64_t value) { impl_->check(impl_->writer.Int64(value), "integer"); }

void JsonWriter::unsignedInteger(std::uint64_t value) { impl_->check(impl_->writer.Uint64(value), "integer"); }

void JsonWriter::number(double value) {
    if (!std::isfinite(value)) {
        throw JsonProcessingException("The number " + std::to_string(value) + " cannot be written as JSON");
    }
    impl_->check(impl_->writer.Double(value), "number");
}

void JsonWriter::finish() { impl_->stream.Flush(); }

}  // namespace halvenot::engine::commons::util
