#include "cli/coverage/TestwiseCoverageReportGenerator.hpp"

#include <system_error>

#include "cli/coverage/ReportFileException.hpp"
#include "cli/coverage/ReportFileParsing.hpp"
#include "cli/logging/UserLogUtils.hpp"
#include "cli/shell/ExitHelper.hpp"
#include "formats/CoverageReportParserFactory.hpp"
#include "foundation/errors/AssertionError.hpp"
#include "foundation/errors/Exceptions.hpp"
#include "foundation/io/EByteOrderMark.hpp"
#include "foundation/io/FileSystemUtils.hpp"
#include "foundation/io/TextDecoder.hpp"
#include "foundation/reflect/EnumTraits.hpp"
#include "foundation/text/StringUtils.hpp"
#include "json/JsonMapper.hpp"
#include "json/JsonOptions.hpp"
#include "json/JsonSerializationException.hpp"
#include "json/JsonUtils.hpp"

namespace quorvane::cli::coverage {

using quorvane::cli::shell::ExitHelper;

namespace fs = std::filesystem;

using quorvane::json::JsonMapper;
using quorvane::json::JsonOptions;
using quorvane::json::JsonSerializationException;
using quorvane::json::JsonUtils;
using quorvane::model::testwise::FileInfo;
using quorvane::foundation::errors::Exception;
using quorvane::foundation::io::FileSystemUtils;
using quorvane::foundation::io::ETextEncoding;
using quorvane::cli::logging::UserLogUtils;

namespace {

constexpr int REPORT_VERSION = 2;
constexpr double DEFAULT_DURATION_SECONDS = 1.0;

const JsonMapper& strictMapper() {
    static constexpr JsonMapper MAPPER(JsonOptions::strictReader());
    return MAPPER;
}

/**
 * The encoding of a JSON text without byte-order mark: its first two characters are
 * ASCII, so the pattern of zero bytes among the first four tells the encoding.
 */
ETextEncoding unmarkedJsonEncoding(std::string_view bytes) {
    auto zero = [&](std::size_t at) { return bytes[at] == '\0'; };
    if (bytes.size() >= 4) {
        if (zero(0) && zero(1) && zero(2) && !zero(3)) return ETextEncoding::UTF_32BE;
        if (!zero(0) && zero(1) && zero(2) && zero(3)) return ETextEncoding::UTF_32LE;
        if (zero(0) && !zero(1) && zero(2) && !zero(3)) return ETextEncoding::UTF_16BE;
        if (!zero(0) && zero(1) && !zero(2) && zero(3)) return ETextEncoding::UTF_16LE;
    } else if (bytes.size() >= 2) {
        if (zero(0) && !zero(1)) return ETextEncoding::UTF_16BE;
        if (!zero(0) && zero(1)) return ETextEncoding::UTF_16LE;
    }
    return ETextEncoding::UTF_8;
}

std::string decodeJsonDocument(std::string bytes) {
    if (quorvane::foundation::io::determineBOM(bytes)) {
        return quorvane::foundation::text::StringUtils::bytesToString(bytes);
    }
    ETextEncoding encoding = unmarkedJsonEncoding(bytes);
    return quorvane::foundation::io::TextDecoder::decodeOwned(std::move(bytes), encoding);
}

std::string supportedFormatList() {
    std::string list = "[";
    for (std::string_view name : quorvane::foundation::reflect::EnumTraits<quorvane::formats::ECoverageFormat>::names) {
        if (list.size() > 1) {
            list += ", ";
        }
        list += name;
    }
    list += ']';
    return list;
}

/**
 * Why a test could not be processed: for a report file the file and its parser's failure,
 * otherwise the innermost cause, which holds the position in the metadata.
 */
std::string reasonOf(const Exception& failure) {
    if (dynamic_cast<const ReportFileException*>(&failure) != nullptr) {
        return ReportFileException::describe(failure);
    }
    const quorvane::foundation::errors::Throwable* innermost = &failure;
    while (innermost->getCause() != nullptr) {
        innermost = innermost->getCause();
    }
    return innermost->toString();
}

std::string absolutePathText(const fs::path& path) {
    std::error_code ignored;
    fs::path absolute = fs::absolute(path, ignored);
    return (absolute.empty() ? path : absolute).string();
}

}  // namespace

TestwiseCoverageReportGenerator::TestwiseCoverageReport TestwiseCoverageReportGenerator::createReport(
    const std::vector<TestInput>& tests, bool partial, bool includeCoverableLines) {
    TestwiseCoverageReportGenerator generator(includeCoverableLines);
    generator.buildTestInfos(tests);
    generator.buildFileInfos();
    return TestwiseCoverageReport(REPORT_VERSION, partial, std::move(generator.fileInfos_),
                                  std::move(generator.testInfos_));
}

void TestwiseCoverageReportGenerator::buildTestInfos(const std::vector<TestInput>& tests) {
    for (const TestInput& test : tests) {
        try {
            std::vector<FormatFiles> folders = validateCoverageFormats(test);
            std::optional<TestInfo> testInfo = extractTestInfoFromMetadataJson(test.getMetadataFile());
            CoverageInfoRetriever retriever(true);
            processCoverageBatch(folders, retriever);
            addCoverageToTestInfo(testInfo, retriever, test.getMetadataFile());
        } catch (const Exception& failure) {
            // The reason is told without --stacktrace: among many tests, the user must see which and why.
            UserLogUtils::notifyErrorWithStackTrace("Could not process coverage with test info from metadata.json " +
                                                        absolutePathText(test.getMetadataFile()) + ": " +
                                                        reasonOf(failure),
                                                    failure);
            ExitHelper::exit(1);
        }
    }
}

std::vector<TestwiseCoverageReportGenerator::FormatFiles> TestwiseCoverageReportGenerator::validateCoverageFormats(
    const TestInput& test) {
    std::vector<FormatFiles> folders;
    for (const auto& [name, files] : test.getCoverageFormatToFiles()) {
        std::optional<ECoverageFormat> format = quorvane::foundation::reflect::findEnumByName<ECoverageFormat>(name);
        if (!format) {
            UserLogUtils::notifyErrorWithoutStackTrace(
                "Found unsupported format folder " + name + " in directory " +
                absolutePathText(test.getMetadataFile().parent_path()) +
                ". Supported formats are: " + supportedFormatList());
            ExitHelper::exit(1);
        }
        folders.emplace_back(*format, &files);
    }
    return folders;
}

std::optional<TestwiseCoverageReportGenerator::TestInfo> TestwiseCoverageReportGenerator::extractTestInfoFromMetadataJson(
    const fs::path& metadataFile) {
    std::string text = decodeJsonDocument(FileSystemUtils::readFileBinary(metadataFile));
    std::optional<TestNameInfo> document;
    try {
        document = JsonUtils::safeConvert(
            [&](const JsonMapper& mapper) { return mapper.readValue<TestNameInfo>(text); }, strictMapper());
    } catch (const quorvane::foundation::errors::AssertionError& failure) {
        // A malformed line range: bad input like any other, not a broken precondition.
        throw JsonSerializationException("Invalid line range in " + metadataFile.string(), failure);
    } catch (const JsonSerializationException& failure) {
        // Among many tests, the failure must say which file it is about.
        // It takes over the reader's cause, so the chain does not tell the same twice.
        const auto& cause = failure.getCause() != nullptr ? *failure.getCause() : failure;
        throw JsonSerializationException("Cannot read the test description in " + metadataFile.string(), cause);
    }
    if (!document) {
        throw JsonSerializationException(metadataFile.string() + " holds null instead of a test description.");
    }
    return std::move(document->testInfo);
}

void TestwiseCoverageReportGenerator::processCoverageBatch(const std::vector<FormatFiles>& folders,
                                                           CoverageInfoRetriever& retriever) {
    for (const auto& [format, files] : folders) {
        // One parser per folder: a parser that carries state from report to report keeps it within the folder.
        auto parser = quorvane::formats::CoverageReportParserFactory::createParser(format);
        for (const fs::path& file : *files) {
            UserLogUtils::notifyMessage("Converting " + absolutePathText(file) + "...");
            if (!ReportFileParsing::parseReportFile(*parser, file, retriever)) {
                UserLogUtils::notifyErrorWithoutStackTrace(ReportFileParsing::noCoverageWarning(file, format));
            }
        }
    }
    if (includeCoverableLines_) {
        // Merging keeps the stronger state, so merging the test's final coverage once equals merging per folder.
        for (const auto& [path, info] : retriever.getAllLineCoverage()) {
            aggregatedCoverageRetriever_.getOrCreateLineCoverageInfo(path).addAll(info);
        }
    }
}

void TestwiseCoverageReportGenerator::addCoverageToTestInfo(const std::optional<TestInfo>& testInfo,
                                                            const CoverageInfoRetriever& retriever,
                                                            const fs::path& metadataFile) {
    TestInfo::Coverage coverage;
    for (const auto& [path, info] : retriever.getAllLineCoverage()) {
        std::size_t index = getOrCreateNextFileIndex(path);
        auto covered = info.getCoveredLines();
        if (!covered.isEmpty()) {
            coverage.emplace(std::to_string(index), std::move(covered));
        }
    }
    testInfos_.push_back(copyTestInfoWithTestwiseInformation(requireTestInfo(testInfo, metadataFile),
                                                             std::move(coverage), std::nullopt));
}

const TestwiseCoverageReportGenerator::TestInfo& TestwiseCoverageReportGenerator::requireTestInfo(
    const std::optional<TestInfo>& testInfo, const fs::path& metadataFile) {
    if (!testInfo) {
        throw quorvane::foundation::errors::NullReferenceException(metadataFile.string() +
                                                                    " has no \"testInfo\" object.");
    }
    return *testInfo;
}

TestwiseCoverageReportGenerator::TestInfo TestwiseCoverageReportGenerator::copyTestInfoWithTestwiseInformation(
    const TestInfo& source, std::optional<TestInfo::Coverage> coverage, std::optional<std::string> content) {
    const std::string name = source.uniformPath.value_or("null");
    auto result = source.result;
    if (!result) {
        UserLogUtils::notifyErrorWithoutStackTrace("You did not specify a test result for test " + name +
                                                   ". Using default of PASSED. You should explicitly set a test "
                                                   "result in the metadata.json");
        result = TestInfo::ETestExecutionResult::PASSED;
    }
    auto duration = source.duration;
    if (!duration) {
        UserLogUtils::notifyErrorWithoutStackTrace("You did not specify a duration for test " + name +
                                                   ". Using default of 1s. You should explicitly set a duration "
                                                   "in the metadata.json");
        duration = DEFAULT_DURATION_SECONDS;
    }
    return TestInfo(source, duration, result, std::move(coverage), std::move(content));
}

std::size_t TestwiseCoverageReportGenerator::getOrCreateNextFileIndex(std::string_view path) {
    std::size_t next = filePathByIndex_.size();
    return filePathByIndex_.getOrCreate(path, [next] { return next; });
}

void TestwiseCoverageReportGenerator::buildFileInfos() {
    for (const auto& [path, index] : filePathByIndex_) {
        std::optional<FileInfo::CompactLines> coverableLines;
        if (includeCoverableLines_) {
            const auto* info = aggregatedCoverageRetriever_.getAllLineCoverage().find(path);
            coverableLines = info != nullptr ? info->getAllCoverableLines() : FileInfo::CompactLines();
        }
        fileInfos_.emplace_back(std::string(path), std::move(coverableLines));
    }
}

}  // namespace quorvane::cli::coverage
