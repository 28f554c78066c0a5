/*
 * Turns a sequence of structure, name and value calls into JSON bytes. A JsonWriter call goes
 * through Impl to BulkWriter, which leaves separators, nesting and numbers to RapidJSON but copies
 * strings in runs into BufferedSinkStream. That stream gathers the bytes and hands them to the
 * sink when the next piece does not fit or a flush is asked for. Names and ordinary strings pass
 * through valid() first, while unescapedString() skips both repair and escaping. The sink is held
 * by reference, so it must outlive the writer.
 */
#include "engine/commons/util/JsonWriter.hpp"

#include <cmath>
#include <cstring>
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

    /** Appends many bytes at once; a piece larger than the buffer goes to the sink directly. */
    void putBulk(const char* data, std::size_t size) {
        // used_ stays at or below CAPACITY, so the subtraction cannot wrap. With 65530 bytes used,
        // a piece of 6 still fits and one of 7 flushes first. Flushing before a direct write keeps
        // the bytes in order.
        if (size > CAPACITY - used_) {
            Flush();
            if (size >= CAPACITY) {
                sink_.write(std::string_view(data, size));
                return;
            }
        }
        std::memcpy(buffer_.get() + used_, data, size);
        used_ += size;
    }

    void Flush() {
        if (used_ > 0) {
            std::size_t count = used_;
            // Reset before the write, so that if the sink throws, the same bytes are not sent
            // again by a later flush.
            used_ = 0;
            sink_.write(std::string_view(buffer_.get(), count));
        }
    }

private:
    lib::commons::io::OutputStream& sink_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

/** The library's writer (structure, numbers) with strings written in bulk rather than byte by byte. */
class BulkWriter : public rapidjson::Writer<BufferedSinkStream> {
public:
    using rapidjson::Writer<BufferedSinkStream>::Writer;

    /** A string token (a member name or a value); runs that need no escaping are copied whole. */
    bool escapedString(std::string_view text) {
        static constexpr char HEX[] = "0123456789ABCDEF";
        // RapidJSON's Prefix writes the comma or colon that the position calls for and counts the
        // token, so it has to run before the opening quote.
        Prefix(rapidjson::kStringType);
        os_->Put('"');
        const char* run = text.data();
        const char* end = text.data() + text.size();
        for (const char* p = run; p != end; ++p) {
            // The cast keeps bytes from 0x80 up out of the control range where char is signed;
            // UTF-8 sequences therefore stay inside a run.
            auto c = static_cast<unsigned char>(*p);
            if (c >= 0x20 && c != '"' && c != '\\') {
                continue;
            }
            // Writes the pending clean run, then restarts it after the escaped byte. For a"b this
            // puts a, then the escaped quote, and leaves b to the copy after the loop.
            os_->putBulk(run, static_cast<std::size_t>(p - run));
            run = p + 1;
            os_->Put('\\');
            switch (c) {
                case '"':
                case '\\':
                    os_->Put(static_cast<char>(c));
                    break;
                case '\b':
                    os_->Put('b');
                    break;
                case '\t':
                    os_->Put('t');
                    break;
                case '\n':
                    os_->Put('n');
                    break;
                case '\f':
                    os_->Put('f');
                    break;
                case '\r':
                    os_->Put('r');
                    break;
                default:
                    os_->putBulk("u00", 3);
                    // Only bytes below 0x20 get here, so two digits after "u00" are enough: 0x1F
                    // ends in 1 and F.
                    os_->Put(HEX[c >> 4]);
                    os_->Put(HEX[c & 0xF]);
                    break;
            }
        }
        os_->putBulk(run, static_cast<std::size_t>(end - run));
        os_->Put('"');
        return EndValue(true);
    }

    /** A string whose text needs no escaping. */
    bool plainString(std::string_view text) {
        Prefix(rapidjson::kStringType);
        os_->Put('"');
        os_->putBulk(text.data(), text.size());
        os_->Put('"');
        return EndValue(true);
    }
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

    /** The text, or a repaired copy when it is not valid UTF-8. */
    std::string_view valid(std::string_view text) {
        // The ASCII scan comes first because pure ASCII is already valid UTF-8 and needs no
        // further check.
        if (isAscii(text) || UnicodeUtils::isValidUtf8(text)) {
            return text;
        }
        // The returned view points into scratch and holds only until the next repair, so it must
        // be written out before valid() is called again.
        scratch = UnicodeUtils::sanitizeUtf8(text);
        return scratch;
    }

    // Declared before writer, which keeps a pointer to it.
    BufferedSinkStream stream;
    BulkWriter writer;
    std::string scratch;
};

JsonWriter::JsonWriter(lib::commons::io::OutputStream& sink) : impl_(std::make_unique<Impl>(sink)) {}

// Defined here because the unique_ptr needs the complete Impl. Destruction does not flush, so
// bytes still buffered are dropped.
JsonWriter::~JsonWriter() = default;

void JsonWriter::startObject() { impl_->check(impl_->writer.StartObject(), "object"); }

void JsonWriter::endObject() { impl_->check(impl_->writer.EndObject(), "object end"); }

void JsonWriter::startArray() { impl_->check(impl_->writer.StartArray(), "array"); }

void JsonWriter::endArray() { impl_->check(impl_->writer.EndArray(), "array end"); }

void JsonWriter::key(std::string_view name) { impl_->check(impl_->writer.escapedString(impl_->valid(name)), "member name"); }

void JsonWriter::string(std::string_view text) { impl_->check(impl_->writer.escapedString(impl_->valid(text)), "string"); }

void JsonWriter::unescapedString(std::string_view text) { impl_->check(impl_->writer.plainString(text), "string"); }

void JsonWriter::null() { impl_->check(impl_->writer.Null(), "null"); }

void JsonWriter::boolean(bool value) { impl_->check(impl_->writer.Bool(value), "boolean"); }

void JsonWriter::integer(std::int64_t value) { impl_->check(impl_->writer.Int64(value), "integer"); }

void JsonWriter::unsignedInteger(std::uint64_t value) { impl_->check(impl_->writer.Uint64(value), "integer"); }

void JsonWriter::number(double value) {
    // Tested up front because RapidJSON's Double would merely return false for NaN or infinity,
    // and check() would turn that into an IllegalStateException.
    if (!std::isfinite(value)) {
        throw JsonProcessingException("The number " + std::to_string(value) + " cannot be written as JSON");
    }
    impl_->check(impl_->writer.Double(value), "number");
}

void JsonWriter::finish() { impl_->stream.Flush(); }

}  // namespace halvenot::engine::commons::util
