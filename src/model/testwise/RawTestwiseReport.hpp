#pragma once

#include <string>
#include <vector>

#include "foundation/reflect/RecordDescription.hpp"
#include "model/testwise/TestInfo.hpp"

namespace quorvane::model::testwise {

/** Per-test coverage reports carried unconverted (each test's report text in its `content`). */
class RawTestwiseReport {
public:
    RawTestwiseReport(std::vector<TestInfo> tests, std::string format, bool partial)
        : tests_(std::move(tests)), format_(std::move(format)), partial_(partial) {}

    const std::vector<TestInfo>& getTests() const { return tests_; }
    /** The coverage format of the carried reports, as their format folder names it. */
    const std::string& getFormat() const { return format_; }
    bool isPartial() const { return partial_; }

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<RawTestwiseReport>("RawTestwiseReport", "halvenot.engine.sourcecode.coverage.testwise_coverage")
            .withFields(field<&RawTestwiseReport::tests_>("tests"), field<&RawTestwiseReport::format_>("format"),
                        field<&RawTestwiseReport::partial_>("partial"))
            .createdBy(
                [](std::vector<TestInfo> tests, std::string format, bool partial) {
                    return RawTestwiseReport(std::move(tests), std::move(format), partial);
                },
                "tests", "format", "partial");
    }

private:
    std::vector<TestInfo> tests_;
    std::string format_;
    bool partial_;
};

}  // namespace quorvane::model::testwise
