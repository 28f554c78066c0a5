#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/coverage/TestInput.hpp"
#include "formats/ECoverageFormat.hpp"
#include "foundation/collections/InsertionOrderedMap.hpp"
#include "foundation/reflect/RecordDescription.hpp"
#include "model/CoverageInfoRetriever.hpp"
#include "model/testwise/FileInfo.hpp"
#include "model/testwise/TestInfo.hpp"
#include "model/testwise/TestwiseCoverageReport.hpp"

namespace quorvane::cli::coverage {

/**
 * Builds one testwise coverage report from per-test inputs: each test's reports are
 * parsed into a registry of its own, its covered lines are keyed by a file index that
 * every test shares (0, 1, 2, ... in order of first appearance), and the report lists
 * the files in index order and the tests in input order.
 *
 * Everything one report collects belongs to the generator object of that report, so
 * reports made one after another in a process never see each other's files or tests.
 */
class TestwiseCoverageReportGenerator {
public:
    using TestInfo = quorvane::model::testwise::TestInfo;
    using TestwiseCoverageReport = quorvane::model::testwise::TestwiseCoverageReport;

    /** The root object of "metadata.json": the description of one test. */
    struct TestNameInfo {
        std::optional<TestInfo> testInfo;

        static constexpr auto describeRecord() {
            using namespace quorvane::foundation::reflect;
            return record<TestNameInfo>("TestNameInfo", "quorvane.build.cli.coverage.parser")
                .withFields(field<&TestNameInfo::testInfo>("testInfo").nullable());
        }
    };

    /**
     * The report of the tests. Ends the run with status 1 after a message on standard
     * error when a test has a folder that names no coverage format, or when its metadata
     * or reports cannot be read or parsed (a parser's AssertionError passes unchanged).
     */
    static TestwiseCoverageReport createReport(const std::vector<quorvane::cli::coverage::TestInput>& tests, bool partial,
                                               bool includeCoverableLines);

    /**
     * The test description of a "metadata.json" (UTF-8, UTF-16 or UTF-32, told apart by a
     * byte-order mark or the JSON rules); none when the root object has no "testInfo". The
     * reading is strict: unknown members and results in other letter case are refused.
     * Fails with a JsonSerializationException for such a document, a malformed line range
     * and the JSON literal null, or with the IOException of reading the file.
     */
    static std::optional<TestInfo> extractTestInfoFromMetadataJson(const std::filesystem::path& metadataFile);

    /** The test description; a NullReferenceException naming the file when the metadata had none. */
    static const TestInfo& requireTestInfo(const std::optional<TestInfo>& testInfo,
                                           const std::filesystem::path& metadataFile);

    /**
     * The test as it goes into a report: the source's members without "paths", the given
     * coverage and content where present; an absent result becomes PASSED and an absent
     * duration 1 second, each with a message on standard error (result first).
     */
    static TestInfo copyTestInfoWithTestwiseInformation(const TestInfo& source,
                                                        std::optional<TestInfo::Coverage> coverage,
                                                        std::optional<std::string> content);

private:
    using ECoverageFormat = quorvane::formats::ECoverageFormat;
    using CoverageInfoRetriever = quorvane::model::CoverageInfoRetriever;
    using FormatFiles = std::pair<ECoverageFormat, const std::vector<std::filesystem::path>*>;

    explicit TestwiseCoverageReportGenerator(bool includeCoverableLines)
        : includeCoverableLines_(includeCoverableLines) {}

    void buildTestInfos(const std::vector<quorvane::cli::coverage::TestInput>& tests);
    /** The formats of the test's folders, in folder order; ends the run at a folder that names none. */
    static std::vector<FormatFiles> validateCoverageFormats(const quorvane::cli::coverage::TestInput& test);
    void processCoverageBatch(const std::vector<FormatFiles>& folders, CoverageInfoRetriever& retriever);
    void addCoverageToTestInfo(const std::optional<TestInfo>& testInfo, const CoverageInfoRetriever& retriever,
                               const std::filesystem::path& metadataFile);
    std::size_t getOrCreateNextFileIndex(std::string_view path);
    void buildFileInfos();

    bool includeCoverableLines_;
    /** The line coverage of all tests together; filled only for the coverable lines. */
    CoverageInfoRetriever aggregatedCoverageRetriever_{true};
    /** Source path -> file index; iterates in index order. */
    quorvane::foundation::collections::InsertionOrderedMap<std::string, std::size_t> filePathByIndex_;
    std::vector<quorvane::model::testwise::FileInfo> fileInfos_;
    std::vector<TestInfo> testInfos_;
};

}  // namespace quorvane::cli::coverage
