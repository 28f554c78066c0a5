#include "json/NullableFieldValidator.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "json/JsonUtils.hpp"

namespace {

using quorvane::json::JsonSerializationException;
using quorvane::json::JsonUtils;
using quorvane::json::NullableFieldValidator;
namespace reflect = quorvane::foundation::reflect;

constexpr std::string_view OWN = "halvenot.engine.commons.util.checked";

struct Entry {
    std::optional<std::string> name;
    static constexpr auto describeRecord() {
        return reflect::record<Entry>("Entry", OWN).withFields(reflect::field<&Entry::name>("name"));
    }
};

struct Report {
    std::vector<Entry> data;
    static constexpr auto describeRecord() {
        return reflect::record<Report>("Report", OWN).withFields(reflect::field<&Report::data>("data"));
    }
};

/** A record of a library outside the system: never followed through a field. */
struct VendorEntry {
    std::optional<std::string> name;
    static constexpr auto describeRecord() {
        return reflect::record<VendorEntry>("VendorEntry", "vendor.lib").withFields(reflect::field<&VendorEntry::name>("name"));
    }
};

struct Holder {
    int count = 0;
    std::optional<int> boxed = 1;
    std::optional<Entry> entry;
    std::optional<Entry> nullableEntry;
    std::optional<VendorEntry> vendor = VendorEntry{"v"};
    std::vector<std::optional<Entry>> entries;
    std::vector<std::optional<Entry>> nullableEntries;
    std::map<std::string, std::optional<std::string>> values;
    std::map<std::string, std::optional<std::string>> nullableValues;
    static constexpr auto describeRecord() {
        using namespace reflect;
        return record<Holder>("Holder", OWN)
            .withFields(field<&Holder::count>("count"), field<&Holder::boxed>("boxed"),
                        field<&Holder::entry>("entry").nullable(), field<&Holder::nullableEntry>("nullableEntry").nullable(),
                        field<&Holder::vendor>("vendor"), field<&Holder::entries>("entries"),
                        field<&Holder::nullableEntries>("nullableEntries").nullableElements(),
                        field<&Holder::values>("values"), field<&Holder::nullableValues>("nullableValues").nullableValues());
    }
};

/** Like Holder, but the entry field is checked. */
struct StrictHolder {
    std::optional<Entry> entry = Entry{"set"};
    static constexpr auto describeRecord() {
        return reflect::record<StrictHolder>("StrictHolder", OWN).withFields(reflect::field<&StrictHolder::entry>("entry"));
    }
};

struct Base {
    std::optional<std::string> baseField = "b";
    static constexpr auto describeRecord() {
        return reflect::record<Base>("Base", OWN).withFields(reflect::field<&Base::baseField>("baseField"));
    }
};

struct Derived : Base {
    std::optional<std::string> second = "s";
    std::optional<std::string> first = "f";
    static constexpr auto describeRecord() {
        using namespace reflect;
        return record<Derived>("Derived", OWN)
            .withBase<Base>()
            .withFields(field<&Derived::second>("second"), field<&Derived::first>("first"));
    }
};

struct Node {
    std::optional<std::string> label = "n";
    std::shared_ptr<Node> next;
    static constexpr auto describeRecord() {
        using namespace reflect;
        return record<Node>("Node", OWN).withFields(field<&Node::label>("label"), field<&Node::next>("next"));
    }
};

std::string failureOf(const auto& object) {
    try {
        NullableFieldValidator::ensureAllFieldsNonNull(object);
    } catch (const JsonSerializationException& e) {
        return e.getMessage().value_or("");
    }
    return "passed";
}

std::string nullMessage(const std::string& where, const std::string& resultingObject) {
    return "The query contained input that would have been deserialized to null (" + where +
           ").\nResulting object: " + resultingObject + " - Missing @Nullable annotation?";
}

template <class T>
std::string readFailure(const std::string& json) {
    try {
        JsonUtils::deserializeFromJsonWithNullCheck<T>(json);
    } catch (const JsonSerializationException& e) {
        return e.getMessage().value_or("");
    }
    return "passed";
}

TEST(NullableFieldValidatorTest, ReportsTheFirstAbsentValueWithPlaceObjectAndQuery) {
    const std::string json = R"({"data":[{"name":null}]})";
    const std::string first = nullMessage("at field name", "Entry{name=null}");
    EXPECT_EQ(readFailure<Report>(json), first + "\nQuery: " + json + "[" + first + "]");
    EXPECT_EQ(readFailure<Report>(R"({"data":[{"name":"x"}]})"), "passed");

    const std::string whole = nullMessage("whole object", "null{}");
    EXPECT_EQ(readFailure<Report>("null"), whole + "\nQuery: null[" + whole + "]");
    EXPECT_EQ(failureOf(std::optional<Report>()), whole);
    // A blank query returns the object unchecked.
    EXPECT_NO_THROW(NullableFieldValidator::ensureAllFieldsNonNull(std::optional<Report>(), " \t"));
}

TEST(NullableFieldValidatorTest, FollowsFieldsAsTheirMarksAndDeclaredTypesSay) {
    EXPECT_EQ(failureOf(Holder{}), "passed");

    Holder boxed;
    boxed.boxed.reset();
    EXPECT_NE(failureOf(boxed).find("(at field boxed).\nResulting object: Holder{boxed=null, count=0,"), std::string::npos);

    Holder nested;
    nested.nullableEntry = Entry{};  // not examined: its field is marked nullable
    nested.vendor = VendorEntry{};   // not followed: declared with a type outside the system
    EXPECT_EQ(failureOf(nested), "passed");

    StrictHolder strict;
    strict.entry->name.reset();
    EXPECT_EQ(failureOf(strict), nullMessage("at field name", "Entry{name=null}"));

    Holder elements;
    elements.nullableEntries = {std::nullopt, Entry{"x"}};
    EXPECT_EQ(failureOf(elements), "passed");
    elements.entries = {Entry{"x"}, std::nullopt};
    EXPECT_EQ(failureOf(elements), nullMessage("at field entries", "vector{Entry{name=x}, null}"));

    Holder listedRecord;
    listedRecord.entries = {Entry{}};  // elements are examined whatever their declared type
    EXPECT_EQ(failureOf(listedRecord), nullMessage("at field name", "Entry{name=null}"));

    Holder mapped;
    mapped.nullableValues = {{"a", std::nullopt}};
    EXPECT_EQ(failureOf(mapped), "passed");
    mapped.values = {{"a", "1"}, {"b", std::nullopt}};
    EXPECT_EQ(failureOf(mapped), nullMessage("at field values", "Values{1, null}"));
}

TEST(NullableFieldValidatorTest, WalksOwnFieldsBeforeBaseFieldsAndInDeclarationOrder) {
    Derived both;
    both.baseField.reset();
    both.first.reset();
    EXPECT_EQ(failureOf(both), nullMessage("at field first", "Derived{baseField=null, first=null, second=s}"));
    both.first = "f";
    EXPECT_EQ(failureOf(both), nullMessage("at field baseField", "Derived{baseField=null, first=f, second=s}"));
    Derived declarationOrder;
    declarationOrder.second.reset();
    declarationOrder.first.reset();
    EXPECT_NE(failureOf(declarationOrder).find("(at field second)"), std::string::npos);
}

TEST(NullableFieldValidatorTest, TopLevelListsSkipAbsentEntriesAndCyclesEnd) {
    std::vector<std::optional<Entry>> list = {std::nullopt, Entry{"x"}};
    EXPECT_EQ(failureOf(list), "passed");
    list.push_back(Entry{});
    EXPECT_EQ(failureOf(list), nullMessage("at field name", "Entry{name=null}"));

    auto first = std::make_shared<Node>();
    auto second = std::make_shared<Node>();
    first->next = second;
    second->next = first;
    EXPECT_EQ(failureOf(*first), "passed");
    second->next.reset();  // breaks the cycle
}

TEST(NullableFieldValidatorTest, EscapesTheTextFormInTheMessage) {
    Holder holder;
    holder.values = {{"k", std::string("line\none \"q\" \\ \xC3\xA4 \xF0\x9F\x98\x80")}, {"l", std::nullopt}};
    EXPECT_EQ(failureOf(holder),
              nullMessage("at field values", "Values{line\\none \\\"q\\\" \\\\ \\u00E4 \\uD83D\\uDE00, null}"));
}

}  // namespace
