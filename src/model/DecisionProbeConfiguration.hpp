#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/reflect/RecordDescription.hpp"

namespace quorvane::model {

/** One combination of condition values of a decision and how often it occurred. */
class DecisionProbeConfiguration {
public:
    DecisionProbeConfiguration(bool decisionValue, std::int64_t executionCount, std::optional<std::string> description)
        : executionCount_(executionCount), description_(std::move(description)), decisionValue_(decisionValue) {}

    bool getDecisionValue() const { return decisionValue_; }
    const std::optional<std::string>& getDescription() const { return description_; }
    std::int64_t getExecutionCount() const { return executionCount_; }

    /** The execution count and the description in parentheses ("3(a && b)"); the decision value does not show. */
    std::string toString() const {
        return std::to_string(executionCount_) + "(" + description_.value_or("null") + ")";
    }

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<DecisionProbeConfiguration>("DecisionProbeConfiguration", "halvenot.engine.sourcecode.coverage")
            .withFields(field<&DecisionProbeConfiguration::executionCount_>("executionCount"),
                        field<&DecisionProbeConfiguration::description_>("description").nullable(),
                        field<&DecisionProbeConfiguration::decisionValue_>("decisionValue"))
            .createdBy(
                [](bool decisionValue, std::int64_t executionCount, std::optional<std::string> description) {
                    return DecisionProbeConfiguration(decisionValue, executionCount, std::move(description));
                },
                "decisionValue", "executionCount", "description");
    }

private:
    std::int64_t executionCount_;
    std::optional<std::string> description_;
    bool decisionValue_;
};

}  // namespace quorvane::model
