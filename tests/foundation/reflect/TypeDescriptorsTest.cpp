#include "foundation/reflect/TypeDescriptors.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/CoverageProbeBase.hpp"

namespace quorvane::foundation::reflect {
namespace {

using quorvane::model::CoverageProbeBase;
using quorvane::model::DecisionProbe;
using quorvane::model::McDcCondition;

struct Holder {
    std::shared_ptr<CoverageProbeBase> probe;
    std::vector<std::optional<std::string>> names;
    std::map<std::string, int> counts;
    std::optional<int> version;
    int plain = 0;

    static constexpr auto describeRecord() {
        return record<Holder>("Holder", "halvenot.test")
            .withFields(field<&Holder::probe>("probe").nullable(), field<&Holder::names>("names").nullableElements(),
                        field<&Holder::counts>("counts").nullableValues(), field<&Holder::version>("version"),
                        field<&Holder::plain>("plain"));
    }
};

TEST(TypeDescriptorsTest, DescribesRecordsFromTheirDescriptions) {
    const TypeDescriptor& decision = typeDescriptor<DecisionProbe>();
    EXPECT_EQ(decision.simpleName, "DecisionProbe");
    EXPECT_EQ(decision.qualifiedName(), "halvenot.engine.sourcecode.coverage.DecisionProbe");
    EXPECT_EQ(decision.baseType()->simpleName, "CoverageProbeBase");
    std::vector<std::string_view> names;
    for (const auto& field : decision.allFields()) {
        names.push_back(field.name);
    }
    EXPECT_EQ(names, (std::vector<std::string_view>{"trueExecutionCount", "falseExecutionCount", "configurations",
                                                    "conditions", "line"}));
    EXPECT_EQ(decision.declaredFields().size(), 4u);
    EXPECT_EQ(decision.allFields()[2].getDeclaredType().kind, ETypeKind::COLLECTION);
    EXPECT_EQ(decision.allFields()[2].getDeclaredType().firstTypeArgument()->simpleName, "DecisionProbeConfiguration");
}

TEST(TypeDescriptorsTest, ReadsValuesWithTheirDynamicTypes) {
    Holder holder;
    holder.probe = std::make_shared<DecisionProbe>(9, 1, 2);
    holder.names = {"a", std::nullopt};
    const TypeDescriptor& type = typeDescriptor<Holder>();
    ValueRef probe = type.allFields()[0].getValue(&holder);
    ASSERT_TRUE(probe.isPresent());
    EXPECT_EQ(probe.type()->simpleName, "DecisionProbe");
    EXPECT_EQ(probe.type()->allFields()[4].getValue(probe.address()).as<int>(), 9);
    EXPECT_TRUE(type.allFields()[0].nullable.onType);
    EXPECT_TRUE(type.allFields()[1].nullable.onFirstTypeArgument);
    EXPECT_TRUE(type.allFields()[2].nullable.onSecondTypeArgument);

    std::vector<bool> present;
    ValueRef names = type.allFields()[1].getValue(&holder);
    names.type()->forEachElement(names.address(), [&](ValueRef element) { present.push_back(element.isPresent()); });
    EXPECT_EQ(present, (std::vector<bool>{true, false}));

    EXPECT_EQ(type.allFields()[3].getDeclaredType().kind, ETypeKind::BOXED_VALUE);
    EXPECT_FALSE(type.allFields()[3].getValue(&holder).isPresent());
    EXPECT_EQ(type.allFields()[4].getDeclaredType().kind, ETypeKind::BUILTIN_VALUE);
    EXPECT_EQ(typeDescriptor<std::string>().namespaceName, CORE_NAMESPACE);
    EXPECT_EQ(typeDescriptor<int[3]>().simpleName, "int[]");
    EXPECT_FALSE(typeDescriptor<int[3]>().namespaceName);
    McDcCondition condition(true, "c");
    EXPECT_EQ(typeDescriptor<McDcCondition>().textForm(&condition), "+ (c)");
}

}  // namespace
}  // namespace quorvane::foundation::reflect
