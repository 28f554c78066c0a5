#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "formats/CoverageReportParserBase.hpp"
#include "formats/CoverageReportParserFactory.hpp"
#include "foundation/io/FileSystemUtils.hpp"
#include "model/CoverageInfoRetriever.hpp"

namespace quorvane::formats::testing {

using quorvane::model::CoverageInfoRetriever;
using quorvane::model::LineCoverageInfo;

/**
 * The line coverage of every path in registry order, one path a line:
 * "path: F=fully covered P=partially covered N=not covered" (sets as comma lists).
 */
inline std::string describe(const CoverageInfoRetriever& retriever) {
    std::string text;
    for (const auto& [path, info] : retriever.getAllLineCoverage()) {
        text += std::string(path) + ": F=" + info.getFullyCoveredLines().toString() +
                " P=" + info.getPartiallyCoveredLines().toString() + " N=" + info.getUncoveredLines().toString() +
                "\n";
    }
    return text;
}

/** The registry after one parser of the format read the reports in order. */
inline std::string parsed(quorvane::formats::ECoverageFormat format, std::initializer_list<std::string_view> reports) {
    CoverageInfoRetriever retriever;
    auto reportParser = quorvane::formats::CoverageReportParserFactory::createParser(format);
    for (std::string_view report : reports) {
        reportParser->parseCoverageReport(report, retriever);
    }
    return describe(retriever);
}

/** The message of the exception of type E the parse into `retriever` throws, or "no error". */
template <class E>
std::string failureOf(quorvane::formats::ECoverageFormat format, std::string_view report, CoverageInfoRetriever& retriever) {
    try {
        quorvane::formats::CoverageReportParserFactory::createParser(format)->parseCoverageReport(report, retriever);
    } catch (const E& error) {
        return error.getMessage().value_or("");
    }
    return "no error";
}

/** The message of the exception of type E the parse throws, or "no error". */
template <class E>
std::string failureOf(quorvane::formats::ECoverageFormat format, std::string_view report) {
    CoverageInfoRetriever retriever;
    return failureOf<E>(format, report, retriever);
}

/** A report text and the registry it gives (as describe() writes it). */
struct ReportCase {
    const char* report;
    const char* expected;
};

inline void expectParsed(quorvane::formats::ECoverageFormat format, std::initializer_list<ReportCase> cases) {
    for (const ReportCase& testCase : cases) {
        EXPECT_EQ(parsed(format, {testCase.report}), testCase.expected) << testCase.report;
    }
}

/** A piece of a report, which the test puts into a whole report, and the coverage it gives the report's one file. */
struct FragmentCase {
    const char* fragment;
    const char* expected;  // "F=fully covered P=partially covered N=not covered"
};

/** Each fragment, made a report by `wrap`, gives the file `path`, and only it, the expected coverage. */
template <class Wrap>
void expectFileCoverage(quorvane::formats::ECoverageFormat format, const std::string& path, Wrap&& wrap,
                        std::initializer_list<FragmentCase> cases) {
    for (const FragmentCase& testCase : cases) {
        EXPECT_EQ(parsed(format, {wrap(testCase.fragment)}), path + ": " + testCase.expected + "\n")
            << testCase.fragment;
    }
}

/** A report text and the message of the failure it causes. */
struct FailureCase {
    const char* report;
    const char* message;
};

template <class E>
void expectFailures(quorvane::formats::ECoverageFormat format, std::initializer_list<FailureCase> cases) {
    for (const FailureCase& testCase : cases) {
        EXPECT_EQ(failureOf<E>(format, testCase.report), testCase.message) << testCase.report;
    }
}

/** Each report fails with an exception of type E whose message `message` (a value or a matcher) matches. */
template <class E, class Matcher>
void expectFailuresMatching(quorvane::formats::ECoverageFormat format, const Matcher& message,
                            std::initializer_list<std::string> reports) {
    for (const std::string& report : reports) {
        EXPECT_THAT(failureOf<E>(format, report), message) << report;
    }
}

/** Each report fails as expectFailuresMatching() says, and before it adds anything to the registry. */
template <class E, class Matcher>
void expectFailuresBeforeAnyCoverage(quorvane::formats::ECoverageFormat format, const Matcher& message,
                                     std::initializer_list<std::string> reports) {
    for (const std::string& report : reports) {
        CoverageInfoRetriever retriever;
        EXPECT_THAT(failureOf<E>(format, report, retriever), message) << report;
        EXPECT_EQ(describe(retriever), "") << report;
    }
}

inline std::filesystem::path sourceDirectory() {
    return std::filesystem::path(QUORVANE_SOURCE_DIR);
}

inline std::string readFile(const std::filesystem::path& file) {
    return quorvane::foundation::io::FileSystemUtils::readFileBinary(file);
}

/** A committed fixture below tests/fixtures/. */
inline std::string readFixture(const std::string& relativePath) {
    return readFile(sourceDirectory() / "tests" / "fixtures" / relativePath);
}

/**
 * The third-party report folder of a format (shared/ beside the checkout, or beside the
 * folder holding the worktrees), or an empty path when the corpus is absent.
 */
inline std::filesystem::path thirdPartyCorpus(const std::string& format) {
    for (std::filesystem::path base = sourceDirectory().parent_path(); !base.empty();) {
        std::filesystem::path folder = base / "shared" / "corpus" / "thirdparty" / format;
        if (std::filesystem::is_directory(folder)) {
            return folder;
        }
        if (base == sourceDirectory().parent_path()) {
            base = base.parent_path();
        } else {
            break;
        }
    }
    return {};
}

}  // namespace quorvane::formats::testing
