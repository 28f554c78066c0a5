#pragma once

#include <cstdint>
#include <string>

#include "model/CoverageProbeBase.hpp"

namespace quorvane::model {

/** A statement probe: how often one statement was executed. */
class SimpleStatementCoverageProbe : public CoverageProbeBase {
public:
    SimpleStatementCoverageProbe(int line, std::int64_t executionCount)
        : CoverageProbeBase(line), executionCount_(executionCount) {}

    std::int64_t getExecutionCount() const { return executionCount_; }

    /** "line 12 executed 3 times". */
    std::string toString() const override {
        return "line " + std::to_string(line_) + " executed " + std::to_string(executionCount_) + " times";
    }

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<SimpleStatementCoverageProbe>("SimpleStatementCoverageProbe", "halvenot.engine.sourcecode.coverage")
            .withBase<CoverageProbeBase>()
            .withFields(field<&SimpleStatementCoverageProbe::executionCount_>("executionCount"))
            .createdBy([](int line, std::int64_t executionCount) { return SimpleStatementCoverageProbe(line, executionCount); },
                       "line", "executionCount");
    }

private:
    std::int64_t executionCount_;
};

}  // namespace quorvane::model
