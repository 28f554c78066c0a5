#include "engine/sourcecode/coverage/DecisionProbe.hpp"

#include "lib/commons/collections/CollectionUtils.hpp"

namespace halvenot::engine::sourcecode::coverage {

using lib::commons::collections::CollectionUtils;
using lib::commons::collections::UnmodifiableList;

namespace {

template <class Items>
std::string joinByLineFeed(const Items& items) {
    std::string text;
    bool first = true;
    for (const auto& item : items) {
        if (!first) {
            text += '\n';
        }
        first = false;
        text += item.toString();
    }
    return text;
}

}  // namespace

UnmodifiableList<DecisionProbe::Configurations> DecisionProbe::getConfigurations() const {
    return CollectionUtils::asUnmodifiable(configurations_);
}

UnmodifiableList<DecisionProbe::Conditions> DecisionProbe::getConditions() const {
    return CollectionUtils::asUnmodifiable(conditions_);
}

std::string DecisionProbe::toString() const {
    return "Decision in line " + std::to_string(line_) + "\n" + joinByLineFeed(configurations_) +
           joinByLineFeed(conditions_);
}

}  // namespace halvenot::engine::sourcecode::coverage
