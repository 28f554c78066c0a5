#pragma once

#include <array>
#include <string>
#include <string_view>

#include "lib/commons/enums/EnumTraits.hpp"

namespace halvenot::lib::commons::system {

/** Tells which operating system the tool runs on, from the "os.name" property. */
class SystemUtils {
public:
    SystemUtils() = delete;

    enum class EOperatingSystem { WINDOWS, LINUX, MAC, UNKNOWN };

    /** The first constant whose name prefixes the upper-cased "os.name"; UNKNOWN otherwise. */
    static EOperatingSystem getCurrentOperatingSystem();

    static std::string getOperatingSystemName();
    static EOperatingSystem getOperatingSystem() { return getCurrentOperatingSystem(); }
    static bool isWindows() { return getOperatingSystem() == EOperatingSystem::WINDOWS; }
};

}  // namespace halvenot::lib::commons::system

template <>
struct halvenot::lib::commons::enums::EnumTraits<halvenot::lib::commons::system::SystemUtils::EOperatingSystem> {
    static constexpr std::string_view typeName = "EOperatingSystem";
    static constexpr std::array<std::string_view, 4> names = {"WINDOWS", "LINUX", "MAC", "UNKNOWN"};
};
