#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/lines/CompactLines.hpp"
#include "foundation/reflect/RecordDescription.hpp"
#include "model/testwise/ETestExecutionResult.hpp"
#include "model/testwise/TestInfo.hpp"

namespace quorvane::model::testwise {

/** One execution unit with the tests it holds; part of the format, never made by the tool. */
class ExecutionUnitInfo {
public:
    using ETestExecutionResult = quorvane::model::testwise::ETestExecutionResult;
    using Coverage = TestInfo::Coverage;

    std::optional<std::string> uniformPath;
    std::optional<ETestExecutionResult> result;
    std::optional<std::string> hash;
    /** Seconds. */
    std::optional<double> durationSeconds;
    std::optional<Coverage> coverage;
    std::vector<TestInfo> tests;
    std::optional<std::string> externalLink;

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<ExecutionUnitInfo>("ExecutionUnitInfo", "halvenot.engine.sourcecode.coverage.testwise_coverage")
            .withFields(field<&ExecutionUnitInfo::uniformPath>("uniformPath"),
                        field<&ExecutionUnitInfo::result>("result").nullable(),
                        field<&ExecutionUnitInfo::hash>("hash").nullable(),
                        field<&ExecutionUnitInfo::durationSeconds>("durationSeconds").json("duration").nullable(),
                        field<&ExecutionUnitInfo::coverage>("coverage").asLineRanges(),
                        field<&ExecutionUnitInfo::tests>("tests"),
                        field<&ExecutionUnitInfo::externalLink>("externalLink").nullable());
    }
};

}  // namespace quorvane::model::testwise
