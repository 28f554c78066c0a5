// Reports whose ranges span the whole line space are converted quickly and in little memory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "foundation/io/FileSystemUtils.hpp"
#include "support/ProcessRunner.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using quorvane::tests::support::ProcessOptions;
using quorvane::tests::support::ProcessResult;
using quorvane::tests::support::ProcessRunner;
using quorvane::tests::support::TemporaryDirectory;

struct HugeReport {
    const char* format;
    const char* fileName;
    std::string content;
    /** Times the converted report holds "1-2147483647". */
    std::size_t fullFiles;
};

std::string simpleReport() {
    std::string report;
    for (int file = 0; file < 100; ++file) {
        report.append("p").append(std::to_string(file)).append(".c\n1-2147483647\n");
    }
    return report;
}

std::string goReport() {
    std::string report = "mode: count\n";
    for (int file = 0; file < 100; ++file) {
        std::string path = "p";
        path.append(std::to_string(file)).append("/x.go:");
        report.append(path).append("1.1,2147483647.2 1 1\n").append(path).append("5.1,1000000.2 1 0\n");
    }
    return report;
}

std::string visualStudioReport() {
    std::string ranges;
    const char* states[] = {"yes", "partial", "no"};
    for (int i = 0; i < 20; ++i) {
        ranges.append(R"(<range source_id="0" covered=")")
            .append(states[i % 3])
            .append(R"(" start_line=")")
            .append(std::to_string(1 + i))
            .append(R"(" start_column="1" end_line=")")
            .append(std::to_string(2147483647 - i))
            .append("\" end_column=\"2\" />\n");
    }
    return R"xml(<?xml version="1.0" encoding="UTF-8" ?>
<results><modules><module name="C.dll" path="C.dll" id="01" block_coverage="1" line_coverage="1"><functions>
<function id="1" token="0x1" name="F()" type_name="T"><ranges>
)xml" + ranges + R"xml(</ranges></function></functions><source_files>
<source_file id="0" path="a.cs" checksum_type="SHA256" checksum="00" /></source_files></module></modules></results>
)xml";
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

TEST(HugeLineRangesEndToEndTest, RangesOverEveryLineCostLittle) {
    const HugeReport reports[] = {
        {"SIMPLE", "huge.simple", simpleReport(), 100},
        {"GOLANG_COVERAGE", "huge.out", goReport(), 100},
        {"VS_COVERAGE", "huge.xml", visualStudioReport(), 1},
    };
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer reserves more address space than any useful limit.
    const std::string limit;
#else
    // A few times what the process needs; the same inputs held page by page need gigabytes.
    const std::string limit = "ulimit -v 2000000 && ";
#endif
    for (const HugeReport& report : reports) {
        TemporaryDirectory directory;
        directory.writeFile(report.fileName, report.content);
        ProcessOptions options;
        options.workingDirectory = directory.path();
        options.timeLimit = std::chrono::milliseconds(20000);
        ProcessResult result = ProcessRunner::run(
            "/bin/sh",
            {"-c", limit + "exec \"$0\" \"$@\"", QUORVANE_BUILD_EXECUTABLE, "coverage", "compact", "-f", report.format,
             "-i", report.fileName, "-o", "out.json"},
            options);
        ASSERT_FALSE(result.timedOut) << report.format;
        ASSERT_EQ(result.status, 0) << report.format << ": " << result.err;
        std::string converted =
            quorvane::foundation::io::FileSystemUtils::readFileBinary(directory.path() / "out.json");
        EXPECT_EQ(occurrences(converted, "\"fullyCoveredLines\":\"1-2147483647\""), report.fullFiles)
            << report.format << ": " << converted.substr(0, 300);
    }
}

}  // namespace
