#pragma once

#include <optional>
#include <string>

#include "foundation/lines/CompactLines.hpp"
#include "foundation/reflect/RecordDescription.hpp"

namespace quorvane::model::testwise {

/** The covered lines of one file; the lines are a range string in JSON. */
class FileCoverage {
public:
    using CompactLines = quorvane::foundation::lines::CompactLines;

    FileCoverage(std::optional<std::string> fileName, std::optional<CompactLines> coveredLines)
        : fileName(std::move(fileName)), coveredLines(std::move(coveredLines)) {}

    /** A copy with its own line set. */
    FileCoverage copy() const {
        return FileCoverage(fileName, coveredLines ? std::optional<CompactLines>(coveredLines->copy()) : std::nullopt);
    }

    std::optional<std::string> fileName;
    std::optional<CompactLines> coveredLines;

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<FileCoverage>("FileCoverage", "halvenot.engine.sourcecode.coverage.testwise_coverage")
            .withFields(field<&FileCoverage::fileName>("fileName"),
                        field<&FileCoverage::coveredLines>("coveredLines").asLineRanges())
            .createdBy(
                [](std::optional<std::string> fileName, std::optional<CompactLines> coveredLines) {
                    return FileCoverage(std::move(fileName), std::move(coveredLines));
                },
                "fileName", "coveredLines");
    }
};

}  // namespace quorvane::model::testwise
