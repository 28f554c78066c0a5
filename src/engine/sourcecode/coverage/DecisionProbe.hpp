#pragma once

#include <string>
#include <vector>

#include "engine/sourcecode/coverage/CoverageProbeBase.hpp"
#include "engine/sourcecode/coverage/DecisionProbeConfiguration.hpp"
#include "engine/sourcecode/coverage/McDcCondition.hpp"

namespace halvenot::engine::sourcecode::coverage {

/** A decision probe: true and false counts, the configurations seen and the MC/DC conditions. */
class DecisionProbe : public CoverageProbeBase {
public:
    DecisionProbe(int line, int trueExecutionCount, int falseExecutionCount)
        : CoverageProbeBase(line), trueExecutionCount_(trueExecutionCount), falseExecutionCount_(falseExecutionCount) {}

    int getTrueExecutionCount() const { return trueExecutionCount_; }
    int getFalseExecutionCount() const { return falseExecutionCount_; }
    const std::vector<DecisionProbeConfiguration>& getConfigurations() const { return configurations_; }
    const std::vector<McDcCondition>& getConditions() const { return conditions_; }

    void addConfiguration(DecisionProbeConfiguration configuration) {
        configurations_.push_back(std::move(configuration));
    }
    void addCondition(McDcCondition condition) { conditions_.push_back(std::move(condition)); }

    /** "Decision in line N", a line feed, the configurations and then the conditions, each joined by line feeds. */
    std::string toString() const override;

private:
    int trueExecutionCount_;
    int falseExecutionCount_;
    std::vector<DecisionProbeConfiguration> configurations_;
    std::vector<McDcCondition> conditions_;
};

}  // namespace halvenot::engine::sourcecode::coverage
