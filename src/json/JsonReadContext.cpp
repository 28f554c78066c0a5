#include "json/JsonReadContext.hpp"

#include <algorithm>

#include "json/JsonProcessingException.hpp"

namespace quorvane::json {

namespace {

constexpr std::size_t BLOCK_SIZE = 1 << 14;

/** Skips one value of any depth without building anything. */
class SkipFrame : public JsonReadFrame {
public:
    explicit SkipFrame(JsonReadContext& context) : context_(context) {}

    void value(const JsonScalar&) override {}
    void start(bool) override { ++depth_; }
    void key(std::string_view) override {}
    void end() override {
        if (depth_ == 0) {
            context_.pop();
        } else {
            --depth_;
        }
    }
    void appendPath(std::string&) const override {}

private:
    JsonReadContext& context_;
    std::size_t depth_ = 0;
};

}  // namespace

std::string_view JsonScalar::kindName() const {
    switch (kind) {
        case EKind::NULL_VALUE:
            return "null";
        case EKind::BOOLEAN:
            return "boolean";
        case EKind::NUMBER:
            return "number";
        case EKind::STRING:
            return "string";
    }
    return "value";
}

void JsonReadFrame::key(std::string_view) {}

void JsonReadFrame::acceptChild(void*) {}

JsonReadContext::~JsonReadContext() { popTo(0); }

void* JsonReadContext::allocate(std::size_t size, std::size_t alignment) {
    if (blocks_.empty()) {
        blocks_.push_back(Block{std::make_unique<std::byte[]>(std::max(BLOCK_SIZE, size + alignment)),
                                std::max(BLOCK_SIZE, size + alignment)});
    }
    std::size_t start = (used_ + alignment - 1) / alignment * alignment;
    if (start + size > blocks_[currentBlock_].size) {
        ++currentBlock_;
        if (currentBlock_ == blocks_.size() || blocks_[currentBlock_].size < size + alignment) {
            std::size_t blockSize = std::max(BLOCK_SIZE, size + alignment);
            blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(currentBlock_),
                           Block{std::make_unique<std::byte[]>(blockSize), blockSize});
        }
        start = 0;
    }
    marks_.push_back(Mark{currentBlock_, used_});
    // Block memory comes from new[] and is aligned for every fundamental type.
    used_ = start + size;
    return blocks_[currentBlock_].memory.get() + start;
}

void JsonReadContext::release() {
    Mark mark = marks_.back();
    marks_.pop_back();
    currentBlock_ = mark.block;
    used_ = mark.used;
}

void JsonReadContext::pop() {
    JsonReadFrame* frame = frames_.back();
    frames_.pop_back();
    frame->~JsonReadFrame();
    release();
}

void JsonReadContext::popTo(std::size_t count) {
    while (frames_.size() > count) {
        pop();
    }
}

std::string JsonReadContext::path() const {
    std::string text = "$";
    for (const JsonReadFrame* frame : frames_) {
        frame->appendPath(text);
    }
    return text;
}

std::string JsonReadContext::describeLocation() const {
    std::string text;
    if (locator_ != nullptr) {
        text = locator_->describePosition() + ", ";
    }
    return text + "path " + path();
}

void JsonReadContext::fail(const std::string& message) const {
    throw JsonProcessingException(message + " (at " + describeLocation() + ")");
}

void JsonReadContext::skipValue() { push<SkipFrame>(*this); }

}  // namespace quorvane::json
