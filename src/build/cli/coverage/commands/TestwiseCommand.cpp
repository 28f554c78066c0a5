#include "build/cli/coverage/commands/TestwiseCommand.hpp"

#include <filesystem>

#include "build/cli/commandline/CommandOptions.hpp"
#include "build/cli/coverage/commands/FileTraversalUtils.hpp"
#include "build/cli/OutputPathCheck.hpp"
#include "build/cli/coverage/parser/CoverageReportFileWriter.hpp"
#include "build/cli/coverage/parser/TestwiseCoverageReportGenerator.hpp"

namespace quorvane::build::cli::coverage::commands {

void TestwiseCommand::declareOptions(commandline::CommandOptions& options) {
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
    auto report = parser::TestwiseCoverageReportGenerator::createReport(tests, !testwiseOptions.complete,
                                                                        includeCoverableLines);
    parser::CoverageReportFileWriter::writeReportToFile(outputFile, report);
    return 0;
}

}  // namespace quorvane::build::cli::coverage::commands
