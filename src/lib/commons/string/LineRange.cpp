#include "lib/commons/string/LineRange.hpp"

namespace halvenot::lib::commons::string {

std::string LineRange::toReportString() const {
    if (start_ == end_) {
        return std::to_string(start_);
    }
    return std::to_string(start_) + "-" + std::to_string(end_);
}

}  // namespace halvenot::lib::commons::string
