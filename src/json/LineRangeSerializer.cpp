#include "json/LineRangeSerializer.hpp"

#include "foundation/lines/LineRange.hpp"

namespace quorvane::json {

using quorvane::foundation::lines::CompactLines;
using quorvane::foundation::lines::LineRange;

namespace {

/** The runs of the set, each in its report form, joined by ","; written straight into the text's buffer. */
void appendRangeText(const CompactLines& lines, std::string& text) {
    std::size_t start = text.size();
    std::size_t used = start;
    lines.forEachRun([&](int first, int last) {
        if (text.size() - used < LineRange::MAX_REPORT_STRING_LENGTH + 1) {
            text.resize(2 * text.size() + 64);
        }
        char* out = text.data() + used;
        if (used > start) {
            *out++ = ',';
        }
        used = static_cast<std::size_t>(LineRange::writeReportString(out, first, last) - text.data());
    });
    text.resize(used);
}

}  // namespace

std::string LineRangeSerializer::toRangeText(const CompactLines& lines) {
    std::string text;
    appendRangeText(lines, text);
    return text;
}

void LineRangeSerializer::serialize(const CompactLines& lines, JsonWriter& writer) {
    thread_local std::string text;
    text.clear();
    appendRangeText(lines, text);
    writer.unescapedString(text);
}

}  // namespace quorvane::json
