#include "json/JsonWriter.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "foundation/text/UnicodeUtils.hpp"
#include "json/JsonProcessingException.hpp"
#include "json/JsonStringScan.hpp"
#include "json/RapidJson.hpp"

namespace quorvane::json {

namespace {

using quorvane::foundation::text::UnicodeUtils;

/** Asks for huge pages for a large fresh allocation, so filling it costs a fault per 2 MiB rather than per 4 KiB. */
void adviseHugePages(char* data, std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t HUGE_PAGE = std::uintptr_t{1} << 21;
    auto start = (reinterpret_cast<std::uintptr_t>(data) + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    auto stop = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(HUGE_PAGE - 1);
    if (stop > start) {
        madvise(reinterpret_cast<void*>(start), stop - start, MADV_HUGEPAGE);
    }
#else
    (void)data;
    (void)size;
#endif
}

/**
 * RapidJSON's output stream concept over a window of memory. With a sink the window is a
 * fixed buffer that drains into it. Without one the text is collected in memory: a head
 * string that grows in place up to a block's size (a small record costs one allocation and
 * is handed over without a copy), then blocks that double in size, joined once at the end,
 * so a large document is copied once rather than on every growth, and its memory is asked
 * for in huge pages.
 */
class OutputWindow {
public:
    using Ch = char;
    static constexpr std::size_t SINK_BUFFER = 1 << 16;
    static constexpr std::size_t FIRST_SIZE = 256;
    static constexpr std::size_t BLOCK = 1 << 20;

    explicit OutputWindow(quorvane::foundation::io::OutputStream& sink)
        : sink_(&sink), buffer_(std::make_unique_for_overwrite<char[]>(SINK_BUFFER)) {
        begin_ = current_ = buffer_.get();
        end_ = begin_ + SINK_BUFFER;
    }

    OutputWindow() = default;

    void Put(char c) {
        if (current_ == end_) {
            makeRoom(1);
        }
        *current_++ = c;
    }

    void putBulk(const char* data, std::size_t size) {
        if (size > static_cast<std::size_t>(end_ - current_)) {
            if (sink_ != nullptr && size >= SINK_BUFFER) {
                drain();
                sink_->write(std::string_view(data, size));
                return;
            }
            makeRoom(size);
        }
        if (size != 0) {
            std::memcpy(current_, data, size);
            current_ += size;
        }
    }

    /** Called by the library when the root value is complete. */
    void Flush() {
        if (sink_ != nullptr) {
            drain();
        }
    }

    bool collects() const { return sink_ == nullptr; }

    /** The collected text; the window starts empty again. */
    std::string take() {
        if (blocks_.empty()) {
            head_.resize(static_cast<std::size_t>(current_ - begin_));
        } else {
            blocks_.back().used = static_cast<std::size_t>(current_ - begin_);
            std::size_t total = headUsed_;
            for (const Block& block : blocks_) {
                total += block.used;
            }
            head_.resize(headUsed_);
            head_.reserve(total);
            adviseHugePages(head_.data(), total);
            for (const Block& block : blocks_) {
                head_.append(block.bytes.get(), block.used);
            }
            blocks_.clear();
        }
        begin_ = current_ = end_ = nullptr;
        headUsed_ = 0;
        return std::exchange(head_, {});
    }

private:
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t used = 0;
    };

    void drain() {
        if (current_ != begin_) {
            std::size_t count = static_cast<std::size_t>(current_ - begin_);
            current_ = begin_;
            sink_->write(std::string_view(begin_, count));
        }
    }

    /** Makes the window hold at least size more bytes. */
    void makeRoom(std::size_t size) {
        if (sink_ != nullptr) {
            drain();
            return;
        }
        std::size_t used = static_cast<std::size_t>(current_ - begin_);
        if (blocks_.empty()) {
            if (head_.size() < BLOCK) {
                std::size_t grown = std::max({head_.size() * 2, FIRST_SIZE, used + size});
                head_.resize(grown);
                begin_ = head_.data();
                current_ = begin_ + used;
                end_ = begin_ + grown;
                return;
            }
            headUsed_ = used;
        } else {
            blocks_.back().used = used;
        }
        // Each block as large as everything before it: few blocks, and large ones take huge pages.
        std::size_t capacity = std::max(blocks_.empty() ? BLOCK : blocks_.back().used * 2, size);
        blocks_.push_back(Block{std::make_unique_for_overwrite<char[]>(capacity)});
        adviseHugePages(blocks_.back().bytes.get(), capacity);
        begin_ = current_ = blocks_.back().bytes.get();
        end_ = begin_ + capacity;
    }

    char* begin_ = nullptr;
    char* current_ = nullptr;
    char* end_ = nullptr;
    quorvane::foundation::io::OutputStream* sink_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    std::string head_;
    std::size_t headUsed_ = 0;
    std::vector<Block> blocks_;
};

/** The library's writer (structure, numbers) with strings written in bulk rather than byte by byte. */
class BulkWriter : public rapidjson::Writer<OutputWindow> {
public:
    using rapidjson::Writer<OutputWindow>::Writer;

    /**
     * A string token (a member name or a value), escaped; text that is not valid UTF-8 is
     * written repaired. Runs that need no escaping are copied whole.
     */
    bool escapedString(std::string_view text) {
        Prefix(rapidjson::kStringType);
        os_->Put('"');
        const char* end = text.data() + text.size();
        const char* stop = escapeRun<true>(text.data(), end);
        if (stop != end) {
            // Multi-byte text from here on: validated (or repaired) once, then escaped alone.
            std::string_view rest(stop, static_cast<std::size_t>(end - stop));
            if (!UnicodeUtils::isValidUtf8(rest)) {
                scratch_ = UnicodeUtils::sanitizeUtf8(rest);
                rest = scratch_;
            }
            escapeRun<false>(rest.data(), rest.data() + rest.size());
        }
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

    /** Array elements written elsewhere, copied whole; refused outside an array. */
    bool rawElements(std::string_view json) {
        if (level_stack_.Empty() || !level_stack_.template Top<Level>()->inArray) {
            return false;
        }
        if (json.empty()) {
            return true;
        }
        Prefix(rapidjson::kArrayType);
        os_->putBulk(json.data(), json.size());
        return EndValue(true);
    }

private:
    /** Writes the text escaped up to its end or (with STOP_AT_NON_ASCII) its first non-ASCII byte. */
    template <bool STOP_AT_NON_ASCII>
    const char* escapeRun(const char* p, const char* end) {
        static constexpr char HEX[] = "0123456789ABCDEF";
        while (true) {
            const char* special = JsonStringScan::nextSpecial<STOP_AT_NON_ASCII>(p, end);
            os_->putBulk(p, static_cast<std::size_t>(special - p));
            if (special == end) {
                return end;
            }
            auto c = static_cast<unsigned char>(*special);
            if (STOP_AT_NON_ASCII && c >= 0x80) {
                return special;
            }
            p = special + 1;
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
                    os_->Put(HEX[c >> 4]);
                    os_->Put(HEX[c & 0xF]);
                    break;
            }
        }
    }

    std::string scratch_;
};

}  // namespace

struct JsonWriter::Impl {
    explicit Impl(quorvane::foundation::io::OutputStream& sink) : stream(sink), writer(stream, &stackAllocator) {}
    Impl() : writer(stream, &stackAllocator) {}

    void check(bool written, const char* what) {
        if (!written) {
            throw quorvane::foundation::errors::IllegalStateException(std::string("Could not write JSON ") + what);
        }
    }

    // Handed to the writer so that its nesting stack needs no allocator object of its own.
    rapidjson::CrtAllocator stackAllocator;
    OutputWindow stream;
    BulkWriter writer;
};

JsonWriter::JsonWriter(quorvane::foundation::io::OutputStream& sink) : impl_(std::make_unique<Impl>(sink)) {}

JsonWriter::JsonWriter() : impl_(std::make_unique<Impl>()) {}

JsonWriter::~JsonWriter() = default;

void JsonWriter::startObject() { impl_->check(impl_->writer.StartObject(), "object"); }

void JsonWriter::endObject() { impl_->check(impl_->writer.EndObject(), "object end"); }

void JsonWriter::startArray() { impl_->check(impl_->writer.StartArray(), "array"); }

void JsonWriter::endArray() { impl_->check(impl_->writer.EndArray(), "array end"); }

void JsonWriter::key(std::string_view name) { impl_->check(impl_->writer.escapedString(name), "member name"); }

void JsonWriter::unescapedKey(std::string_view name) {
    impl_->check(impl_->writer.plainString(name), "member name");
}

void JsonWriter::string(std::string_view text) { impl_->check(impl_->writer.escapedString(text), "string"); }

void JsonWriter::unescapedString(std::string_view text) { impl_->check(impl_->writer.plainString(text), "string"); }

void JsonWriter::elements(std::string_view json) {
    impl_->check(impl_->writer.rawElements(json), "array elements outside an array");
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

std::string JsonWriter::takeText() {
    if (!impl_->stream.collects()) {
        throw quorvane::foundation::errors::IllegalStateException("This JSON writer streams into a sink; it collects no text");
    }
    std::string text = impl_->stream.take();
    impl_->writer.Reset(impl_->stream);
    return text;
}

}  // namespace quorvane::json
