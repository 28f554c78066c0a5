#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/lines/CompactLines.hpp"
#include "foundation/reflect/RecordDescription.hpp"
#include "model/testwise/ETestExecutionResult.hpp"
#include "model/testwise/PathCoverage.hpp"
#include "model/testwise/TestParameter.hpp"

namespace quorvane::model::testwise {

/**
 * One test: what `metadata.json` says of it and, in a report, its coverage (testwise)
 * or its unconverted report text (raw testwise). Every member may be absent, and an
 * absent member stays absent through a read and a write. The covered lines per file
 * are range strings in JSON; a testwise report keys them by the file's index.
 */
class TestInfo {
public:
    using ETestExecutionResult = quorvane::model::testwise::ETestExecutionResult;
    using CompactLines = quorvane::foundation::lines::CompactLines;
    using Coverage = std::map<std::string, CompactLines>;

    TestInfo() = default;

    /** The reading constructor: every member but `paths`, stored as given. */
    TestInfo(std::optional<std::string> uniformPath, std::optional<std::vector<std::string>> testLocations,
             std::optional<std::vector<TestParameter>> parameters, std::optional<std::string> content,
             std::optional<double> duration, std::optional<ETestExecutionResult> result,
             std::optional<std::string> message, std::optional<std::string> readableName,
             std::optional<std::string> hash, std::optional<Coverage> coverage,
             std::optional<std::map<std::string, std::string>> properties, std::optional<std::string> externalLink,
             std::optional<std::vector<std::string>> associatedSpecItems);

    /**
     * A new test with every member of `other` except `paths` (absent), the given
     * duration and result, and the given coverage and content where they are present
     * (those of `other` otherwise).
     */
    TestInfo(const TestInfo& other, std::optional<double> duration, std::optional<ETestExecutionResult> result,
             std::optional<Coverage> coverage, std::optional<std::string> content);

    TestInfo(TestInfo&&) noexcept = default;
    TestInfo& operator=(TestInfo&&) noexcept = default;

    std::optional<std::string> uniformPath;
    std::optional<std::vector<std::string>> testLocations;
    std::optional<std::vector<TestParameter>> parameters;
    std::optional<std::string> content;
    /** Seconds. */
    std::optional<double> duration;
    std::optional<ETestExecutionResult> result;
    std::optional<std::string> message;
    /** Set by no constructor; a copy never takes it over. */
    std::optional<std::vector<PathCoverage>> paths;
    std::optional<std::string> readableName;
    std::optional<std::string> hash;
    std::optional<Coverage> coverage;
    std::optional<std::map<std::string, std::string>> properties;
    std::optional<std::string> externalLink;
    std::optional<std::vector<std::string>> associatedSpecItems;

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<TestInfo>("TestInfo", "halvenot.engine.sourcecode.coverage.testwise_coverage")
            .withFields(field<&TestInfo::uniformPath>("uniformPath"), field<&TestInfo::testLocations>("testLocations"),
                        field<&TestInfo::parameters>("parameters").nullable(),
                        field<&TestInfo::content>("content").nullable(), field<&TestInfo::duration>("duration"),
                        field<&TestInfo::result>("result"), field<&TestInfo::message>("message").nullable(),
                        field<&TestInfo::paths>("paths").nullable(),
                        field<&TestInfo::readableName>("readableName").nullable(),
                        field<&TestInfo::hash>("hash").nullable(),
                        field<&TestInfo::coverage>("coverage").nullable().asLineRanges(),
                        field<&TestInfo::properties>("properties").nullable(),
                        field<&TestInfo::externalLink>("externalLink").nullable(),
                        field<&TestInfo::associatedSpecItems>("associatedSpecItems").nullable())
            .createdBy(
                [](std::optional<std::string> uniformPath, std::optional<std::vector<std::string>> testLocations,
                   std::optional<std::vector<TestParameter>> parameters, std::optional<std::string> content,
                   std::optional<double> duration, std::optional<ETestExecutionResult> result,
                   std::optional<std::string> message, std::optional<std::string> readableName,
                   std::optional<std::string> hash, std::optional<Coverage> coverage,
                   std::optional<std::map<std::string, std::string>> properties,
                   std::optional<std::string> externalLink, std::optional<std::vector<std::string>> associatedSpecItems) {
                    return TestInfo(std::move(uniformPath), std::move(testLocations), std::move(parameters),
                                    std::move(content), duration, result, std::move(message), std::move(readableName),
                                    std::move(hash), std::move(coverage), std::move(properties),
                                    std::move(externalLink), std::move(associatedSpecItems));
                },
                "uniformPath", "testLocations", "parameters", "content", "duration", "result", "message",
                "readableName", "hash", "coverage", "properties", "externalLink", "associatedSpecItems")
            // Written by tools that also serialise the derived emptiness flag; it carries no data.
            .ignoringJsonProperties("empty");
    }

    /** A copy of covered lines per file, each line set its own. */
    static std::optional<Coverage> copyCoverage(const std::optional<Coverage>& coverage);
};

}  // namespace quorvane::model::testwise
