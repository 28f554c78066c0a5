#include "cli/coverage/CompactCommand.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "cli/coverage/CompactCoverageConverter.hpp"
#include "cli/coverage/CoverageReportFileWriter.hpp"
#include "cli/coverage/ReportFileException.hpp"
#include "cli/coverage/ReportFileParsing.hpp"
#include "cli/logging/UserLogUtils.hpp"
#include "cli/shell/CommandOptions.hpp"
#include "cli/shell/ExitHelper.hpp"
#include "cli/shell/OutputPathCheck.hpp"
#include "formats/CoverageReportParserFactory.hpp"
#include "foundation/concurrency/OrderedBatches.hpp"
#include "foundation/concurrency/ThreadUtils.hpp"
#include "foundation/errors/BraskAssert.hpp"
#include "foundation/io/FileSystemUtils.hpp"

namespace quorvane::cli::coverage {

using quorvane::cli::shell::ExitHelper;
using quorvane::cli::shell::OutputPathCheck;

namespace fs = std::filesystem;

namespace {

using quorvane::model::CoverageInfoRetriever;
using quorvane::formats::CoverageReportParserBase;
using quorvane::formats::CoverageReportParserFactory;
using quorvane::formats::ECoverageFormat;
using quorvane::foundation::concurrency::OrderedBatches;
using quorvane::foundation::concurrency::ThreadUtils;
using quorvane::foundation::errors::BraskAssert;
using quorvane::foundation::io::FileSystemUtils;
using quorvane::cli::logging::UserLogUtils;

/**
 * Leaves the registry of a finished conversion to the system: the process ends right
 * after the command, and freeing the millions of blocks of a large run one by one would
 * cost about a tenth of it for nothing. It stays reachable, so leak checks do not count it;
 * a registry left by an earlier call in the same process is freed then.
 */
void leaveToProcessEnd(std::unique_ptr<CoverageInfoRetriever> retriever) {
    static CoverageInfoRetriever* finished = nullptr;
    delete std::exchange(finished, retriever.release());
}

bool existsFollowingLinks(const fs::path& path) {
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    return fs::status_known(status) && status.type() != fs::file_type::not_found;
}

bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(fs::status(path, error));
}

bool isDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(fs::status(path, error));
}

bool isReportFile(const fs::path& path) {
    return isRegularFile(path) && !FileSystemUtils::isSystemFileName(path.filename().string());
}

/** Reports in flight at once; more than this many cores mostly wait for the disk and for memory. */
constexpr std::size_t MOST_REPORTS_AT_ONCE = 16;

/**
 * Whether the format's parser reads each report on its own. The Xcode parser carries the
 * file being read and a pending composite statement over into the next report of the
 * run, so its reports are read one after another by one parser.
 */
bool readsReportsApart(ECoverageFormat format) {
    return format != ECoverageFormat::XCODE;
}

}  // namespace

void CompactCommand::declareOptions(quorvane::cli::shell::CommandOptions& options) {
    options
        .enumeration<quorvane::formats::ECoverageFormat>(
            "-f,--format", format,
            "Report format of input coverage reports. Supported formats are CLOVER, COBERTURA, "
            "QUORVANE_COMPACT_COVERAGE, CTC, GCOV, DOT_COVER, GOLANG_COVERAGE, IEC_COVERAGE,JACOCO, JLINK_CSV, "
            "LAUTERBACH_TRACE32, LCOV, LLVM, SIMPLE, VS_COVERAGE, XCODE.",
            {.label = "<format>", .required = true})
        .mixin(reportOptions)
        .repeatable("-i,--input", inputPathNames,
                    "Path of the report file/directories containing report files that should be parsed. Can be "
                    "used multiple times within the same command.",
                    {.label = "<inputPathName>", .required = true})
        .flag("-u,--include-uncovered-lines", includeUncoveredLines,
              "Optional flag if uncovered lines should be included in the output.\n"
              " This is only relevant information for languages with a pre-processor like C/C++/C#. Default is "
              "false.");
}

int CompactCommand::call() {
    fs::path outputFile = reportOptions.outputFilePath;
    if (OutputPathCheck::refuseUnusableOutput(outputFile, ReportOptionsMixin::OUTPUT_FILE_OPTION)) {
        return 1;
    }
    std::vector<fs::path> files = retrieveFilesFromPathNames(inputPathNames);
    if (files.empty()) {
        UserLogUtils::notifyErrorWithoutStackTrace("The provided input paths do not contain any report file.");
        return 1;
    }
    BraskAssert::isNotNull(format, "The report format is a required option");
    std::unique_ptr<CoverageInfoRetriever> retriever;
    try {
        retriever = parseCoverageReports(files, *format);
    } catch (const ReportFileException& failure) {
        ReportFileParsing::notifyFailure(failure);
        return 1;
    }
    // Entries are made from the registry batch by batch as they are written, never all at once.
    quorvane::cli::coverage::CoverageReportFileWriter::writeReportToFile(
        outputFile, quorvane::cli::coverage::CompactCoverageConverter::streamCompactReport(*retriever, includeUncoveredLines));
    leaveToProcessEnd(std::move(retriever));
    return 0;
}

std::vector<fs::path> CompactCommand::retrieveFilesFromPathNames(const std::vector<std::string>& pathNames) {
    std::vector<fs::path> files;
    for (const std::string& pathName : pathNames) {
        fs::path path = pathName;
        if (!existsFollowingLinks(path)) {
            UserLogUtils::notifyErrorWithoutStackTrace("Input file/directory " + pathName + " does not exist.");
            ExitHelper::exit(1);
        }
        if (isRegularFile(path)) {
            files.push_back(path);
        } else if (isDirectory(path)) {
            auto found = FileSystemUtils::listFilesRecursively(path, isReportFile);
            files.insert(files.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
        }
    }
    return files;
}

std::unique_ptr<CoverageInfoRetriever> CompactCommand::parseCoverageReports(const std::vector<fs::path>& files,
                                                                            ECoverageFormat format) {
    auto retriever = std::make_unique<CoverageInfoRetriever>(true);
    std::size_t workers = std::min(ThreadUtils::availableProcessors(), MOST_REPORTS_AT_ONCE);
    if (files.size() < 2 || workers < 2 || !readsReportsApart(format)) {
        auto parser = CoverageReportParserFactory::createParser(format);
        for (const fs::path& file : files) {
            if (!ReportFileParsing::parseReportFile(*parser, file, *retriever)) {
                UserLogUtils::notifyErrorWithoutStackTrace(ReportFileParsing::noCoverageWarning(file, format));
            }
        }
        return retriever;
    }
    // Each report goes into a registry of its own on a worker thread; they are merged here
    // in the order of the list, which leaves what parsing them one after another does. A
    // failing report fails the run when its turn comes, so the first one in the list wins,
    // and whatever is said about a report is said here, in the order of the list.
    struct ParsedReport {
        std::size_t index;
        std::unique_ptr<CoverageInfoRetriever> coverage;
        bool gaveCoverage;
    };
    std::size_t next = 0;
    OrderedBatches::stream(
        workers,
        [&]() -> std::optional<std::size_t> {
            return next < files.size() ? std::optional<std::size_t>(next++) : std::nullopt;
        },
        [&](std::size_t&& index) {
            ParsedReport report{index, std::make_unique<CoverageInfoRetriever>(true), false};
            report.gaveCoverage = ReportFileParsing::parseReportFile(*CoverageReportParserFactory::createParser(format),
                                                                     files[index], *report.coverage);
            return report;
        },
        [&](ParsedReport&& report) {
            if (!report.gaveCoverage) {
                UserLogUtils::notifyErrorWithoutStackTrace(ReportFileParsing::noCoverageWarning(files[report.index], format));
            }
            retriever->addLater(std::move(*report.coverage));
        });
    return retriever;
}

}  // namespace quorvane::cli::coverage
