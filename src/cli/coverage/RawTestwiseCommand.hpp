#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cli/coverage/TestInput.hpp"
#include "cli/coverage/TestwiseOptionMixin.hpp"
#include "cli/shell/ICommand.hpp"
#include "model/testwise/RawTestwiseReport.hpp"

namespace quorvane::cli::coverage {

/**
 * `coverage raw-testwise`: packs the reports of every test unconverted into one raw
 * testwise report, one test entry per report file with the file's text as its content.
 * The file holds the Base64 text of the zlib-compressed JSON, or with -u the JSON itself.
 * Nothing is written unless every test was packed.
 */
class RawTestwiseCommand : public quorvane::cli::shell::ICommand {
public:
    using RawTestwiseReport = quorvane::model::testwise::RawTestwiseReport;

    /** The folder name of Bullseye reports, the format this command is made for. */
    static constexpr std::string_view BULLSEYE_COVERAGE = "BULLSEYE";

    void declareOptions(quorvane::cli::shell::CommandOptions& options) override;
    int call() override;

    /** The report of the tests; fails when a test lacks a non-empty folder of the one format found. */
    static RawTestwiseReport createReport(const std::vector<TestInput>& tests, bool partial);

    /**
     * The one format-folder name of all tests: "BULLSEYE", or the name of a coverage format
     * after a notice. Two or more names end the run with status 1; no name at all, or any
     * other name, is an error.
     */
    static std::string getPresentCoverageFormat(const std::vector<TestInput>& tests);

    /** The report as UTF-8 JSON. */
    static void writeReportToFile(const std::filesystem::path& outputFile, const RawTestwiseReport& report);

    /** The Base64 text of the zlib-compressed UTF-8 JSON of the report. */
    static void writeCompressedReportToFile(const std::filesystem::path& outputFile, const RawTestwiseReport& report);

    TestwiseOptionMixin testwiseOptions;
    std::string outputFilePath;
    bool isUncompressed = false;
};

}  // namespace quorvane::cli::coverage
