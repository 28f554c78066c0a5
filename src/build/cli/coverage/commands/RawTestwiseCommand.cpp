#include "build/cli/coverage/commands/RawTestwiseCommand.hpp"

#include <optional>

#include "build/cli/ExitHelper.hpp"
#include "build/cli/commandline/CommandOptions.hpp"
#include "build/cli/coverage/commands/FileTraversalUtils.hpp"
#include "build/cli/OutputPathCheck.hpp"
#include "build/cli/coverage/commands/ReportOptionsMixin.hpp"
#include "build/cli/coverage/parser/TestwiseCoverageReportGenerator.hpp"
#include "build/cli/logging/UserLogUtils.hpp"
#include "engine/commons/util/JsonUtils.hpp"
#include "lib/commons/enums/EnumTraits.hpp"
#include "lib/commons/error/Exceptions.hpp"
#include "lib/commons/filesystem/AtomicFileWriter.hpp"
#include "lib/commons/filesystem/FileSystemUtils.hpp"
#include "lib/commons/io/Base64OutputStream.hpp"
#include "lib/commons/io/DeflaterOutputStream.hpp"
#include "reportparser/parser/ECoverageFormat.hpp"

namespace quorvane::build::cli::coverage::commands {

namespace fs = std::filesystem;

using halvenot::engine::commons::util::JsonUtils;
using halvenot::lib::commons::error::IllegalArgumentException;
using halvenot::lib::commons::error::IllegalStateException;
using halvenot::lib::commons::filesystem::AtomicFileWriter;
using halvenot::lib::commons::filesystem::FileSystemUtils;
using logging::UserLogUtils;
using parser::TestwiseCoverageReportGenerator;

void RawTestwiseCommand::declareOptions(commandline::CommandOptions& options) {
    // The output option takes its names and texts from ReportOptionsMixin but binds to this
    // class's own field, so a change of wording there shows up here as well.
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
    RawTestwiseReport report = createReport(tests, !testwiseOptions.complete);
    FileSystemUtils::ensureParentDirectoryExists(outputFile);
    if (isUncompressed) {
        writeReportToFile(outputFile, report);
    } else {
        writeCompressedReportToFile(outputFile, report);
    }
    return 0;
}

// The first folder name found sets the format, and every further name must match it exactly,
// including case. One test with BULLSEYE and LCOV folders is refused just like two tests with one
// of them each.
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
    // Nothing is found either without tests or when no test has a folder entry, since folders
    // without reports are not recorded. The message tells the two apart.
    if (!found) {
        throw IllegalStateException(tests.empty()
                                        ? "No test was found in the input paths."
                                        : "None of the tests has a non-empty coverage format folder. Put the "
                                          "reports of each test into a folder named BULLSEYE next to its "
                                          "metadata.json.");
    }
    // Accepted before the lookup below, so this name works whether or not the enum has a constant
    // for it.
    if (*found == BULLSEYE_COVERAGE) {
        return *found;
    }
    using reportparser::parser::ECoverageFormat;
    if (!halvenot::lib::commons::enums::findEnumByName<ECoverageFormat>(*found)) {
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
        // The format check rules out differing folders but not absent ones. If one test has
        // BULLSEYE and another has no folder, the check passes and the second test fails here.
        if (files == nullptr) {
            throw IllegalStateException("The test of " + test.getMetadataFile().string() +
                                        " has no non-empty coverage format folder " + format + ".");
        }
        // Kept in a named local because testInfo may refer into it and is used until the end of
        // the inner loop.
        std::optional<TestwiseCoverageReportGenerator::TestInfo> metadata =
            TestwiseCoverageReportGenerator::extractTestInfoFromMetadataJson(test.getMetadataFile());
        const auto& testInfo = TestwiseCoverageReportGenerator::requireTestInfo(metadata, test.getMetadataFile());
        // The metadata is read once per test and copied for each file: three reports give three
        // entries with the same test information and different contents.
        for (const fs::path& file : *files) {
            entries.push_back(TestwiseCoverageReportGenerator::copyTestInfoWithTestwiseInformation(
                testInfo, std::nullopt, FileSystemUtils::readFile(file)));
        }
    }
    return RawTestwiseReport(std::move(entries), std::move(format), partial);
}

void RawTestwiseCommand::writeReportToFile(const fs::path& outputFile, const RawTestwiseReport& report) {
    AtomicFileWriter output(outputFile);
    JsonUtils::getObjectMapper().writeValue(output, report);
    // An exception during serialising skips this call, so an incomplete report is never committed.
    output.commit();
}

// The JSON flows through the compressor into the Base64 encoder and from there into the file, so
// the streams are built from the file outwards.
void RawTestwiseCommand::writeCompressedReportToFile(const fs::path& outputFile, const RawTestwiseReport& report) {
    AtomicFileWriter output(outputFile);
    halvenot::lib::commons::io::Base64OutputStream base64(output);
    halvenot::lib::commons::io::DeflaterOutputStream compressor(base64);
    JsonUtils::getObjectMapper().writeValue(compressor, report);
    // The streams are finished in the direction of the data. The compressor first passes on its
    // remaining bytes, and only then can the encoder close its last group: 10 compressed bytes
    // make three groups of three, with one byte left over. In the reverse order the end of the
    // data would come too late.
    compressor.finish();
    base64.finish();
    output.commit();
}

}  // namespace quorvane::build::cli::coverage::commands
