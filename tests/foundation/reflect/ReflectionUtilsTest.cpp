#include "foundation/reflect/ReflectionUtils.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "foundation/reflect/TypeDescriptors.hpp"

namespace quorvane::foundation::reflect::reflection_test {

struct Base {
    int inherited = 1;
    static constexpr int LIMIT = 9;

    static constexpr auto describeRecord() {
        return record<Base>("Base", "halvenot.test")
            .withFields(field<&Base::inherited>("inherited"), field<&Base::LIMIT>("LIMIT"));
    }
};

struct Derived : Base {
    std::string own = "x";
    int scratch = 0;

    static constexpr auto describeRecord() {
        return record<Derived>("Derived", "halvenot.test")
            .withBase<Base>()
            .withFields(field<&Derived::own>("own"), field<&Derived::scratch>("scratch").transient());
    }
};

std::vector<std::string_view> namesOf(const std::vector<const FieldDescriptor*>& fields) {
    std::vector<std::string_view> names;
    for (const FieldDescriptor* field : fields) {
        names.push_back(field->name);
    }
    return names;
}

TEST(ReflectionUtilsTest, AllFieldsOwnFirstThenBases) {
    EXPECT_EQ(namesOf(ReflectionUtils::getAllFields(typeDescriptor<Derived>())),
              (std::vector<std::string_view>{"own", "scratch", "inherited", "LIMIT"}));
    EXPECT_EQ(namesOf(ReflectionUtils::getAllFields(typeDescriptor<Base>())),
              (std::vector<std::string_view>{"inherited", "LIMIT"}));
    EXPECT_TRUE(ReflectionUtils::getAllFields(typeDescriptor<std::string>()).empty());
    EXPECT_TRUE(ReflectionUtils::getAllFields(typeDescriptor<std::array<int, 2>>()).empty());

    Derived object;
    object.inherited = 5;
    const FieldDescriptor* inherited = ReflectionUtils::getAllFields(typeDescriptor<Derived>())[2];
    EXPECT_EQ(inherited->getValue(&object).as<int>(), 5);
    EXPECT_TRUE(ReflectionUtils::getAllFields(typeDescriptor<Derived>())[3]->modifiers.isStatic);
}

TEST(ReflectionUtilsTest, ElementsOfArraysAndCollections) {
    std::array<int, 3> numbers = {4, 5, 6};
    std::vector<int> seen;
    for (const ValueRef& element : ReflectionUtils::asIterable(valueRefOf(numbers))) {
        seen.push_back(element.as<int>());
    }
    EXPECT_EQ(seen, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(ReflectionUtils::asIterable(valueRefOf(std::array<int, 0>{})).size(), 0u);
    std::array<std::array<int, 2>, 2> nested = {{{1, 2}, {3, 4}}};
    auto inner = ReflectionUtils::asIterable(valueRefOf(nested));
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(inner[0].type()->simpleName, "int[]");
    EXPECT_TRUE(ReflectionUtils::isIterable(valueRefOf(std::vector<std::string>{"a"})));
    EXPECT_FALSE(ReflectionUtils::isIterable(valueRefOf(std::string("a"))));

    try {
        ReflectionUtils::asIterable(valueRefOf(std::string("a")));
        FAIL();
    } catch (const quorvane::foundation::errors::IllegalArgumentException& e) {
        EXPECT_EQ(e.getMessage(), "Array or Iterable expected, but was given std.string");
    }
    EXPECT_THROW(ReflectionUtils::asIterable(valueRefOf(std::optional<std::vector<int>>())), quorvane::foundation::errors::NullReferenceException);
}

}  // namespace quorvane::foundation::reflect::reflection_test
