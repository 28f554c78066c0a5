#include "formats/trace32/LauterbachTrace32CoverageReportParser.hpp"

#include <gtest/gtest.h>

#include <string>

#include "formats/LineParserTestSupport.hpp"
#include "formats/ReportParserException.hpp"
#include "foundation/errors/Exceptions.hpp"
#include "support/LogCapture.hpp"

namespace {

using quorvane::foundation::errors::NumberFormatException;
using quorvane::formats::ReportParserException;
using quorvane::formats::ECoverageFormat;
using quorvane::tests::support::LogCapture;
using namespace quorvane::formats::testing;

constexpr auto TRACE32 = ECoverageFormat::LAUTERBACH_TRACE32;

std::string mixed(const std::string& path, const std::string& line, const std::string& sourceTag,
                  const std::string& objectTags = "") {
    std::string text = "<mixed srcpath='" + path + "'><hll>" + line + sourceTag + "</hll>";
    for (char tag : objectTags) {
        text += std::string("<asm><cov>") + (tag == 'n' ? "never" : "ok") + "</cov></asm>";
    }
    return text + "</mixed>";
}

std::string exportOf(const std::string& content) {
    return "<List.EXPORT t32ver='S.2023'>" + content + "</List.EXPORT>";
}

TEST(LauterbachTrace32CoverageReportParserTest, ReadsExport) {
    EXPECT_EQ(parsed(TRACE32, {readFixture("LAUTERBACH_TRACE32/motor-control.xml")}),
              "C:\\project\\src\\motor.c: F=41,44 P=42 N=43\n"
              "C:\\project\\src\\pwm.c: F=7 P= N=8\n");
}

TEST(LauterbachTrace32CoverageReportParserTest, GivesEachMixedElementOneLineState) {
    const std::string okWithNeverCode = exportOf(mixed("a.c", "<line>3</line>", "<cov>ok</cov>", "nn"));
    const std::string neverWithSomeCode = exportOf(mixed("a.c", "<line>3</line>", "<cov>never</cov>", "no"));
    const std::string neverWithNeverCode = exportOf(mixed("a.c", "<line>3</line>", "<cov>never</cov>", "nn"));
    const std::string noObjectCode = exportOf(mixed("a.c", "<line>3</line>", "<cov>never</cov>"));
    const std::string upperCaseTag = exportOf(mixed("a.c", "<line>3</line>", "<cov>OK</cov>"));
    const std::string paddedTag = exportOf(mixed("a.c", "<line>3</line>", "<cov> ok</cov>"));
    const std::string withoutPath =
        exportOf("<mixed><hll><line>3</line><cov>ok</cov></hll></mixed>" + mixed("b.c", "<line>1</line>", ""));
    const std::string withoutSourceTag = exportOf(mixed("a.c", "<line>3</line>", "", "o"));
    const std::string prefixed = "<t:List.EXPORT xmlns:t='urn:t'><t:mixed srcpath='a.c'><t:hll><t:line>5</t:line>"
                                 "<t:cov>func</t:cov></t:hll></t:mixed></t:List.EXPORT>";
    const std::string twice = exportOf(mixed("a.c", "<line>3</line>", "<cov>never</cov>") +
                                       mixed("a.c", "<line>3</line>", "<cov>call</cov>"));
    const std::string laterHllWins = exportOf(
        "<mixed srcpath='a.c'><hll><line>3</line><cov>ok</cov></hll><hll><line>4</line><cov>never</cov></hll></mixed>");
    // Tags of an element that records nothing do not count for the next one.
    const std::string noCarryOver = exportOf(mixed("a.c", "<line>3</line>", "", "o") +
                                             mixed("a.c", "<line>4</line>", "<cov>never</cov>"));
    expectParsed(TRACE32, {
        {okWithNeverCode.c_str(), "a.c: F=3 P= N=\n"},
        {neverWithSomeCode.c_str(), "a.c: F= P=3 N=\n"},
        {neverWithNeverCode.c_str(), "a.c: F= P= N=3\n"},
        {noObjectCode.c_str(), "a.c: F= P= N=3\n"},
        {upperCaseTag.c_str(), "a.c: F= P= N=3\n"},
        {paddedTag.c_str(), "a.c: F= P= N=3\n"},
        {withoutPath.c_str(), "b.c: F= P= N=\n"},
        {withoutSourceTag.c_str(), "a.c: F= P= N=\n"},
        {("<r>" + mixed("a.c", "<line>3</line>", "<cov>ok</cov>") + "</r>").c_str(), ""},
        {prefixed.c_str(), "a.c: F=5 P= N=\n"},
        {twice.c_str(), "a.c: F=3 P= N=\n"},
        {laterHllWins.c_str(), "a.c: F= P= N=4\n"},
        {noCarryOver.c_str(), "a.c: F= P= N=4\n"},
        // Text split by entity references and CDATA sections is read as one.
        {exportOf(mixed("a.c", "<line>1<![CDATA[2]]>&#51;</line>", "<cov>s&#116;mt</cov>")).c_str(),
         "a.c: F=123 P= N=\n"},
    });
}

TEST(LauterbachTrace32CoverageReportParserTest, LineNumbersAreReadWithoutTheBlanksAndLineBreaksAroundThem) {
    expectParsed(TRACE32, {
        {exportOf(mixed("a.c", "<line>\n 7\n</line>", "<cov>ok</cov>")).c_str(), "a.c: F=7 P= N=\n"},
        {exportOf(mixed("a.c", "<line>\t 8 \r\n</line>", "<cov>never</cov>")).c_str(), "a.c: F= P= N=8\n"},
        {exportOf(mixed("a.c", "<line> 3</line>", "<cov>ok</cov>")).c_str(), "a.c: F=3 P= N=\n"},
    });
}

TEST(LauterbachTrace32CoverageReportParserTest, LogsTheVersionAndElementsWithoutFile) {
    LogCapture log(LogCapture::REPORT_PARSER_LOGGER);
    parsed(TRACE32, {exportOf("<mixed><hll><line>3</line><cov>ok</cov></hll></mixed>"), "<List.EXPORT/>"});
    EXPECT_EQ(log.text(),
              "info Trace32 version: S.2023\n"
              "warning Encountered mixed element in report which is missing the 'srcpath' attribute.\n"
              "info Trace32 version: null\n");
}

TEST(LauterbachTrace32CoverageReportParserTest, RefusesMalformedExports) {
    expectFailures<NumberFormatException>(TRACE32, {
        {exportOf(mixed("a.c", "<line>3 4</line>", "<cov>ok</cov>")).c_str(), "For input string: \"3 4\""},
    });
    // A line state without a line number: the number of an earlier element is not reused.
    const std::string withoutLine =
        exportOf(mixed("a.c", "<line>3</line>", "<cov>ok</cov>") + mixed("a.c", "", "<cov>ok</cov>"));
    expectFailures<ReportParserException>(TRACE32, {
        {withoutLine.c_str(), "Found a mixed element with a coverage tag but without a line number in TRACE32 report"},
        {"", "SAXParseException: The document has no root element (line 1, column 1)"},
        // Cut short: said as such, and the cut start tag never reaches the handler.
        {"<List.EXPORT><mixed srcpath=\"a.c\"><hll><line>4",
         "SAXParseException: The document ends inside element 'line': it is cut short or not closed (line 1, column 46)"},
        {"<List.EXPORT><mixed srcpath=\"a.c\"><hll><line>4</line><cov>ok</cov></hll></mixed><mixed ",
         "SAXParseException: Couldn't find end of Start Tag mixed (line 1, column 88)"},
        {"<List.EXPORT><mixed></List.EXPORT>",
         "SAXParseException: Opening and ending tag mismatch: mixed line 1 and List.EXPORT (line 1, column 35)"},
    });
}

}  // namespace
