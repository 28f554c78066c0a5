#include "foundation/system/SystemUtils.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/system/SystemProperties.hpp"

namespace {

using quorvane::foundation::system::SystemProperties;
using quorvane::foundation::system::SystemUtils;
using EOperatingSystem = SystemUtils::EOperatingSystem;
using testing::ElementsAre;

TEST(SystemUtilsTest, TellsTheOperatingSystemByNamePrefix) {
    const auto platform = SystemProperties::get("os.name");
    struct Case {
        std::string_view name;
        EOperatingSystem system;
    };
    const Case cases[] = {
        {"Mac OS X", EOperatingSystem::MAC},        {"Linux", EOperatingSystem::LINUX},
        {"Windows 11", EOperatingSystem::WINDOWS},  {"windows", EOperatingSystem::WINDOWS},
        {"Darwin", EOperatingSystem::UNKNOWN},      {"", EOperatingSystem::UNKNOWN},
    };
    for (const auto& c : cases) {
        SystemProperties::set("os.name", c.name);
        EXPECT_EQ(SystemUtils::getOperatingSystem(), c.system) << c.name;
        EXPECT_EQ(SystemUtils::isWindows(), c.system == EOperatingSystem::WINDOWS) << c.name;
    }
    SystemProperties::set("os.name", *platform);
#if defined(__linux__)
    EXPECT_EQ(SystemUtils::getOperatingSystemName(), "Linux");
    EXPECT_EQ(SystemUtils::getCurrentOperatingSystem(), EOperatingSystem::LINUX);
#endif
}

TEST(SystemUtilsTest, ArgumentsSetPropertiesAndLeaveTheRest) {
    auto rest = SystemProperties::extractFromArguments(
        {"coverage", "-Dquorvane.test.a=1=2", "-D=x", "-Dquorvane.test.b=", "-Dnovalue", "--out", "-D"});
    EXPECT_THAT(rest, ElementsAre("coverage", "-D=x", "-Dnovalue", "--out", "-D"));
    EXPECT_EQ(SystemProperties::get("quorvane.test.a"), "1=2");
    EXPECT_EQ(SystemProperties::get("quorvane.test.b"), "");
    SystemProperties::clear("quorvane.test.a");
    SystemProperties::clear("quorvane.test.b");
}

}  // namespace
