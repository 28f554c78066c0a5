#pragma once

#include <optional>
#include <string>

#include "foundation/reflect/RecordDescription.hpp"

namespace quorvane::model::testwise {

/** One parameter of a parameterised test; absent members stay absent through JSON. */
class TestParameter {
public:
    TestParameter(std::optional<std::string> value, std::optional<std::string> name)
        : value(std::move(value)), name(std::move(name)) {}

    std::optional<std::string> value;
    std::optional<std::string> name;

    bool operator==(const TestParameter&) const = default;

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<TestParameter>("TestParameter", "halvenot.engine.sourcecode.coverage.testwise_coverage")
            .withFields(field<&TestParameter::value>("value"), field<&TestParameter::name>("name"))
            .createdBy(
                [](std::optional<std::string> value, std::optional<std::string> name) {
                    return TestParameter(std::move(value), std::move(name));
                },
                "value", "name");
    }
};

}  // namespace quorvane::model::testwise
