#include "cli/coverage/RawTestwiseCommand.hpp"

#include <optional>

#include "cli/coverage/FileTraversalUtils.hpp"
#include "cli/coverage/ReportFileException.hpp"
#include "cli/coverage/ReportFileParsing.hpp"
#include "cli/coverage/ReportOptionsMixin.hpp"
#include "cli/coverage/TestwiseCoverageReportGenerator.hpp"
#include "cli/logging/UserLogUtils.hpp"
#include "cli/shell/CommandOptions.hpp"
#include "cli/shell/ExitHelper.hpp"
#include "cli/shell/OutputPathCheck.hpp"
#include "formats/ECoverageFormat.hpp"
#include "foundation/errors/Exceptions.hpp"
#include "foundation/io/AtomicFileWriter.hpp"
#include "foundation/io/Base64OutputStream.hpp"
#include "foundation/io/DeflaterOutputStream.hpp"
#include "foundation/io/FileSystemUtils.hpp"
#include "foundation/reflect/EnumTraits.hpp"
#include "json/JsonUtils.hpp"

namespace quorvane::cli::coverage {

using quorvane::cli::shell::ExitHelper;
using quorvane::cli::shell::OutputPathCheck;

namespace fs = std::filesystem;

using quorvane::json::JsonUtils;
using quorvane::foundation::errors::IllegalArgumentException;
using quorvane::foundation::errors::IllegalStateException;
using quorvane::foundation::io::AtomicFileWriter;
using quorvane::foundation::io::FileSystemUtils;
using quorvane::cli::logging::UserLogUtils;

void RawTestwiseCommand::declareOptions(quorvane::cli::shell::CommandOptions& options) {
    options.mixin(testwiseOptions)
        .text(ReportOptionsMixin::OUTPUT_FILE_OPTION, outputFilePath, ReportOptionsMixin::OUTPUT_FILE_DESCRIPTION,
              {.label = ReportOptionsMixin::OUTPUT_FILE_LABEL, .required = true})
        .flag("-u,--uncompressed", isUncompressed,
              "By default, the generated testwise coverage report is compressed to save space. \n"
              "If instead you\u2019d like the generated report to be uncompressed, you can do so by setting this "
              "flag.");
}

int RawTestwiseCommand::call() {
    fs::path outputFile = outputFilePath;
    if (OutputPathCheck::refuseUnusableOutput(outputFile, ReportOptionsMixin::OUTPUT_FILE_OPTION)) {
        return 1;
    }
    std::vector<TestInput> tests = FileTraversalUtils::retrieveTestInputsByInputPaths(testwiseOptions.inputPathNames);
    std::optional<RawTestwiseReport> report;
    try {
        report.emplace(createReport(tests, !testwiseOptions.complete));
    } catch (const ReportFileException& failure) {
        ReportFileParsing::notifyFailure(failure);
        return 1;
    }
    FileSystemUtils::ensureParentDirectoryExists(outputFile);
    if (isUncompressed) {
        writeReportToFile(outputFile, *report);
    } else {
        writeCompressedReportToFile(outputFile, *report);
    }
    return 0;
}

std::string RawTestwiseCommand::getPresentCoverageFormat(const std::vector<TestInput>& tests) {
    std::optional<std::string> found;
    for (const TestInput& test : tests) {
        for (const auto& folder : test.getCoverageFormatToFiles()) {
            if (!found) {
                found = folder.first;
            } else if (*found != folder.first) {
                UserLogUtils::notifyErrorWithoutStackTrace(
                    "Found varying coverage format folders. The raw-testwise command does not support aggregating "
                    "test coverage of multiple coverage formats.");
                ExitHelper::exit(1);
            }
        }
    }
    if (!found) {
        throw IllegalStateException(tests.empty()
                                        ? "No test was found in the input paths."
                                        : "None of the tests has a non-empty coverage format folder. Put the "
                                          "reports of each test into a folder named BULLSEYE next to its "
                                          "metadata.json.");
    }
    if (*found == BULLSEYE_COVERAGE) {
        return *found;
    }
    using quorvane::formats::ECoverageFormat;
    if (!quorvane::foundation::reflect::findEnumByName<ECoverageFormat>(*found)) {
        throw IllegalArgumentException("Unsupported coverage format folder " + *found +
                                       ". The raw-testwise command packs reports of a folder named BULLSEYE.");
    }
    UserLogUtils::notifyMessage("Declared coverage format " + *found + " is not BULLSEYE coverage.");
    return *found;
}

RawTestwiseCommand::RawTestwiseReport RawTestwiseCommand::createReport(const std::vector<TestInput>& tests,
                                                                       bool partial) {
    std::string format = getPresentCoverageFormat(tests);
    std::vector<TestwiseCoverageReportGenerator::TestInfo> entries;
    for (const TestInput& test : tests) {
        const std::vector<fs::path>* files = test.findFiles(format);
        if (files == nullptr) {
            throw IllegalStateException("The test of " + test.getMetadataFile().string() +
                                        " has no non-empty coverage format folder " + format + ".");
        }
        std::optional<TestwiseCoverageReportGenerator::TestInfo> metadata =
            TestwiseCoverageReportGenerator::extractTestInfoFromMetadataJson(test.getMetadataFile());
        const auto& testInfo = TestwiseCoverageReportGenerator::requireTestInfo(metadata, test.getMetadataFile());
        for (const fs::path& file : *files) {
            entries.push_back(TestwiseCoverageReportGenerator::copyTestInfoWithTestwiseInformation(
                testInfo, std::nullopt, ReportFileParsing::readReportFile(file)));
        }
    }
    return RawTestwiseReport(std::move(entries), std::move(format), partial);
}

void RawTestwiseCommand::writeReportToFile(const fs::path& outputFile, const RawTestwiseReport& report) {
    AtomicFileWriter output(outputFile);
    JsonUtils::getObjectMapper().writeValue(output, report);
    output.commit();
}

void RawTestwiseCommand::writeCompressedReportToFile(const fs::path& outputFile, const RawTestwiseReport& report) {
    AtomicFileWriter output(outputFile);
    quorvane::foundation::io::Base64OutputStream base64(output);
    quorvane::foundation::io::DeflaterOutputStream compressor(base64);
    JsonUtils::getObjectMapper().writeValue(compressor, report);
    compressor.finish();
    base64.finish();
    output.commit();
}

}  // namespace quorvane::cli::coverage
