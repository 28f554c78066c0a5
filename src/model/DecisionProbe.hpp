#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/collections/UnmodifiableList.hpp"
#include "model/CoverageProbeBase.hpp"
#include "model/DecisionProbeConfiguration.hpp"
#include "model/McDcCondition.hpp"

namespace quorvane::model {

/** A decision probe: true and false counts, the configurations seen and the MC/DC conditions. */
class DecisionProbe : public CoverageProbeBase {
public:
    using Configurations = std::vector<DecisionProbeConfiguration>;
    using Conditions = std::vector<McDcCondition>;

    DecisionProbe(int line, std::int64_t trueExecutionCount, std::int64_t falseExecutionCount)
        : CoverageProbeBase(line), trueExecutionCount_(trueExecutionCount), falseExecutionCount_(falseExecutionCount) {}

    std::int64_t getTrueExecutionCount() const { return trueExecutionCount_; }
    std::int64_t getFalseExecutionCount() const { return falseExecutionCount_; }
    /** A read-only view of the live list; later additions show through it. */
    quorvane::foundation::collections::UnmodifiableList<Configurations> getConfigurations() const;
    quorvane::foundation::collections::UnmodifiableList<Conditions> getConditions() const;

    void addConfiguration(DecisionProbeConfiguration configuration) {
        configurations_.push_back(std::move(configuration));
    }
    void addCondition(McDcCondition condition) { conditions_.push_back(std::move(condition)); }

    /** "Decision in line N", a line feed, the configurations and then the conditions, each joined by line feeds. */
    std::string toString() const override;

    /**
     * The lists are fields set after creation; JSON null for either reads as an empty
     * list, so a probe read from JSON can always be written again.
     */
    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<DecisionProbe>("DecisionProbe", "halvenot.engine.sourcecode.coverage")
            .withBase<CoverageProbeBase>()
            .withFields(field<&DecisionProbe::trueExecutionCount_>("trueExecutionCount"),
                        field<&DecisionProbe::falseExecutionCount_>("falseExecutionCount"),
                        field<&DecisionProbe::configurations_>("configurations"),
                        field<&DecisionProbe::conditions_>("conditions"))
            .createdBy([](int line, std::int64_t trueExecutionCount, std::int64_t falseExecutionCount) {
                return DecisionProbe(line, trueExecutionCount, falseExecutionCount);
            },
                       "line", "trueExecutionCount", "falseExecutionCount");
    }

private:
    std::int64_t trueExecutionCount_;
    std::int64_t falseExecutionCount_;
    Configurations configurations_;
    Conditions conditions_;
};

}  // namespace quorvane::model
