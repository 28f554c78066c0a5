#include "foundation/system/SystemUtils.hpp"

#include "foundation/system/SystemProperties.hpp"

namespace quorvane::foundation::system {

std::string SystemUtils::getOperatingSystemName() {
    return SystemProperties::get("os.name").value_or("");
}

SystemUtils::EOperatingSystem SystemUtils::getCurrentOperatingSystem() {
    std::string name = getOperatingSystemName();
    // Upper-casing without locale rules: only ASCII letters change case in the names
    // the constants are compared with.
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    for (auto value : quorvane::foundation::reflect::enumValues<EOperatingSystem>()) {
        if (std::string_view(name).starts_with(quorvane::foundation::reflect::enumName(value))) {
            return value;
        }
    }
    return EOperatingSystem::UNKNOWN;
}

}  // namespace quorvane::foundation::system
