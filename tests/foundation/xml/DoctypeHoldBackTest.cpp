#include "foundation/xml/DoctypeHoldBack.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using quorvane::foundation::xml::DoctypeHoldBack;

/** How many bytes of the text arrive, one by one, before the first of them goes on. */
std::size_t heldBackFor(const std::string& text) {
    DoctypeHoldBack holdBack;
    std::string passed;
    std::size_t arrived = 0;
    std::size_t firstPassed = std::string::npos;
    for (char character : text) {
        ++arrived;
        passed += holdBack.take(std::string_view(&character, 1));
        if (firstPassed == std::string::npos && !passed.empty()) {
            firstPassed = arrived;
        }
    }
    passed += holdBack.rest();
    EXPECT_EQ(passed, text) << "everything goes on, in order";
    return firstPassed;
}

TEST(DoctypeHoldBackTest, TheStartGoesOnOnceTheDeclarationIsWhole) {
    struct Case {
        std::string prolog;  // the text up to the byte after which it may go on
        std::string rest;
    };
    const Case cases[] = {
        // No declaration: the first element lets everything through, once it shows as one.
        {"<r", "oot/>"},
        {"<?xml version='1.0'?>\n<!-- <!DOCTYPE x> -->\n<r", "/>"},
        // A '>' inside a literal, the internal subset or a comment there does not end it.
        {"<!DOCTYPE c SYSTEM 'a>b'>", "<c/>"},
        {"<!DOCTYPE c [ <!ENTITY e \"]>\"> <!-- ]> --> <?pi ]>?> ]>", "<c>&e;</c>"},
        {"<?xml version=\"1.0\"?><!DOCTYPE c PUBLIC \"-//X//DTD>\" \"x.dtd\">", "\n<c/>"},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(heldBackFor(testCase.prolog + testCase.rest), testCase.prolog.size()) << testCase.prolog;
    }
    // Text that never shows its markup goes on at the end.
    EXPECT_EQ(heldBackFor("<!DOCTYPE c SYSTEM 'cut"), std::string::npos);
}

}  // namespace
