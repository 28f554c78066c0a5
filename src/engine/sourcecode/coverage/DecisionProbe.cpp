#include "engine/sourcecode/coverage/DecisionProbe.hpp"

namespace halvenot::engine::sourcecode::coverage {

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

std::string DecisionProbe::toString() const {
    return "Decision in line " + std::to_string(line_) + "\n" + joinByLineFeed(configurations_) +
           joinByLineFeed(conditions_);
}

}  // namespace halvenot::engine::sourcecode::coverage
