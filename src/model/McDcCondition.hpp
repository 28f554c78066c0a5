#pragma once

#include <optional>
#include <string>

#include "foundation/reflect/RecordDescription.hpp"

namespace quorvane::model {

/** One condition of a decision under modified condition/decision coverage. */
class McDcCondition {
public:
    McDcCondition(bool fulfilled, std::optional<std::string> description)
        : description_(std::move(description)), fulfilled_(fulfilled) {}

    const std::optional<std::string>& getDescription() const { return description_; }
    bool isFulfilled() const { return fulfilled_; }

    /** "+ (description)" when fulfilled, else "- (description)". */
    std::string toString() const {
        return std::string(fulfilled_ ? "+" : "-") + " (" + description_.value_or("null") + ")";
    }

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<McDcCondition>("McDcCondition", "halvenot.engine.sourcecode.coverage")
            .withFields(field<&McDcCondition::description_>("description").nullable(),
                        field<&McDcCondition::fulfilled_>("fulfilled"))
            .createdBy([](bool fulfilled, std::optional<std::string> description) {
                return McDcCondition(fulfilled, std::move(description));
            },
                       "fulfilled", "description");
    }

private:
    std::optional<std::string> description_;
    bool fulfilled_;
};

}  // namespace quorvane::model
