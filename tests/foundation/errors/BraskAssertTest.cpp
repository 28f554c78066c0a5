#include "foundation/errors/BraskAssert.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <type_traits>

namespace {

using quorvane::foundation::errors::AssertionError;
using quorvane::foundation::errors::BraskAssert;
using quorvane::foundation::errors::Exception;

template <class Action>
std::optional<std::string> failureOf(Action action) {
    try {
        action();
    } catch (const AssertionError& error) {
        return error.getMessage();
    }
    return std::nullopt;
}

TEST(BraskAssertTest, FailedChecksRaiseAssertionErrorsWithTheMessage) {
    int value = 1;
    std::shared_ptr<int> none;
    EXPECT_EQ(failureOf([] { BraskAssert::isTrue(false, "exact text"); }), "exact text");
    EXPECT_EQ(failureOf([] { BraskAssert::fail("gone"); }), "gone");
    EXPECT_EQ(failureOf([] { BraskAssert::isNotNull(static_cast<int*>(nullptr)); }), "Reference must not be null");
    EXPECT_EQ(failureOf([&] { BraskAssert::isNotNull(none, "no pointer"); }), "no pointer");
    EXPECT_EQ(failureOf([] { BraskAssert::isNotNull(std::optional<int>()); }), "Reference must not be null");
    EXPECT_EQ(failureOf([] { BraskAssert::isNotNull(std::unique_ptr<int>()); }), "Reference must not be null");
    EXPECT_EQ(failureOf([&] {
                  BraskAssert::isTrue(true, "unused");
                  BraskAssert::isNotNull(&value);
                  BraskAssert::isNotNull(std::optional<int>(0));
                  BraskAssert::throwAssertionErrorIfTestFails(true, "unused");
              }),
              std::nullopt);
}

TEST(BraskAssertTest, AssertionErrorsAreNoOrdinaryExceptions) {
    static_assert(!std::is_base_of_v<Exception, AssertionError>);
    bool caughtAsAssertion = false;
    try {
        try {
            BraskAssert::fail("x");
        } catch (const Exception&) {
            ADD_FAILURE() << "an ordinary handler caught an assertion failure";
        }
    } catch (const AssertionError& error) {
        caughtAsAssertion = true;
        EXPECT_NE(error.stackTrace().find("BraskAssertTest.cpp"), std::string::npos);  // the caller's site
    }
    EXPECT_TRUE(caughtAsAssertion);
}

}  // namespace
