#include "model/DecisionProbe.hpp"

#include "foundation/collections/CollectionUtils.hpp"
#include "foundation/text/StringUtils.hpp"

namespace quorvane::model {

using quorvane::foundation::collections::CollectionUtils;
using quorvane::foundation::collections::UnmodifiableList;
using quorvane::foundation::text::StringUtils;

UnmodifiableList<DecisionProbe::Configurations> DecisionProbe::getConfigurations() const {
    return CollectionUtils::asUnmodifiable(configurations_);
}

UnmodifiableList<DecisionProbe::Conditions> DecisionProbe::getConditions() const {
    return CollectionUtils::asUnmodifiable(conditions_);
}

std::string DecisionProbe::toString() const {
    return "Decision in line " + std::to_string(line_) + "\n" + StringUtils::concat(configurations_, "\n") +
           StringUtils::concat(conditions_, "\n");
}

}  // namespace quorvane::model
