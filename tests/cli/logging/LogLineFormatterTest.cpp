#include "cli/logging/LogLineFormatter.hpp"

#include <gtest/gtest.h>

#include "foundation/errors/Exceptions.hpp"

namespace {

using quorvane::cli::logging::LogLineFormatter;

TEST(LogLineFormatterTest, QualifiedFunctionNameDropsReturnTypeParametersAndQualifiers) {
    struct Case {
        const char* signature;
        const char* name;
    };
    for (const Case& c : {
             Case{"static void quorvane::build::cli::logging::UserLogUtils::notifyErrorWithStackTrace(std::string_view, "
                  "const halvenot::lib::commons::error::Throwable&)",
                  "quorvane::build::cli::logging::UserLogUtils::notifyErrorWithStackTrace"},
             Case{"static void quorvane::cli::logging::ExecutionStrategy<E>::logVersion(const std::vector<std::"
                  "__cxx11::basic_string<char> >&) [with E = quorvane::build::cli::logging::options::X]",
                  "quorvane::cli::logging::ExecutionStrategy<E>::logVersion"},
             Case{"std::map<int, std::pair<a, b> > ns::f<std::pair<a, b> >(int) const", "ns::f<std::pair<a, b> >"},
             Case{"void ns::C::run()::<lambda(int)>", "ns::C::run"},
             Case{"virtual void (anonymous namespace)::T_Test::TestBody()", "{anonymous}::T_Test::TestBody"},
             Case{"int main(int, char**)", "main"},
             Case{"warn", "warn"},
         }) {
        EXPECT_EQ(LogLineFormatter::qualifiedFunctionName(c.signature), c.name) << c.signature;
    }
}

TEST(LogLineFormatterTest, LocationNamesFunctionFileAndLine) {
    // Just the last path segment is kept, so the output doesn't depend on the directory of the
    // build.
    EXPECT_EQ(LogLineFormatter::formatLocation(spdlog::source_loc{"/src/build/cli/A.cpp", 42, "void ns::A::f()"}),
              "ns::A::f(A.cpp:42)");
    EXPECT_EQ(LogLineFormatter::formatLocation(spdlog::source_loc{}), "???");
}

TEST(LogLineFormatterTest, LineWithErrorEndsWithTheResetAfterTheStackTrace) {
    quorvane::foundation::errors::IllegalStateException error("broken", quorvane::foundation::errors::IOException("io"));
    std::string line = LogLineFormatter::format(spdlog::level::warn, "OTHER", spdlog::source_loc{"A.cpp", 7, "f"},
                                                "Message", &error);
    EXPECT_EQ(line, "\x1b[1m\x1b[3m[OTHER] WARN at f(A.cpp:7): Message\n" + error.stackTrace() + "\x1b[0m");
    EXPECT_EQ(LogLineFormatter::format(spdlog::level::trace, "VERSION", {}, "v", nullptr),
              "\x1b[2m\x1b[3m[VERSION] TRACE at ???: v\x1b[0m");
}

}  // namespace
