#include "engine/commons/util/LineRangeSerializer.hpp"

#include "lib/commons/string/LineRangeStringParser.hpp"

namespace halvenot::engine::commons::util {

using lib::commons::collections::CompactLines;
using lib::commons::string::LineRangeStringParser;

std::string LineRangeSerializer::toRangeText(const CompactLines& lines) {
    std::string text;
    for (const auto& range : LineRangeStringParser::compactifyToRanges(lines)) {
        if (!text.empty()) {
            text.push_back(',');
        }
        text += range.toReportString();
    }
    return text;
}

void LineRangeSerializer::serialize(const CompactLines& lines, JsonWriter& writer) {
    writer.unescapedString(toRangeText(lines));
}

}  // namespace halvenot::engine::commons::util
