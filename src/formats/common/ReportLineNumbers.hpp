#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "foundation/text/DecimalNumberParser.hpp"
#include "foundation/xml/Attributes.hpp"

namespace quorvane::formats::common {

/**
 * The one rule for the line numbers that reports give: a line lies in 0 to 2147483647,
 * the range the line sets hold. A number outside it is refused as a ReportParserException
 * that names the number and where it stands in the report, before it reaches a line set.
 */
class ReportLineNumbers {
public:
    ReportLineNumbers() = delete;

    static constexpr std::int64_t LARGEST_LINE = std::numeric_limits<std::int32_t>::max();

    /** The line; outside the range, the ReportParserException naming it and `where` ("in line 12"). */
    static int checked(std::int64_t line, std::string_view where) {
        if (line < 0 || line > LARGEST_LINE) {
            throwOutOfRange(std::to_string(line), where);
        }
        return static_cast<int>(line);
    }

    /**
     * Reads a line number: an optional sign and decimal digits, of any length. A text that
     * is no such number is a NumberFormatException, as for any other number field; a number
     * outside the range is the ReportParserException of checked().
     */
    static int parse(std::string_view text, std::string_view where);

    /** As parse(), for a number in a line of a line-based report, named in the message ("in line 12"). */
    static int parseInReportLine(std::string_view text, std::size_t reportLineNumber) {
        std::int32_t line = 0;
        if (quorvane::foundation::text::DecimalNumberParser::parse(text, line) ==
                quorvane::foundation::text::ENumberParseStatus::OK &&
            line >= 0) {
            return line;
        }
        return parse(text, reportLinePlace(reportLineNumber));
    }

    /** As parse(), for the attribute of an element, named in the message ("in attribute 'num' of element 'line'"). */
    static int fromAttribute(const quorvane::foundation::xml::Attributes& attributes, std::string_view element,
                             std::string_view attribute);

    /** Where a number in a line of a line-based report stands, as the messages say it ("in line 12"). */
    static std::string reportLinePlace(std::size_t lineNumber) { return "in line " + std::to_string(lineNumber); }

    /** Where an attribute stands, as the messages say it. */
    static std::string attributePlace(std::string_view element, std::string_view attribute);

    /** Whether the text is an integer (of any length) outside the line range; false for text that is no integer. */
    static bool isOutOfRange(std::string_view text);

    /** The ReportParserException for a number text outside the range. */
    [[noreturn]] static void throwOutOfRange(std::string_view numberText, std::string_view where);
};

}  // namespace quorvane::formats::common
