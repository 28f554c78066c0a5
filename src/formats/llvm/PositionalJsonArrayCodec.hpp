#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "foundation/errors/Exceptions.hpp"
#include "json/JsonCodec.hpp"

namespace quorvane::formats::llvm {

/**
 * Reads a JSON array of records that are written as arrays of scalars (a record's values by
 * position) and folds them, one by one as the parser meets them, into a summary value:
 * the records themselves are never collected. `Summary` names the parts:
 *
 * - `Summary::Element`: the record read from one inner array, with
 *   `static constexpr std::size_t MIN_VALUES, MAX_VALUES` (how many values it may have),
 *   `static constexpr std::string_view NAME` (for messages) and
 *   `void setValue(std::size_t position, const JsonScalar&, JsonReadContext&)`;
 * - `Summary::Builder`: `void add(const Element&)` and `Summary build()`.
 *
 * Null, where a record or one of its values belongs, is refused; so are nested containers,
 * objects and arrays of the wrong length. A record the builder refuses (it throws an
 * ordinary exception, for example for a negative line) fails the read at its place.
 * The JSON literal null in place of the whole array reads as an empty summary.
 */
template <class Summary>
class PositionalJsonArrayCodec {
    using JsonReadContext = quorvane::json::JsonReadContext;
    using JsonReadFrame = quorvane::json::JsonReadFrame;
    using JsonScalar = quorvane::json::JsonScalar;
    using JsonScalarConversions = quorvane::json::JsonScalarConversions;
    using Element = typename Summary::Element;

    static void appendIndex(std::string& path, std::size_t index) {
        path += '[';
        path += std::to_string(index);
        path += ']';
    }

    /** One inner array: the values of one record by position. */
    class ElementFrame final : public JsonReadFrame {
    public:
        ElementFrame(JsonReadContext& context, JsonReadFrame* parent) : context_(context), parent_(parent) {}

        void value(const JsonScalar& scalar) override {
            if (position_ == Element::MAX_VALUES) {
                failCount(position_ + 1);
            }
            if (scalar.isNull()) {
                context_.fail("A " + std::string(Element::NAME) + " value must not be null");
            }
            element_.setValue(position_, scalar, context_);
            ++position_;
        }
        void start(bool isObject) override {
            JsonScalarConversions::mismatch(context_, Element::NAME, isObject ? "object" : "array");
        }
        void end() override {
            if (position_ < Element::MIN_VALUES) {
                failCount(position_);
            }
            context_.popAndDeliver(parent_, std::move(element_));
        }
        void appendPath(std::string& path) const override { appendIndex(path, position_); }

    private:
        [[noreturn]] void failCount(std::size_t count) const {
            context_.fail("A " + std::string(Element::NAME) + " has " + countText() + " values, not " +
                          std::to_string(count));
        }
        static std::string countText() {
            if constexpr (Element::MIN_VALUES == Element::MAX_VALUES) {
                return std::to_string(Element::MAX_VALUES);
            } else {
                return std::to_string(Element::MIN_VALUES) + " to " + std::to_string(Element::MAX_VALUES);
            }
        }

        JsonReadContext& context_;
        JsonReadFrame* parent_;
        Element element_{};
        std::size_t position_ = 0;
    };

    /** The outer array: each record goes into the builder as soon as it is complete. */
    class ArrayFrame final : public JsonReadFrame {
    public:
        ArrayFrame(JsonReadContext& context, JsonReadFrame* parent) : context_(context), parent_(parent) {}

        void value(const JsonScalar& scalar) override {
            if (scalar.isNull()) {
                context_.fail("A " + std::string(Element::NAME) + " must not be null");
            }
            JsonScalarConversions::mismatch(context_, Element::NAME, scalar.kindName());
        }
        void start(bool isObject) override {
            if (isObject) {
                JsonScalarConversions::mismatch(context_, Element::NAME, "object");
            }
            context_.template push<ElementFrame>(context_, this);
        }
        void acceptChild(void* element) override {
            try {
                builder_.add(*static_cast<const Element*>(element));
            } catch (const quorvane::foundation::errors::Exception& refused) {
                context_.fail(refused.getMessage().value_or(std::string(refused.typeName())));
            }
            ++index_;
        }
        void end() override { context_.popAndDeliver(parent_, builder_.build()); }
        void appendPath(std::string& path) const override { appendIndex(path, index_); }

    private:
        JsonReadContext& context_;
        JsonReadFrame* parent_;
        typename Summary::Builder builder_;
        std::size_t index_ = 0;
    };

public:
    static Summary fromScalar(const JsonScalar& scalar, JsonReadContext& context,
                              quorvane::foundation::reflect::EValueForm) {
        if (!scalar.isNull()) {
            JsonScalarConversions::mismatch(context, Element::NAME, scalar.kindName());
        }
        return typename Summary::Builder().build();
    }

    static void startContainer(JsonReadContext& context, bool isObject, quorvane::foundation::reflect::EValueForm,
                               JsonReadFrame* parent) {
        if (isObject) {
            JsonScalarConversions::mismatch(context, Element::NAME, "object");
        }
        context.push<ArrayFrame>(context, parent);
    }
};

}  // namespace quorvane::formats::llvm
