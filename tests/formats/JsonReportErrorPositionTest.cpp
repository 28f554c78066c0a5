// Where a JSON report (compact, LLVM) goes wrong is said as line and column, whether the
// file is small enough to be read whole or is read in pieces.
#include <gtest/gtest.h>

#include <string>

#include "formats/CoverageReportParserFactory.hpp"
#include "formats/ReportParserException.hpp"
#include "formats/common/ReportFilePieces.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using quorvane::formats::CoverageReportParserFactory;
using quorvane::formats::ECoverageFormat;
using quorvane::formats::ReportParserException;
using quorvane::formats::common::ReportFilePieces;
using quorvane::model::CoverageInfoRetriever;
using quorvane::tests::support::TemporaryDirectory;

/** The message of the failure, with that of its causes. */
template <class Parse>
std::string failureOf(Parse&& parse) {
    try {
        CoverageInfoRetriever retriever;
        parse(retriever);
    } catch (const ReportParserException& error) {
        std::string text = error.getMessage().value_or("");
        for (const auto* cause = error.getCause(); cause != nullptr; cause = cause->getCause()) {
            text += " <- " + cause->toString();
        }
        return text;
    }
    return "no error";
}

struct Shape {
    ECoverageFormat format;
    const char* head;
    /** One valid entry, written on a line of its own. */
    const char* entry;
    const char* tail;
};

const Shape SHAPES[] = {
    {ECoverageFormat::QUORVANE_COMPACT_COVERAGE, R"({"version":1,"coverage":[)",
     R"({"filePath":"src/é/a.c","fullyCoveredLines":"1-3,7","uncoveredLines":"4"},)", "\n]}"},
    {ECoverageFormat::LLVM, R"({"data":[{"files":[)",
     R"({"filename":"é.c","segments":[[1,1,1,true,true,false],[2,1,0,true,true,false]],"branches":[]},)",
     "\n]}],\"type\":\"llvm.coverage.json.export\",\"version\":\"2.0.1\"}"},
};

TEST(JsonReportErrorPositionTest, SaysLineAndColumnForFilesReadWholeAndInPieces) {
    // What goes wrong, on the last line of entries: after "é" the column counts characters.
    struct Fault {
        const char* name;
        const char* compact;
        const char* llvm;
    };
    const Fault faults[] = {
        {"syntax", R"({"filePath":"é" "fullyCoveredLines":""})", R"({"filename":"é" "segments":[]})"},
        {"value", R"({"filePath":{"é":1},"fullyCoveredLines":""})", R"({"filename":"é","segments":[[1,1,1,true]]})"},
        // Relaxed syntax before the fault: the bridge reads the document.
        {"relaxed", R"({filePath:'é',"fullyCoveredLines":"1" ,, })", R"({filename:'é',"segments":[[1,1,1,true]]})"},
    };
    TemporaryDirectory directory;
    for (const Shape& shape : SHAPES) {
        for (std::size_t entries : {std::size_t{3}, ReportFilePieces::PIECEWISE_THRESHOLD / 60}) {
            std::string prefix = shape.head;
            for (std::size_t entry = 0; entry < entries; ++entry) {
                prefix.append("\n").append(shape.entry);
            }
            for (const Fault& fault : faults) {
                const std::string text =
                    prefix + "\n" + (shape.format == ECoverageFormat::LLVM ? fault.llvm : fault.compact) + shape.tail;
                auto parser = CoverageReportParserFactory::createParser(shape.format);
                const std::string whole =
                    failureOf([&](CoverageInfoRetriever& retriever) { parser->parseCoverageReport(text, retriever); });
                const auto file = directory.writeFile(std::string(fault.name) + ".json", text);
                const std::string fromFile = failureOf(
                    [&](CoverageInfoRetriever& retriever) { parser->parseCoverageReportFile(file, retriever); });
                const std::string line = "line " + std::to_string(entries + 2) + ", column ";
                EXPECT_NE(whole.find(line), std::string::npos) << fault.name << ": " << whole;
                EXPECT_EQ(fromFile, whole) << fault.name << " in " << text.size() << " bytes";
            }
        }
    }
}

}  // namespace
