#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/reflect/RecordDescription.hpp"
#include "model/testwise/ExecutionUnitInfo.hpp"
#include "model/testwise/FileInfo.hpp"
#include "model/testwise/TestInfo.hpp"

namespace quorvane::model::testwise {

/** The testwise coverage report: the files the tests' coverage refers to, in index order, and the tests. */
class TestwiseCoverageReport {
public:
    /** What a read starts from: version 1, not partial, no timestamp, no files, tests or units. */
    TestwiseCoverageReport() = default;

    /** A report of the given files and tests, without timestamp and execution units. */
    TestwiseCoverageReport(std::optional<int> version, bool partial, std::vector<FileInfo> files,
                           std::vector<TestInfo> tests)
        : files(std::move(files)), tests(std::move(tests)), version_(version), partial_(partial) {}

    std::optional<int> getVersion() const { return version_; }
    bool isPartial() const { return partial_; }
    void setPartial(bool partial) { partial_ = partial; }

    /** Never set by the tool, so never written by it. */
    std::optional<std::int64_t> creationTimestamp;
    std::vector<FileInfo> files;
    std::vector<TestInfo> tests;
    /** Always empty in this tool. */
    std::vector<ExecutionUnitInfo> executionUnits;

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<TestwiseCoverageReport>("TestwiseCoverageReport",
                                              "halvenot.engine.sourcecode.coverage.testwise_coverage")
            .withFields(field<&TestwiseCoverageReport::version_>("version").nullable(),
                        field<&TestwiseCoverageReport::partial_>("partial"),
                        field<&TestwiseCoverageReport::creationTimestamp>("creationTimestamp").nullable(),
                        field<&TestwiseCoverageReport::files>("files"), field<&TestwiseCoverageReport::tests>("tests"),
                        field<&TestwiseCoverageReport::executionUnits>("executionUnits"));
    }

private:
    std::optional<int> version_ = 1;
    bool partial_ = false;
};

}  // namespace quorvane::model::testwise
