#include "foundation/text/ToStringHelpers.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/errors/Exceptions.hpp"
#include "foundation/reflect/ReflectionUtils.hpp"
#include "foundation/text/Utf16Order.hpp"

namespace quorvane::foundation::text {

using quorvane::foundation::reflect::ETypeKind;
using quorvane::foundation::reflect::FieldDescriptor;
using quorvane::foundation::reflect::ReflectionUtils;
using quorvane::foundation::reflect::TypeDescriptor;
using quorvane::foundation::reflect::ValueRef;

namespace {

/** The objects whose text form this thread is rendering, outermost first: the path to the current value. */
thread_local std::vector<std::pair<const void*, const TypeDescriptor*>> objectsBeingRendered;

bool isBeingRendered(const ValueRef& value) {
    return std::find(objectsBeingRendered.begin(), objectsBeingRendered.end(),
                     std::make_pair(value.address(), value.type())) != objectsBeingRendered.end();
}

/** Marks an object as being rendered for as long as the scope lives (also when rendering throws). */
class RenderingScope {
public:
    explicit RenderingScope(const ValueRef& subject) : active_(subject.isPresent() && subject.type() != nullptr) {
        if (active_) {
            objectsBeingRendered.emplace_back(subject.address(), subject.type());
        }
    }
    ~RenderingScope() {
        if (active_) {
            objectsBeingRendered.pop_back();
        }
    }
    RenderingScope(const RenderingScope&) = delete;
    RenderingScope& operator=(const RenderingScope&) = delete;

private:
    bool active_;
};

void appendElements(std::string& text, const ValueRef& value, const char* open, const char* close) {
    text += open;
    bool first = true;
    value.type()->forEachElement(value.address(), [&](ValueRef element) {
        if (!first) {
            text += ", ";
        }
        first = false;
        text += ToStringHelper::renderValue(element);
    });
    text += close;
}

}  // namespace

ToStringHelper& ToStringHelper::add(std::string_view name, ValueRef value) {
    entries_.push_back(Entry{std::string(name), value});
    return *this;
}

ToStringHelper& ToStringHelper::addValue(ValueRef value) {
    entries_.push_back(Entry{std::nullopt, value});
    return *this;
}

std::string ToStringHelper::renderValue(const ValueRef& value) {
    if (!value.isPresent() || value.type() == nullptr) {
        return "null";
    }
    const auto& type = *value.type();
    if (isBeingRendered(value)) {
        // Rendering it again would never end: the value encloses the place it is referred from.
        return std::string(ToStringHelper::BACK_REFERENCE_PREFIX) + std::string(type.simpleName) + ">";
    }
    std::string text;
    if (type.kind == ETypeKind::ARRAY) {
        appendElements(text, value, "[", "]");
    } else if (type.textForm != nullptr) {
        text = type.textForm(value.address());
    } else if (type.kind == ETypeKind::COLLECTION) {
        appendElements(text, value, "[", "]");
    } else if (type.kind == ETypeKind::MAP || type.kind == ETypeKind::MULTI_MAP) {
        text = "{";
        bool first = true;
        type.forEachEntry(value.address(), [&](ValueRef key, ValueRef mapped) {
            if (!first) {
                text += ", ";
            }
            first = false;
            text += renderValue(key) + "=" + renderValue(mapped);
        });
        text += "}";
    } else {
        text = ToStringHelpers::toReflectiveStringHelper(value).toString();
    }
    return text;
}

std::string ToStringHelper::toString() const {
    RenderingScope scope(subject_);
    std::string text = className_ + "{";
    bool first = true;
    for (const Entry& entry : entries_) {
        if (!first) {
            text += ", ";
        }
        first = false;
        if (entry.name) {
            text += *entry.name + "=";
        }
        text += renderValue(entry.value);
    }
    return text + "}";
}

ToStringHelper ToStringHelpers::toReflectiveStringHelper(const ValueRef& object) {
    if (!object.isPresent() || object.type() == nullptr) {
        return ToStringHelper("null");
    }
    ToStringHelper builder{std::string(object.type()->simpleName), object};
    if (object.type()->isArray()) {
        addArrayElements(builder, object);
    } else if (ReflectionUtils::isIterable(object)) {
        for (const ValueRef& element : ReflectionUtils::asIterable(object)) {
            builder.addValue(element);
        }
    } else {
        addInstanceFields(builder, object);
    }
    return builder;
}

ToStringHelper& ToStringHelpers::addInstanceFields(ToStringHelper& builder, const ValueRef& object) {
    std::vector<const FieldDescriptor*> fields = getAllProperInstanceFields(object);
    // Fields of one name keep their declared order. The position breaks ties in a plain sort:
    // libstdc++'s stable_sort uses get_temporary_buffer, which clang reports as deprecated.
    std::vector<std::pair<const FieldDescriptor*, std::size_t>> ordered;
    ordered.reserve(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        ordered.emplace_back(fields[i], i);
    }
    std::sort(ordered.begin(), ordered.end(), [](const auto& left, const auto& right) {
        int order = Utf16Order::compare(left.first->name, right.first->name);
        return order != 0 ? order < 0 : left.second < right.second;
    });
    for (const auto& entry : ordered) {
        builder.add(entry.first->name, entry.first->getValue(object.address()));
    }
    return builder;
}

ToStringHelper& ToStringHelpers::addArrayElements(ToStringHelper& builder, const ValueRef& array) {
    if (!array.isPresent()) {
        throw quorvane::foundation::errors::NullReferenceException();
    }
    if (array.type() == nullptr || !array.type()->isArray()) {
        throw quorvane::foundation::errors::IllegalArgumentException("Argument is not an array");
    }
    for (const ValueRef& element : ReflectionUtils::asIterable(array)) {
        builder.addValue(element);
    }
    return builder;
}

std::vector<const FieldDescriptor*> ToStringHelpers::getAllProperInstanceFields(const ValueRef& object) {
    std::vector<const FieldDescriptor*> fields;
    if (!object.isPresent() || object.type() == nullptr || object.type()->allFields == nullptr) {
        return fields;
    }
    for (const FieldDescriptor& field : object.type()->allFields()) {
        if (!field.modifiers.isStatic && !field.modifiers.isGenerated) {
            fields.push_back(&field);
        }
    }
    return fields;
}

}  // namespace quorvane::foundation::text
