#pragma once

#include <string>
#include <utility>

#include "json/JsonCodec.hpp"

namespace quorvane::json {

/**
 * Reading of a value that is built from another one the codec already reads: the JSON
 * value is read as `From` under the shared rules, then `Convert::convert` makes the
 * result, which goes to the parent frame. Nothing is built before the whole value is read.
 */
template <class From, class Convert>
class JsonReadThenConvert {
public:
    /** At "{" or "[" where the value belongs. */
    static void start(JsonReadContext& context, bool isObject, EValueForm form, JsonReadFrame* parent) {
        auto& converting = context.push<ConvertingFrame>(context, parent);
        JsonValueCodec<From>::startContainer(context, isObject, form, &converting);
    }

private:
    /** Sits below the frame that reads the `From` value and converts what it delivers. */
    class ConvertingFrame final : public JsonReadFrame {
    public:
        ConvertingFrame(JsonReadContext& context, JsonReadFrame* parent) : context_(context), parent_(parent) {}
        void value(const JsonScalar&) override {}
        void start(bool) override {}
        void end() override {}
        void appendPath(std::string&) const override {}
        void acceptChild(void* read) override {
            context_.popAndDeliver(parent_, Convert::convert(std::move(*static_cast<From*>(read))));
        }

    private:
        JsonReadContext& context_;
        JsonReadFrame* parent_;
    };
};

}  // namespace quorvane::json
