// Large XML reports are read from their files in pieces; the result, and a failure's message
// and position, must be those of a whole read.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "formats/LineParserTestSupport.hpp"
#include "formats/common/ReportFilePieces.hpp"
#include "foundation/errors/Throwable.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using namespace quorvane::formats::testing;
using quorvane::formats::ECoverageFormat;
using quorvane::formats::common::ReportFilePieces;

struct LargeReport {
    ECoverageFormat format;
    const char* head;
    std::function<std::string(int record)> record;
    const char* tail;
};

std::string text(const LargeReport& report) {
    std::string text = report.head;
    for (int record = 0; text.size() < ReportFilePieces::PIECEWISE_THRESHOLD + 3 * ReportFilePieces::PIECE_SIZE;
         ++record) {
        text += report.record(record);
    }
    return text + report.tail;
}

std::string lineNumber(int record, int line) { return std::to_string(1 + (record * 7 + line * 3) % 900); }

const LargeReport REPORTS[] = {
    {ECoverageFormat::COBERTURA, "<?xml version=\"1.0\"?>\n<coverage><packages><package name=\"p\"><classes>\n",
     [](int record) {
         std::string text = "<class name=\"C\" filename=\"src/f" + std::to_string(record % 40) + ".java\"><lines>\n";
         for (int line = 0; line < 60; ++line) {
             text += "<line number=\"" + lineNumber(record, line) + "\" hits=\"" + std::to_string(line % 3) +
                     "\" branch=\"" + (line % 4 == 0 ? "true\" condition-coverage=\"50% (1/2)" : "false") + "\"/>\n";
         }
         return text + "</lines></class>\n";
     },
     "</classes></package></packages></coverage>\n"},
    {ECoverageFormat::CLOVER, "<coverage><project><package name=\"p\">",
     [](int record) {
         std::string text = "<file name=\"F.java\" path=\"/src/f" + std::to_string(record % 40) + ".java\">";
         for (int line = 0; line < 60; ++line) {
             text += "<line num=\"" + lineNumber(record, line) + "\" count=\"" + std::to_string(line % 3) +
                     "\" type=\"stmt\"/>\r\n";
         }
         return text + "</file>";
     },
     "</package></project></coverage>"},
    {ECoverageFormat::DOT_COVER,
     "<Root><FileIndices><File Index=\"1\" Name=\"a.cs\"/><File Index=\"2\" Name=\"b \u00e9.cs\"/></FileIndices>",
     [](int record) {
         std::string text = "<Assembly Name=\"A\"><Type Name=\"T\"><Method Name=\"M\">";
         for (int line = 0; line < 60; ++line) {
             std::string number = lineNumber(record, line);
             text += "<Statement FileIndex=\"" + std::to_string(1 + line % 2) + "\" Line=\"" + number +
                     "\" EndLine=\"" + number + "\" Covered=\"" + (line % 3 == 0 ? "False" : "True") + "\"/>\n";
         }
         return text + "</Method></Type></Assembly>";
     },
     "</Root>"},
    {ECoverageFormat::VS_COVERAGE, "<results><modules>",
     [](int record) {
         std::string text = "<module name=\"m\" id=\"" + std::to_string(record) + "\"><ranges>";
         for (int line = 0; line < 60; ++line) {
             std::string number = lineNumber(record, line);
             text += "<range source_id=\"" + std::to_string(line % 2) + "\" covered=\"" +
                     (line % 3 == 0 ? "no" : line % 3 == 1 ? "yes" : "partial") + "\" start_line=\"" + number +
                     "\" end_line=\"" + number + "\"/>\n";
         }
         return text + "</ranges><source_files><source_file id=\"0\" path=\"a" + std::to_string(record % 30) +
                ".cs\"/><source_file id=\"1\" path=\"b.cs\"/></source_files></module>";
     },
     "</modules></results>"},
    {ECoverageFormat::LAUTERBACH_TRACE32, "<List.EXPORT t32ver=\"S.2023\">\n",
     [](int record) {
         std::string text;
         for (int line = 0; line < 60; ++line) {
             text += "<mixed srcpath=\"C:\\src\\f" + std::to_string(record % 40) + ".c\"><hll><line>" +
                     lineNumber(record, line) + "</line><cov>" + (line % 3 == 0 ? "never" : "ok") +
                     "</cov></hll></mixed>\n";
         }
         return text;
     },
     "</List.EXPORT>\n"},
    {ECoverageFormat::JACOCO, "<?xml version=\"1.0\"?><report name=\"r\"><package name=\"p\">",
     [](int record) {
         // Tags and attributes parted by every kind of white space, so some straddle piece ends.
         std::string text = "<sourcefile\nname=\"F" + std::to_string(record % 40) + ".java\">";
         for (int line = 0; line < 60; ++line) {
             text += std::string("<line") + (line % 2 == 0 ? "\t" : "\r\n") + "nr=\"" + lineNumber(record, line) +
                     "\" mi=\"" + std::to_string(line % 2) + "\" ci=\"" + std::to_string(line % 3) +
                     "\"/><counter type=\"LINE\" missed=\"0\" covered=\"1\">\n </counter>";
         }
         return text + "</sourcefile>";
     },
     "</package></report>\n<!-- written by a build step -->\n"},
};

std::string parsedFromFile(ECoverageFormat format, const std::filesystem::path& file) {
    CoverageInfoRetriever retriever;
    quorvane::formats::CoverageReportParserFactory::createParser(format)->parseCoverageReportFile(file, retriever);
    return describe(retriever);
}

/** The type name and message of the failure, or "no error". */
std::string failure(const std::function<void(CoverageInfoRetriever&)>& parse) {
    CoverageInfoRetriever retriever;
    try {
        parse(retriever);
    } catch (const quorvane::foundation::errors::Throwable& error) {
        return std::string(error.typeName()) + ": " + error.getMessage().value_or("");
    }
    return "no error";
}

TEST(LargeXmlReportFileTest, PiecewiseReadGivesTheWholeReadResult) {
    quorvane::tests::support::TemporaryDirectory folder;
    for (const LargeReport& report : REPORTS) {
        std::string whole = text(report);
        std::filesystem::path file = folder.writeFile("report.xml", whole);
        ASSERT_TRUE(ReportFilePieces::isWorthReadingInPieces(file));
        std::string expected = parsed(report.format, {whole});
        EXPECT_NE(expected.find(": F="), std::string::npos);
        EXPECT_EQ(parsedFromFile(report.format, file), expected) << static_cast<int>(report.format);
    }
}

TEST(LargeXmlReportFileTest, AFailureFarIntoTheFileIsTheWholeReadFailure) {
    quorvane::tests::support::TemporaryDirectory folder;
    for (const LargeReport& report : REPORTS) {
        std::string whole = text(report);
        // Not well-formed near the end, then a report cut short.
        for (std::string broken : {whole.substr(0, whole.size() - 40) + "<a b=\"1\" b=\"2\"/>" + whole.substr(whole.size() - 40),
                                   whole.substr(0, whole.size() * 3 / 4)}) {
            std::filesystem::path file = folder.writeFile("broken.xml", broken);
            auto parser = quorvane::formats::CoverageReportParserFactory::createParser(report.format);
            std::string expected = failure([&](CoverageInfoRetriever& r) { parser->parseCoverageReport(broken, r); });
            EXPECT_NE(expected, "no error");
            EXPECT_EQ(failure([&](CoverageInfoRetriever& r) { parser->parseCoverageReportFile(file, r); }), expected)
                << static_cast<int>(report.format);
        }
    }
}

TEST(LargeXmlReportFileTest, AFileInUtf16IsDecodedAsWhenReadWhole) {
    quorvane::tests::support::TemporaryDirectory folder;
    const LargeReport& report = REPORTS[0];
    std::string whole = text(report);
    std::string utf16 = "\xFF\xFE";  // little-endian byte-order mark; the text is ASCII
    for (char c : whole) {
        utf16 += c;
        utf16 += '\0';
    }
    std::filesystem::path file = folder.writeFile("utf16.xml", utf16);
    EXPECT_EQ(parsedFromFile(report.format, file), parsed(report.format, {whole}));
}

}  // namespace
