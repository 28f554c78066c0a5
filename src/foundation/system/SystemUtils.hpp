#pragma once

#include <array>
#include <string>
#include <string_view>

#include "foundation/reflect/EnumTraits.hpp"

namespace quorvane::foundation::system {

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

}  // namespace quorvane::foundation::system

template <>
struct quorvane::foundation::reflect::EnumTraits<quorvane::foundation::system::SystemUtils::EOperatingSystem> {
    static constexpr std::string_view typeName = "EOperatingSystem";
    static constexpr std::array<std::string_view, 4> names = {"WINDOWS", "LINUX", "MAC", "UNKNOWN"};
};
