#pragma once

#include <bitset>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "json/JsonCodecTraits.hpp"

/**
 * The read frames of the JSON codec (json/JsonCodec.hpp): one per container being read,
 * on the stack of the JsonReadContext, each handing its finished value to its parent.
 */
namespace quorvane::json {

/** Reads one record object: fields by key, unknown members skipped or refused. */
template <class T>
class JsonRecordFrame final : public JsonReadFrame {
    using Layout = JsonRecordLayout<T>;
    static constexpr bool VIA_CREATOR = reflect::HAS_CREATOR<T>;
    using Target = std::conditional_t<VIA_CREATOR, typename Layout::Staged, T>;
    static_assert(Layout::COUNT <= 64, "a record has at most 64 JSON fields");
    static_assert(VIA_CREATOR || std::is_default_constructible_v<T>,
                  "a record read without creator must be default-constructible");

public:
    JsonRecordFrame(JsonReadContext& context, JsonReadFrame* parent) : context_(context), parent_(parent) {}

    void key(std::string_view name) override {
        current_ = Layout::indexOf(name);
        if (current_ == Layout::NOT_FOUND && context_.options().failOnUnknownProperties &&
            !reflect::DESCRIPTION<T>.isIgnoredJsonProperty(name)) {
            context_.fail("Unrecognized field \"" + std::string(name) + "\" (" +
                          std::string(reflect::DESCRIPTION<T>.simpleName) + "), not marked as ignorable");
        }
    }

    void value(const JsonScalar& scalar) override {
        if (current_ != Layout::NOT_FOUND) {
            VALUE_STEPS[current_](target_, scalar, context_);
            present_.set(current_);
        }
    }

    void start(bool isObject) override {
        if (current_ != Layout::NOT_FOUND) {
            START_STEPS[current_](context_, isObject, this);
        } else {
            context_.skipValue();
        }
    }

    void acceptChild(void* core) override {
        ACCEPT_STEPS[current_](target_, core);
        present_.set(current_);
    }

    void end() override {
        context_.popAndDeliver(parent_, finish());
    }

    void appendPath(std::string& path) const override {
        if (current_ != Layout::NOT_FOUND) {
            path += ".";
            path += Layout::KEYS[current_];
        }
    }

private:
    template <std::size_t I>
    static auto& slot(Target& target) {
        if constexpr (VIA_CREATOR) {
            return std::get<I>(target);
        } else {
            return Layout::template FieldAt<I>::get(target);
        }
    }

    template <std::size_t I>
    static void valueStep(Target& target, const JsonScalar& scalar, JsonReadContext& context) {
        slot<I>(target) =
            readJsonScalar<typename Layout::template ValueAt<I>>(scalar, context, std::get<I>(Layout::FIELDS).form);
    }
    template <std::size_t I>
    static void startStep(JsonReadContext& context, bool isObject, JsonReadFrame* self) {
        startJsonChild<typename Layout::template ValueAt<I>>(context, isObject, std::get<I>(Layout::FIELDS).form, self);
    }
    template <std::size_t I>
    static void acceptStep(Target& target, void* core) {
        slot<I>(target) = takeJsonChild<typename Layout::template ValueAt<I>>(core);
    }

    using ValueStep = void (*)(Target&, const JsonScalar&, JsonReadContext&);
    using StartStep = void (*)(JsonReadContext&, bool, JsonReadFrame*);
    using AcceptStep = void (*)(Target&, void*);

    template <std::size_t... I>
    static constexpr auto valueSteps(std::index_sequence<I...>) {
        return std::array<ValueStep, sizeof...(I)>{&valueStep<I>...};
    }
    template <std::size_t... I>
    static constexpr auto startSteps(std::index_sequence<I...>) {
        return std::array<StartStep, sizeof...(I)>{&startStep<I>...};
    }
    template <std::size_t... I>
    static constexpr auto acceptSteps(std::index_sequence<I...>) {
        return std::array<AcceptStep, sizeof...(I)>{&acceptStep<I>...};
    }
    static constexpr auto VALUE_STEPS = valueSteps(std::make_index_sequence<Layout::COUNT>());
    static constexpr auto START_STEPS = startSteps(std::make_index_sequence<Layout::COUNT>());
    static constexpr auto ACCEPT_STEPS = acceptSteps(std::make_index_sequence<Layout::COUNT>());

    template <std::size_t... I>
    void assignFieldsBesidesCreator(T& result, std::index_sequence<I...>) {
        (
            [&] {
                if constexpr (!JsonRecordCreator<T>::isParameter(I)) {
                    if (present_.test(I)) {
                        Layout::template FieldAt<I>::get(result) = std::move(std::get<I>(target_));
                    }
                }
            }(),
            ...);
    }

    T finish() {
        if constexpr (VIA_CREATOR) {
            T result = JsonRecordCreator<T>::create(target_);
            assignFieldsBesidesCreator(result, std::make_index_sequence<Layout::COUNT>());
            return result;
        } else {
            return std::move(target_);
        }
    }

    JsonReadContext& context_;
    JsonReadFrame* parent_;
    Target target_{};
    std::size_t current_ = Layout::NOT_FOUND;
    std::bitset<64> present_;
};

// ---- polymorphic values --------------------------------------------------------------

/**
 * Reads an object of a polymorphic base: finds the type property (wherever it stands;
 * members before it are kept and handed on), then reads the object as that subtype.
 */
template <class Base>
class JsonPolymorphicFrame final : public JsonReadFrame {
public:
    JsonPolymorphicFrame(JsonReadContext& context, JsonReadFrame* parent) : context_(context), parent_(parent) {}

    void key(std::string_view name) override {
        if (depth_ == 0 && name == reflect::DESCRIPTION<Base>.typeProperty) {
            awaitingTypeId_ = true;
        } else {
            buffered_.push_back(Event{Event::EKind::KEY, JsonScalar::EKind::STRING, false, false, std::string(name)});
        }
    }

    void value(const JsonScalar& scalar) override {
        if (awaitingTypeId_) {
            resolve(scalar);
        } else {
            buffered_.push_back(Event{Event::EKind::SCALAR, scalar.kind, scalar.boolean, false, std::string(scalar.text)});
        }
    }

    void start(bool isObject) override {
        if (awaitingTypeId_) {
            failTypeId("a JSON " + std::string(isObject ? "object" : "array"));
        }
        buffered_.push_back(Event{Event::EKind::START, JsonScalar::EKind::NULL_VALUE, false, isObject, {}});
        ++depth_;
    }

    void end() override {
        if (depth_ == 0) {
            context_.fail("Missing type id property '" + std::string(reflect::DESCRIPTION<Base>.typeProperty) +
                          "' for " + std::string(reflect::DESCRIPTION<Base>.simpleName));
        }
        buffered_.push_back(Event{Event::EKind::END, JsonScalar::EKind::NULL_VALUE, false, false, {}});
        --depth_;
    }

    void acceptChild(void* value) override {
        context_.popAndDeliver(parent_, makeBase_(value));
    }

    void appendPath(std::string&) const override {}

private:
    struct Event {
        enum class EKind { KEY, SCALAR, START, END };
        EKind kind;
        JsonScalar::EKind scalarKind;
        bool boolean;
        bool isObject;
        std::string text;
    };

    [[noreturn]] void failTypeId(const std::string& what) {
        context_.fail("The type id property '" + std::string(reflect::DESCRIPTION<Base>.typeProperty) + "' of " +
                      std::string(reflect::DESCRIPTION<Base>.simpleName) + " must be a string, not " + what);
    }

    void resolve(const JsonScalar& id) {
        awaitingTypeId_ = false;
        if (id.kind != JsonScalar::EKind::STRING) {
            failTypeId("a JSON " + std::string(id.kindName()));
        }
        bool found = false;
        std::string known;
        std::apply(
            [&](auto... subtypes) {
                (
                    [&](auto subtype) {
                        using S = typename decltype(subtype)::Type;
                        known += known.empty() ? "" : ", ";
                        known += subtype.id;
                        if (!found && subtype.id == id.text) {
                            found = true;
                            makeBase_ = [](void* value) -> std::unique_ptr<Base> {
                                return std::unique_ptr<Base>(new S(std::move(*static_cast<S*>(value))));
                            };
                            context_.push<JsonRecordFrame<S>>(context_, this);
                        }
                    }(subtypes),
                    ...);
            },
            reflect::DESCRIPTION<Base>.subtypes);
        if (!found) {
            context_.fail("Could not resolve type id '" + std::string(id.text) + "' as a subtype of " +
                          std::string(reflect::DESCRIPTION<Base>.simpleName) + ": known type ids = [" + known + "]");
        }
        replay();
    }

    /** Hands the members read before the type id to the subtype's frame (now on top). */
    void replay() {
        std::vector<Event> events = std::move(buffered_);
        for (const Event& event : events) {
            switch (event.kind) {
                case Event::EKind::KEY:
                    context_.top().key(event.text);
                    break;
                case Event::EKind::SCALAR:
                    context_.top().value(JsonScalar{event.scalarKind, event.boolean, event.text});
                    break;
                case Event::EKind::START:
                    context_.top().start(event.isObject);
                    break;
                case Event::EKind::END:
                    context_.top().end();
                    break;
            }
        }
    }

    JsonReadContext& context_;
    JsonReadFrame* parent_;
    std::vector<Event> buffered_;
    std::size_t depth_ = 0;
    bool awaitingTypeId_ = false;
    std::unique_ptr<Base> (*makeBase_)(void*) = nullptr;
};

// ---- sequences and maps --------------------------------------------------------------

template <class C>
class JsonSequenceFrame final : public JsonReadFrame {
    using Element = typename C::value_type;

public:
    JsonSequenceFrame(JsonReadContext& context, JsonReadFrame* parent, EValueForm form)
        : context_(context), parent_(parent), form_(form) {}

    void value(const JsonScalar& scalar) override { add(readJsonScalar<Element>(scalar, context_, form_)); }
    void start(bool isObject) override { startJsonChild<Element>(context_, isObject, form_, this); }
    void acceptChild(void* core) override { add(takeJsonChild<Element>(core)); }
    void end() override {
        context_.popAndDeliver(parent_, std::move(value_));
    }
    void appendPath(std::string& path) const override {
        path += '[';
        path += std::to_string(index_);
        path += ']';
    }

private:
    void add(Element&& element) {
        if constexpr (requires { value_.push_back(std::move(element)); }) {
            value_.push_back(std::move(element));
        } else {
            value_.insert(std::move(element));
        }
        ++index_;
    }

    JsonReadContext& context_;
    JsonReadFrame* parent_;
    EValueForm form_;
    C value_;
    std::size_t index_ = 0;
};

template <class M>
class JsonMapFrame final : public JsonReadFrame {
    using Key = std::remove_cv_t<typename M::key_type>;
    using Mapped = typename M::mapped_type;

public:
    JsonMapFrame(JsonReadContext& context, JsonReadFrame* parent, EValueForm form)
        : context_(context), parent_(parent), form_(form) {}

    void key(std::string_view name) override {
        name_.assign(name);
        key_ = JsonMapKey<Key>::read(name, context_);
    }
    void value(const JsonScalar& scalar) override { put(readJsonScalar<Mapped>(scalar, context_, form_)); }
    void start(bool isObject) override { startJsonChild<Mapped>(context_, isObject, form_, this); }
    void acceptChild(void* core) override { put(takeJsonChild<Mapped>(core)); }
    void end() override {
        context_.popAndDeliver(parent_, std::move(value_));
    }
    void appendPath(std::string& path) const override {
        path += '.';
        path += name_;
    }

private:
    void put(Mapped&& mapped) {
        if constexpr (requires { value_.insert_or_assign(std::move(key_), std::move(mapped)); }) {
            value_.insert_or_assign(std::move(key_), std::move(mapped));
        } else {
            value_.put(std::move(key_), std::move(mapped));
        }
    }

    JsonReadContext& context_;
    JsonReadFrame* parent_;
    EValueForm form_;
    M value_;
    Key key_{};
    std::string name_;
};

// ---- the top level -------------------------------------------------------------------

/** The bottom frame of a read: holds the result; the JSON literal null gives none. */
template <class T>
class JsonRootFrame final : public JsonReadFrame {
public:
    explicit JsonRootFrame(JsonReadContext& context) : context_(context) {}

    void value(const JsonScalar& scalar) override {
        if (!scalar.isNull()) {
            result_.emplace(readJsonScalar<T>(scalar, context_, EValueForm::DEFAULT));
        }
    }
    void start(bool isObject) override { startJsonChild<T>(context_, isObject, EValueForm::DEFAULT, this); }
    void acceptChild(void* core) override { result_.emplace(takeJsonChild<T>(core)); }
    void end() override {}
    void appendPath(std::string&) const override {}
    void restart() override { result_.reset(); }

    std::optional<T> take() { return std::move(result_); }

private:
    JsonReadContext& context_;
    std::optional<T> result_;
};

}  // namespace quorvane::json
