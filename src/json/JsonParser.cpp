#include "json/JsonParser.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "foundation/text/UnicodeUtils.hpp"
#include "json/JsonProcessingException.hpp"
#include "json/JsonStringScan.hpp"
#include "json/RapidJson.hpp"
#include "json/RelaxedJsonTranslator.hpp"

namespace quorvane::json {

namespace {

using quorvane::foundation::text::UnicodeUtils;

constexpr unsigned STRICT_FLAGS =
    rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseNumbersAsStringsFlag;
constexpr unsigned RELAXED_FLAGS = STRICT_FLAGS | rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag;

/** A line and column in a text, both from 1, the column in characters. */
class TextPosition {
public:
    /** Moves over the text. */
    void advance(std::string_view text) {
        std::size_t lastBreak = text.rfind('\n');
        if (lastBreak != std::string_view::npos) {
            line_ += static_cast<std::size_t>(std::count(text.begin(), text.begin() + lastBreak + 1, '\n'));
            column_ = 1;
            text.remove_prefix(lastBreak + 1);
        }
        column_ += static_cast<std::size_t>(std::count_if(
            text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    }

    std::string describe() const { return "line " + std::to_string(line_) + ", column " + std::to_string(column_); }

private:
    std::size_t line_ = 1;
    std::size_t column_ = 1;
};

/** Line and column of an offset in the text. */
std::string describeTextPosition(std::string_view text, std::size_t offset) {
    TextPosition position;
    position.advance(text.substr(0, std::min(offset, text.size())));
    return position.describe();
}

/**
 * The line and column of input offsets in text that is read piece after piece: the
 * position where the current piece starts, and the piece, so that any offset in it can
 * be told. Pieces must be handed in in input order, each following the last.
 */
class PieceTracker {
public:
    /** The next piece of the input, which starts where the last one ended. */
    void next(std::string_view piece) {
        start_.advance(piece_);
        pieceOffset_ += piece_.size();
        piece_.assign(piece);
    }

    std::string describe(std::size_t offset) const {
        TextPosition position = start_;
        if (offset > pieceOffset_) {
            position.advance(std::string_view(piece_).substr(0, std::min(offset - pieceOffset_, piece_.size())));
        }
        return position.describe();
    }

private:
    TextPosition start_;
    std::size_t pieceOffset_ = 0;
    std::string piece_;
};

/**
 * The library's input stream over buffers handed in one after another (the whole text,
 * blocks of a source, or translated pieces of relaxed input); text need not end with a
 * NUL character. Tell() answers offsets in the original input.
 */
class ChunkedStream {
public:
    using Ch = char;
    using Anchor = RelaxedJsonTranslator::Anchor;

    virtual ~ChunkedStream() = default;

    Ch Peek() { return current_ != end_ || refill() ? *current_ : '\0'; }
    Ch Take() { return current_ != end_ || refill() ? *current_++ : '\0'; }
    std::size_t Tell() const {
        auto position = static_cast<std::size_t>(current_ - begin_);
        if (anchors_ == nullptr || anchors_->empty()) {
            return offset_ + position;
        }
        auto after = std::upper_bound(anchors_->begin(), anchors_->end(), position,
                                      [](std::size_t at, const Anchor& anchor) { return at < anchor.first; });
        if (after == anchors_->begin()) {
            return offset_ + position;
        }
        --after;
        return after->second + (position - after->first);
    }

    /** Line and column of an input offset in the buffer read last (or at its end), for a stream that tracks them. */
    virtual std::string describePosition(std::size_t offset) const { return "offset " + std::to_string(offset); }

    Ch* PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    std::size_t PutEnd(Ch*) { return 0; }

protected:
    friend struct ChunkedStreamScan;

    /** Makes the next buffer current; false at the end of the input. */
    virtual bool refill() { return false; }

    /** The buffer [begin, end), which starts at input offset `offset` (or is mapped by anchors). */
    void setBuffer(const char* begin, const char* end, std::size_t offset, const std::vector<Anchor>* anchors) {
        begin_ = begin;
        current_ = begin;
        end_ = end;
        offset_ = offset;
        anchors_ = anchors;
    }

private:
    const char* begin_ = nullptr;
    const char* current_ = nullptr;
    const char* end_ = nullptr;
    std::size_t offset_ = 0;
    const std::vector<Anchor>* anchors_ = nullptr;
};

/** Text held whole. */
class TextChunks : public ChunkedStream {
public:
    explicit TextChunks(std::string_view text) { setBuffer(text.data(), text.data() + text.size(), 0, nullptr); }
};

/** A source, pulled in blocks. */
class SourceChunks : public ChunkedStream {
public:
    static constexpr std::size_t CAPACITY = 1 << 16;

    explicit SourceChunks(JsonInputSource& source) : source_(source), buffer_(new char[CAPACITY]) {}

protected:
    bool refill() override {
        if (exhausted_) {
            return false;
        }
        consumed_ += length_;
        length_ = source_.read(buffer_.get(), CAPACITY);
        exhausted_ = length_ == 0;
        positions_.next(std::string_view(buffer_.get(), length_));
        setBuffer(buffer_.get(), buffer_.get() + length_, consumed_, nullptr);
        return !exhausted_;
    }

public:
    std::string describePosition(std::size_t offset) const override { return positions_.describe(offset); }

private:
    PieceTracker positions_;
    JsonInputSource& source_;
    std::unique_ptr<char[]> buffer_;
    std::size_t length_ = 0;
    std::size_t consumed_ = 0;
    bool exhausted_ = false;
};

/** Relaxed input (text or a source) translated into strict JSON piece by piece. */
class RelaxedChunks : public ChunkedStream {
public:
    static constexpr std::size_t PIECE = 1 << 16;

    explicit RelaxedChunks(std::string_view text) : text_(text), source_(nullptr) {}
    explicit RelaxedChunks(JsonInputSource& source) : source_(&source) {}

protected:
    bool refill() override {
        // Translated aside: at the end, the last piece and its anchors stay current, so that
        // the position of a failure there is still told.
        while (true) {
            pending_.clear();
            pendingAnchors_.clear();
            if (source_ == nullptr) {
                if (text_.empty()) {
                    return false;
                }
                bool isLast = text_.size() <= PIECE + RelaxedJsonTranslator::LOOKAHEAD;
                std::size_t size = isLast ? text_.size() : PIECE + RelaxedJsonTranslator::LOOKAHEAD;
                std::size_t used = translator_.translate(text_.data(), size, offset_, isLast, pending_, pendingAnchors_);
                text_.remove_prefix(used);
                offset_ += used;
            } else {
                if (sourceEnded_ && raw_.empty()) {
                    return false;
                }
                if (!sourceEnded_) {
                    std::size_t kept = raw_.size();
                    raw_.resize(kept + PIECE);
                    std::size_t read = source_->read(raw_.data() + kept, PIECE);
                    raw_.resize(kept + read);
                    sourceEnded_ = read == 0;
                }
                std::size_t used =
                    translator_.translate(raw_.data(), raw_.size(), offset_, sourceEnded_, pending_, pendingAnchors_);
                positions_.next(std::string_view(raw_).substr(0, used));
                raw_.erase(0, used);
                offset_ += used;
            }
            if (!pending_.empty()) {
                translated_.swap(pending_);
                anchors_.swap(pendingAnchors_);
                setBuffer(translated_.data(), translated_.data() + translated_.size(), 0, &anchors_);
                return true;
            }
        }
    }

public:
    std::string describePosition(std::size_t offset) const override { return positions_.describe(offset); }

private:
    PieceTracker positions_;
    std::string_view text_;
    JsonInputSource* source_;
    std::string raw_;
    bool sourceEnded_ = false;
    std::size_t offset_ = 0;
    RelaxedJsonTranslator translator_;
    std::string translated_;
    std::vector<Anchor> anchors_;
    std::string pending_;
    std::vector<Anchor> pendingAnchors_;
};

/** How much of a string's content, from the stream's position, needs no unescaping. */
struct ChunkedStreamScan {
    /** The length of the run up to the first quote, backslash or control character in the current buffer. */
    static std::size_t plainRun(const ChunkedStream& stream) {
        return static_cast<std::size_t>(JsonStringScan::nextSpecial<false>(stream.current_, stream.end_) -
                                        stream.current_);
    }
    static const char* position(const ChunkedStream& stream) { return stream.current_; }
    static void advance(ChunkedStream& stream, std::size_t count) { stream.current_ += count; }
};

class TextLocator : public JsonReadContext::Locator {
public:
    TextLocator(std::string_view text, const ChunkedStream& stream) : text_(text), stream_(stream) {}
    std::string describePosition() const override { return describeTextPosition(text_, stream_.Tell()); }

private:
    std::string_view text_;
    const ChunkedStream& stream_;
};

/** The position of a stream that tracks its lines and columns itself. */
class StreamLocator : public JsonReadContext::Locator {
public:
    explicit StreamLocator(const ChunkedStream& stream) : stream_(stream) {}
    std::string describePosition() const override { return stream_.describePosition(stream_.Tell()); }

private:
    const ChunkedStream& stream_;
};

bool isAscii(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof(word));
        if ((word & 0x8080808080808080ULL) != 0) {
            return false;
        }
    }
    for (; p != end; ++p) {
        if (static_cast<unsigned char>(*p) >= 0x80) {
            return false;
        }
    }
    return true;
}

/** Encoded surrogates (bytes ED A0..BF xx, what an unpaired low surrogate escape decodes to). */
bool hasEncodedSurrogate(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) == 0xED && static_cast<unsigned char>(text[i + 1]) >= 0xA0) {
            return true;
        }
    }
    return false;
}

/** The text, or a repaired copy: each encoded surrogate and each malformed sequence becomes U+FFFD. */
std::string_view validText(const char* data, std::size_t length, std::string& scratch) {
    std::string_view text(data, length);
    if (isAscii(text) || (!hasEncodedSurrogate(text) && UnicodeUtils::isValidUtf8(text))) {
        return text;
    }
    std::string repaired;
    repaired.reserve(length);
    for (std::size_t k = 0; k < length; ++k) {
        auto byte = static_cast<unsigned char>(data[k]);
        if (byte == 0xED && k + 2 < length && static_cast<unsigned char>(data[k + 1]) >= 0xA0 &&
            static_cast<unsigned char>(data[k + 1]) <= 0xBF && (static_cast<unsigned char>(data[k + 2]) & 0xC0) == 0x80) {
            repaired += "\xEF\xBF\xBD";
            k += 2;
        } else {
            repaired.push_back(static_cast<char>(byte));
        }
    }
    scratch = UnicodeUtils::sanitizeUtf8(repaired);
    return scratch;
}

/** Hands the library's events to the context's top frame, checking the read limits. */
class EventHandler {
public:
    explicit EventHandler(JsonReadContext& context) : context_(context) {}

    bool Null() { return scalar(JsonScalar{JsonScalar::EKind::NULL_VALUE, false, "null"}); }
    bool Bool(bool value) { return scalar(JsonScalar{JsonScalar::EKind::BOOLEAN, value, value ? "true" : "false"}); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        if (length > JsonOptions::MAX_NUMBER_LENGTH) {
            context_.fail("Number value length (" + std::to_string(length) + ") exceeds the maximum allowed (" +
                          std::to_string(JsonOptions::MAX_NUMBER_LENGTH) + ")");
        }
        return scalar(JsonScalar{JsonScalar::EKind::NUMBER, false, std::string_view(text, length)});
    }
    // Never called: every number arrives as RawNumber.
    bool Int(int) { return unexpectedNumber(); }
    bool Uint(unsigned) { return unexpectedNumber(); }
    bool Int64(std::int64_t) { return unexpectedNumber(); }
    bool Uint64(std::uint64_t) { return unexpectedNumber(); }
    bool Double(double) { return unexpectedNumber(); }

    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (length > JsonOptions::MAX_STRING_LENGTH) {
            context_.fail("String value length (" + std::to_string(length) + ") exceeds the maximum allowed (" +
                          std::to_string(JsonOptions::MAX_STRING_LENGTH) + ")");
        }
        return scalar(JsonScalar{JsonScalar::EKind::STRING, false, validText(text, length, scratch_)});
    }

    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (length > JsonOptions::MAX_NAME_LENGTH) {
            context_.fail("Name length (" + std::to_string(length) + ") exceeds the maximum allowed (" +
                          std::to_string(JsonOptions::MAX_NAME_LENGTH) + ")");
        }
        std::string_view name = validText(text, length, scratch_);
        return guarded([&] { context_.top().key(name); });
    }

    bool StartObject() { return startContainer(true); }
    bool StartArray() { return startContainer(false); }
    bool EndObject(rapidjson::SizeType) { return endContainer(); }
    bool EndArray(rapidjson::SizeType) { return endContainer(); }

private:
    bool scalar(const JsonScalar& value) {
        return guarded([&] { context_.top().value(value); });
    }

    bool startContainer(bool isObject) {
        if (++depth_ > JsonOptions::MAX_NESTING_DEPTH) {
            context_.fail("Document nesting depth (" + std::to_string(depth_) + ") exceeds the maximum allowed (" +
                          std::to_string(JsonOptions::MAX_NESTING_DEPTH) + ")");
        }
        return guarded([&] { context_.top().start(isObject); });
    }

    bool endContainer() {
        --depth_;
        return guarded([&] { context_.top().end(); });
    }

    bool unexpectedNumber() {
        throw quorvane::foundation::errors::IllegalStateException("Numbers must arrive as text");
    }

    /** Runs a frame's step; its ordinary failures become processing failures at this position. */
    template <class Step>
    bool guarded(Step step) {
        try {
            step();
        } catch (const JsonProcessingException&) {
            throw;
        } catch (const quorvane::foundation::errors::Exception& failure) {
            std::string message = failure.getMessage() ? *failure.getMessage() : std::string(failure.typeName());
            throw JsonProcessingException(message + " (at " + context_.describeLocation() + ")", failure);
        }
        return true;
    }

    JsonReadContext& context_;
    std::size_t depth_ = 0;
    std::string scratch_;
};

/** Clears the context's locator when a read ends. */
class LocatorScope {
public:
    LocatorScope(JsonReadContext& context, const JsonReadContext::Locator& locator) : context_(context) {
        context_.setLocator(&locator);
    }
    ~LocatorScope() { context_.setLocator(nullptr); }
    LocatorScope(const LocatorScope&) = delete;
    LocatorScope& operator=(const LocatorScope&) = delete;

private:
    JsonReadContext& context_;
};

/** Always over the base stream type: the library's scan step is specialised for exactly that type. */
template <unsigned Flags>
rapidjson::ParseResult run(ChunkedStream& stream, JsonReadContext& context, const JsonReadContext::Locator& locator) {
    LocatorScope scope(context, locator);
    EventHandler handler(context);
    rapidjson::Reader reader;
    return reader.Parse<Flags>(stream, handler);
}

bool isBridgeable(rapidjson::ParseErrorCode code) {
    // What the bridge translates shows up as one of these: a quote or letter where a
    // member name or value must start (at the root the library calls that "empty"), or
    // a lone surrogate escape.
    return code == rapidjson::kParseErrorObjectMissName || code == rapidjson::kParseErrorValueInvalid ||
           code == rapidjson::kParseErrorDocumentEmpty || code == rapidjson::kParseErrorStringUnicodeSurrogateInvalid;
}

[[noreturn]] void throwParseError(const rapidjson::ParseResult& result, bool inputLeft, const std::string& position) {
    std::string description = result.Code() == rapidjson::kParseErrorDocumentEmpty && inputLeft
                                  ? "Invalid value."
                                  : rapidjson::GetParseError_En(result.Code());
    throw JsonProcessingException(description + " (at " + position + ")");
}

}  // namespace

}  // namespace quorvane::json

/*
 * The library copies string content byte by byte unless its stream type has a scan step
 * of its own (it has one only for NUL-terminated buffers, which may read past their
 * end). This gives the parser's stream one: runs without quote, backslash or control
 * character are found 16 bytes at a time and copied whole, never reading past the end
 * of the current buffer.
 */
template <>
template <>
inline void rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator>::
    ScanCopyUnescapedString<quorvane::json::ChunkedStream,
                            rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>,
                                                     rapidjson::CrtAllocator>::StackStream<char>>(
        quorvane::json::ChunkedStream& is, StackStream<char>& os) {
    using Scan = quorvane::json::ChunkedStreamScan;
    std::size_t length = Scan::plainRun(is);
    if (length > 0) {
        std::memcpy(os.Push(static_cast<rapidjson::SizeType>(length)), Scan::position(is), length);
        Scan::advance(is, length);
    }
}

namespace quorvane::json {

void JsonParser::parse(std::string_view text, JsonReadContext& context) {
    auto inputLeftAt = [&](std::size_t offset) {
        for (std::size_t i = offset; i < text.size(); ++i) {
            char c = text[i];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
                return true;
            }
        }
        return false;
    };
    std::size_t bottom = context.frameCount();
    rapidjson::ParseResult result;
    {
        TextChunks stream(text);
        TextLocator locator(text, stream);
        result = run<STRICT_FLAGS>(stream, context, locator);
    }
    if (!result && context.options().relaxedSyntax) {
        // Strict syntax is read fastest; what it refuses is read again with comments and
        // trailing commas allowed, from the first byte.
        context.popTo(bottom);
        context.top().restart();
        TextChunks stream(text);
        TextLocator locator(text, stream);
        result = run<RELAXED_FLAGS>(stream, context, locator);
    }
    if (!result && context.options().relaxedSyntax && isBridgeable(result.Code())) {
        context.popTo(bottom);
        context.top().restart();
        RelaxedChunks bridged(text);
        TextLocator locator(text, bridged);
        result = run<RELAXED_FLAGS>(bridged, context, locator);
    }
    if (!result) {
        throwParseError(result, inputLeftAt(result.Offset()), describeTextPosition(text, result.Offset()));
    }
}

void JsonParser::parse(JsonInputSource& source, JsonReadContext& context) {
    // Under relaxed syntax a source that can start over is read directly first, as text
    // is: only a document that needs the bridge pays for it.
    bool direct = !context.options().relaxedSyntax || source.rewindable();
    std::size_t bottom = context.frameCount();
    auto readWith = [&](ChunkedStream& stream) {
        StreamLocator locator(stream);
        rapidjson::ParseResult result = context.options().relaxedSyntax ? run<RELAXED_FLAGS>(stream, context, locator)
                                                                        : run<STRICT_FLAGS>(stream, context, locator);
        if (!result && !(direct && context.options().relaxedSyntax && isBridgeable(result.Code()))) {
            throwParseError(result, stream.Peek() != '\0', stream.describePosition(result.Offset()));
        }
        return static_cast<bool>(result);
    };
    if (direct) {
        SourceChunks stream(source);
        if (readWith(stream)) {
            return;
        }
        context.popTo(bottom);
        context.top().restart();
        source.rewind();
        direct = false;
    }
    RelaxedChunks bridged(source);
    readWith(bridged);
}

}  // namespace quorvane::json
