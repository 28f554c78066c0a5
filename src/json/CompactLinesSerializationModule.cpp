#include "json/CompactLinesSerializationModule.hpp"

#include <limits>

#include "json/JsonScalarConversions.hpp"

namespace quorvane::json {

using quorvane::foundation::lines::CompactLines;

namespace {

class LineArrayFrame : public JsonReadFrame {
public:
    LineArrayFrame(JsonReadContext& context, JsonReadFrame* parent) : context_(context), parent_(parent) {}

    void value(const JsonScalar& scalar) override {
        if (scalar.kind != JsonScalar::EKind::NUMBER && scalar.kind != JsonScalar::EKind::STRING) {
            JsonScalarConversions::mismatch(context_, "int", scalar.kindName());
        }
        auto line = JsonScalarConversions::toSigned(scalar, context_, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max(), "int");
        lines_.add(static_cast<int>(line));
        ++index_;
    }
    void start(bool isObject) override {
        JsonScalarConversions::mismatch(context_, "int", isObject ? "object" : "array");
    }
    void end() override {
        context_.popAndDeliver(parent_, std::move(lines_));
    }
    void appendPath(std::string& path) const override {
        path += '[';
        path += std::to_string(index_);
        path += ']';
    }

private:
    JsonReadContext& context_;
    JsonReadFrame* parent_;
    CompactLines lines_;
    std::size_t index_ = 0;
};

}  // namespace

void CompactLinesSerializationModule::CompactLinesSerializer::serialize(const CompactLines& lines, JsonWriter& writer) {
    writer.startArray();
    for (int line : lines) {
        writer.integer(line);
    }
    writer.endArray();
}

void CompactLinesSerializationModule::CompactLinesDeserializer::refuseScalar(JsonReadContext& context) {
    context.fail("Expected start of array");
}

void CompactLinesSerializationModule::CompactLinesDeserializer::start(JsonReadContext& context, bool isObject,
                                                                      JsonReadFrame* parent) {
    if (isObject) {
        refuseScalar(context);
    }
    context.push<LineArrayFrame>(context, parent);
}

}  // namespace quorvane::json
