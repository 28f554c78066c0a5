#include "foundation/text/ToStringHelpers.hpp"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/lines/CompactLines.hpp"

namespace quorvane::foundation::text::text_form_test {

using quorvane::foundation::reflect::field;
using quorvane::foundation::reflect::record;
using quorvane::foundation::reflect::valueRefOf;

struct Sample {
    std::string name = "a";
    int count = 3;
    std::optional<std::string> note;
    static constexpr int SHARED = 1;
    int cache = 7;

    static constexpr auto describeRecord() {
        return record<Sample>("Sample", "quorvane.test")
            .withFields(field<&Sample::name>("name"), field<&Sample::count>("count"), field<&Sample::note>("note"),
                        field<&Sample::SHARED>("SHARED"), field<&Sample::cache>("cache").transient());
    }
};

struct Cased {
    int alpha = 1;
    int Zeta = 2;
    std::vector<Sample> samples;
    quorvane::foundation::lines::CompactLines lines{1, 2};

    static constexpr auto describeRecord() {
        return record<Cased>("Cased", "quorvane.test")
            .withFields(field<&Cased::alpha>("alpha"), field<&Cased::Zeta>("Zeta"), field<&Cased::samples>("samples"),
                        field<&Cased::lines>("lines"));
    }
};

/** A graph node: `next` and `children` may lead back to the node itself or to an enclosing one. */
struct Node {
    std::string label;
    std::shared_ptr<Node> next;
    std::vector<std::shared_ptr<Node>> children;

    static constexpr auto describeRecord() {
        return record<Node>("Node", "quorvane.test")
            .withFields(field<&Node::label>("label"), field<&Node::next>("next"), field<&Node::children>("children"));
    }
};

struct Empty {
    static constexpr auto describeRecord() { return record<Empty>("Empty", "quorvane.test"); }
};

TEST(ToStringHelpersTest, ReflectiveTextForms) {
    Sample sample;
    EXPECT_EQ(ToStringHelpers::toReflectiveString(sample), "Sample{cache=7, count=3, name=a, note=null}");
    EXPECT_EQ(ToStringHelpers::toReflectiveString(std::optional<Sample>()), "null{}");
    EXPECT_EQ(ToStringHelpers::toReflectiveString(Empty{}), "Empty{}");
    EXPECT_EQ(ToStringHelpers::toReflectiveString(std::array<int, 3>{1, 2, 3}), "int[]{1, 2, 3}");
    EXPECT_EQ(ToStringHelpers::toReflectiveString(std::array<int, 0>{}), "int[]{}");
    std::array<std::array<int, 2>, 2> nested = {{{1, 2}, {3, 4}}};
    EXPECT_EQ(ToStringHelpers::toReflectiveString(nested), "int[][]{[1, 2], [3, 4]}");
    std::vector<std::optional<std::string>> list = {"a", std::nullopt};
    EXPECT_EQ(ToStringHelpers::toReflectiveString(list), "vector{a, null}");

    Cased cased;
    cased.samples.emplace_back();
    EXPECT_EQ(ToStringHelpers::toReflectiveString(cased),
              "Cased{Zeta=2, alpha=1, lines=1,2, samples=[Sample{cache=7, count=3, name=a, note=null}]}");
}

TEST(ToStringHelpersTest, CyclesEndInABackReferenceAndSharedObjectsRenderEachTime) {
    auto a = std::make_shared<Node>(Node{"a", nullptr, {}});
    auto b = std::make_shared<Node>(Node{"b", nullptr, {}});
    auto leaf = std::make_shared<Node>(Node{"leaf", nullptr, {}});

    a->next = a;
    EXPECT_EQ(ToStringHelpers::toReflectiveString(*a), "Node{children=[], label=a, next=<back-reference to Node>}");

    a->next = b;
    b->next = a;
    b->children = {leaf, b, leaf};
    const std::string expected =
        "Node{children=[], label=a, next=Node{children=[Node{children=[], label=leaf, next=null}, "
        "<back-reference to Node>, Node{children=[], label=leaf, next=null}], label=b, "
        "next=<back-reference to Node>}}";
    EXPECT_EQ(ToStringHelpers::toReflectiveString(*a), expected);
    // Nothing of one rendering is left behind for the next one.
    EXPECT_EQ(ToStringHelpers::toReflectiveString(*a), expected);
    EXPECT_EQ(ToStringHelpers::toReflectiveString(*leaf), "Node{children=[], label=leaf, next=null}");

    // A list holding a node that leads back to it: the list is not an enclosing object of itself.
    std::vector<std::shared_ptr<Node>> list = {b};
    EXPECT_EQ(ToStringHelpers::toReflectiveString(list).rfind("vector{Node{children=[Node{", 0), 0u);

    // Break the cycles so that the nodes are freed.
    a->next.reset();
    b->children.clear();
}

TEST(ToStringHelpersTest, FieldsAndArrayElements) {
    Sample sample;
    auto fields = ToStringHelpers::getAllProperInstanceFields(valueRefOf(sample));
    std::vector<std::string_view> names;
    for (const auto* f : fields) {
        names.push_back(f->name);
    }
    EXPECT_EQ(names, (std::vector<std::string_view>{"name", "count", "note", "cache"}));

    ToStringHelper builder("X");
    EXPECT_THROW(ToStringHelpers::addArrayElements(builder, valueRefOf(sample)),
                 quorvane::foundation::errors::IllegalArgumentException);
    EXPECT_THROW(ToStringHelpers::addArrayElements(builder, valueRefOf(std::optional<std::array<int, 1>>())),
                 quorvane::foundation::errors::NullReferenceException);
}

}  // namespace quorvane::foundation::text::text_form_test
