#include "cli/coverage/TestwiseCommand.hpp"

#include <filesystem>

#include "cli/coverage/CoverageReportFileWriter.hpp"
#include "cli/coverage/FileTraversalUtils.hpp"
#include "cli/coverage/TestwiseCoverageReportGenerator.hpp"
#include "cli/shell/CommandOptions.hpp"
#include "cli/shell/OutputPathCheck.hpp"

namespace quorvane::cli::coverage {

using quorvane::cli::shell::OutputPathCheck;

void TestwiseCommand::declareOptions(quorvane::cli::shell::CommandOptions& options) {
    options.mixin(reportOptions)
        .mixin(testwiseOptions)
        .flag("-u,--include-coverable-lines", includeCoverableLines,
              "Determines whether coverable lines should be included in the output. This is only relevant "
              "information for languages with a pre-processor like C/C++/C#. Default is false.");
}

int TestwiseCommand::call() {
    std::filesystem::path outputFile = reportOptions.outputFilePath;
    if (OutputPathCheck::refuseUnusableOutput(outputFile, ReportOptionsMixin::OUTPUT_FILE_OPTION)) {
        return 1;
    }
    std::vector<TestInput> tests = FileTraversalUtils::retrieveTestInputsByInputPaths(testwiseOptions.inputPathNames);
    auto report = quorvane::cli::coverage::TestwiseCoverageReportGenerator::createReport(tests, !testwiseOptions.complete,
                                                                        includeCoverableLines);
    quorvane::cli::coverage::CoverageReportFileWriter::writeReportToFile(outputFile, report);
    return 0;
}

}  // namespace quorvane::cli::coverage
