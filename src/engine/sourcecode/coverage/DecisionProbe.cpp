/*
 * Hands out the lists of a decision probe as read-only views and renders the probe as text.
 */
#include "engine/sourcecode/coverage/DecisionProbe.hpp"

#include "lib/commons/collections/CollectionUtils.hpp"
#include "lib/commons/string/StringUtils.hpp"

namespace halvenot::engine::sourcecode::coverage {

using lib::commons::collections::CollectionUtils;
using lib::commons::collections::UnmodifiableList;
using lib::commons::string::StringUtils;

// The view refers to this probe's own list, so it is of use only while the probe lives.
UnmodifiableList<DecisionProbe::Configurations> DecisionProbe::getConfigurations() const {
    return CollectionUtils::asUnmodifiable(configurations_);
}

UnmodifiableList<DecisionProbe::Conditions> DecisionProbe::getConditions() const {
    return CollectionUtils::asUnmodifiable(conditions_);
}

std::string DecisionProbe::toString() const {
    // The line feed after the line number is written even when both lists are empty.
    return "Decision in line " + std::to_string(line_) + "\n" + StringUtils::concat(configurations_, "\n") +
           StringUtils::concat(conditions_, "\n");
}

}  // namespace halvenot::engine::sourcecode::coverage
