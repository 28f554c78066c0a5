#include "foundation/errors/Throwable.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/errors/BraskAssert.hpp"

namespace {

using namespace quorvane::foundation::errors;
using quorvane::foundation::errors::AssertionError;
using quorvane::foundation::errors::BraskAssert;
using testing::HasSubstr;
using testing::MatchesRegex;

TEST(ThrowableTest, TextFormAndCauseChain) {
    IOException root("disk full");
    IllegalStateException middle("could not write", root);
    RuntimeException wrapper = RuntimeException::fromCause(middle);
    EXPECT_EQ(root.toString(), "IOException: disk full");
    EXPECT_EQ(UnsupportedOperationException().toString(), "UnsupportedOperationException");
    EXPECT_EQ(wrapper.getMessage(), "IllegalStateException: could not write");
    ASSERT_NE(wrapper.getCause(), nullptr);
    EXPECT_EQ(wrapper.getCause()->typeName(), "IllegalStateException");

    std::string trace = wrapper.stackTrace();
    EXPECT_THAT(trace, MatchesRegex("RuntimeException: IllegalStateException: could not write\n"
                                    "\tat .*ThrowableTest.cpp:[0-9]+\\)\n"
                                    "Caused by: IllegalStateException: could not write\n"
                                    "\tat .*\n"
                                    "Caused by: IOException: disk full\n"
                                    "\tat .*"));
}

TEST(ThrowableTest, RaiseKeepsDynamicType) {
    const Throwable& error = FileNotFoundException("x");
    EXPECT_THROW(error.raise(), FileNotFoundException);
    EXPECT_THROW(error.clone()->raise(), IOException);
}

TEST(ThrowableTest, AssertionsAreNotOrdinaryExceptions) {
    bool caughtAsException = false;
    try {
        try {
            BraskAssert::isTrue(false, "Expected length >= suffix.length()");
        } catch (const Exception&) {
            caughtAsException = true;
        }
    } catch (const AssertionError& error) {
        EXPECT_EQ(error.getMessage(), "Expected length >= suffix.length()");
        EXPECT_THAT(error.stackTrace(), HasSubstr("ThrowableTest.cpp"));
    }
    EXPECT_FALSE(caughtAsException);
    const int* none = nullptr;
    try {
        BraskAssert::isNotNull(none);
        FAIL();
    } catch (const AssertionError& error) {
        EXPECT_EQ(error.getMessage(), "Reference must not be null");
    }
}

}  // namespace
