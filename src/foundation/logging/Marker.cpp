#include "foundation/logging/Marker.hpp"

namespace quorvane::foundation::logging {

Marker::Marker(std::string name, std::initializer_list<const Marker*> parents)
    : name_(std::move(name)), parents_(parents) {}

bool Marker::isInstanceOf(const Marker& other) const {
    if (this == &other) {
        return true;
    }
    for (const Marker* parent : parents_) {
        if (parent->isInstanceOf(other)) {
            return true;
        }
    }
    return false;
}

const Marker& Marker::flow() {
    static const Marker marker("FLOW");
    return marker;
}

const Marker& Marker::exception() {
    static const Marker marker("EXCEPTION");
    return marker;
}

const Marker& Marker::throwing() {
    static const Marker marker("THROWING", {&exception()});
    return marker;
}

}  // namespace quorvane::foundation::logging
