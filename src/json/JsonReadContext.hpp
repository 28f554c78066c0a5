#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/JsonOptions.hpp"

namespace quorvane::json {

/** A JSON value that is not an object or an array. */
struct JsonScalar {
    enum class EKind { NULL_VALUE, BOOLEAN, NUMBER, STRING };

    EKind kind = EKind::NULL_VALUE;
    bool boolean = false;
    /** A string's content (valid UTF-8) or a number's literal text; "true"/"false" for booleans. */
    std::string_view text;

    bool isNull() const { return kind == EKind::NULL_VALUE; }
    /** "null", "boolean", "number" or "string", for messages. */
    std::string_view kindName() const;
};

class JsonReadContext;

/**
 * One level of the value being read. Reading is event driven (one streaming pass over
 * the input): the parser hands every event to the frame on top of the context's stack.
 * A frame that meets the start of a nested object or array pushes the frame that reads
 * it; that frame, at its own end, pops itself and hands the finished value to its
 * parent through acceptChild (a pointer to the value; its type is the one the parent
 * asked for when it pushed the child).
 */
class JsonReadFrame {
public:
    virtual ~JsonReadFrame() = default;

    /** A scalar where a value belongs (a member value or an array element). */
    virtual void value(const JsonScalar& scalar) = 0;
    /** "{" (isObject) or "[" where a value belongs. */
    virtual void start(bool isObject) = 0;
    /** A member name; only object frames receive it. */
    virtual void key(std::string_view name);
    /** The frame's own closing "}" or "]". */
    virtual void end() = 0;
    /** The finished value of the child frame this frame pushed. */
    virtual void acceptChild(void* value);
    /** Appends this level's part of the path to the current value (".name", "[3]"). */
    virtual void appendPath(std::string& path) const = 0;
    /** Forgets everything read so far (the bottom frame, when a read starts over). */
    virtual void restart() {}
};

/**
 * The state of one read: option set, the stack of frames (kept in a block arena, so
 * pushing a frame allocates nothing in the steady state) and the position for messages.
 */
class JsonReadContext {
public:
    /** Tells where in the input the parser stands, for messages. */
    class Locator {
    public:
        virtual ~Locator() = default;
        virtual std::string describePosition() const = 0;
    };

    explicit JsonReadContext(const JsonOptions& options) : options_(options) {}
    ~JsonReadContext();
    JsonReadContext(const JsonReadContext&) = delete;
    JsonReadContext& operator=(const JsonReadContext&) = delete;

    const JsonOptions& options() const { return options_; }

    template <class Frame, class... Args>
    Frame& push(Args&&... args) {
        static_assert(alignof(Frame) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "frames live in blocks from operator new");
        void* memory = allocate(sizeof(Frame), alignof(Frame));
        Frame* frame;
        try {
            frame = new (memory) Frame(std::forward<Args>(args)...);
        } catch (...) {
            release();
            throw;
        }
        frames_.push_back(frame);
        return *frame;
    }

    /** Destroys the top frame. */
    void pop();
    /**
     * Ends the top frame: destroys it and hands its finished value to its parent. The
     * value is taken first, so it may live in the frame being destroyed.
     */
    template <class T>
    void popAndDeliver(JsonReadFrame* parent, T value) {
        pop();
        parent->acceptChild(&value);
    }
    JsonReadFrame& top() { return *frames_.back(); }
    std::size_t frameCount() const { return frames_.size(); }
    /** Destroys every frame above the first `count` ones. */
    void popTo(std::size_t count);

    void setLocator(const Locator* locator) { locator_ = locator; }

    /** The path to the current value, "$" for the root ("$.coverage[3].filePath"). */
    std::string path() const;
    /** Where the parser stands and the path, for messages. */
    std::string describeLocation() const;
    /** Throws a JsonProcessingException with the message and the location. */
    [[noreturn]] void fail(const std::string& message) const;

    /** Pushes a frame that skips the value just started (unknown members). */
    void skipValue();

private:
    struct Block {
        std::unique_ptr<std::byte[]> memory;
        std::size_t size;
    };
    struct Mark {
        std::size_t block;
        std::size_t used;
    };

    void* allocate(std::size_t size, std::size_t alignment);
    void release();

    JsonOptions options_;
    std::vector<JsonReadFrame*> frames_;
    std::vector<Mark> marks_;
    std::vector<Block> blocks_;
    std::size_t currentBlock_ = 0;
    std::size_t used_ = 0;
    const Locator* locator_ = nullptr;
};

}  // namespace quorvane::json
