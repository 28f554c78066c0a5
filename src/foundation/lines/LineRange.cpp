#include "foundation/lines/LineRange.hpp"

namespace quorvane::foundation::lines {

std::string LineRange::toReportString() const {
    std::string text;
    appendReportString(text);
    return text;
}

void LineRange::appendReportString(std::string& text) const {
    char buffer[MAX_REPORT_STRING_LENGTH];
    text.append(buffer, writeReportString(buffer, start_, end_));
}

}  // namespace quorvane::foundation::lines
