#include "formats/jacoco/XmlNameUnescaper.hpp"

#include <gtest/gtest.h>

namespace {

using quorvane::formats::jacoco::XmlNameUnescaper;

TEST(XmlNameUnescaperTest, ResolvesPredefinedEntitiesAndCharacterReferencesOnce) {
    struct Case {
        const char* text;
        const char* expected;
    };
    for (const Case& testCase : std::initializer_list<Case>{
             {"org/x&amp;y", "org/x&y"},
             {"&quot;&amp;&lt;&gt;&apos;", "\"&<>'"},
             // The resolved ampersand does not start another reference.
             {"&amp;lt;", "&lt;"},
             {"&#65;&#x42;&#X43;&#x00044;", "ABCD"},
             {"&#x1F600;&#128512;", "\U0001F600\U0001F600"},
             // Left as written: no semicolon, no digits, digits of another base, unknown entities,
             // capitalised entities, and references that name no Unicode scalar value.
             {"&#65 &#x; &#; &#12a; &#xG1; &nbsp; &AMP; & a&", "&#65 &#x; &#; &#12a; &#xG1; &nbsp; &AMP; & a&"},
             {"&#xD800;&#x110000;&#99999999999999999999;", "&#xD800;&#x110000;&#99999999999999999999;"},
             {"&#x10FFFF;", "\U0010FFFF"},
             {"plain", "plain"},
             {"", ""},
         }) {
        EXPECT_EQ(XmlNameUnescaper::unescape(testCase.text), testCase.expected) << testCase.text;
    }
}

}  // namespace
