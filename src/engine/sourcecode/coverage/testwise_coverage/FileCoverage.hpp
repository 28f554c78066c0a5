/*
 * Ties an optional file name to an optional set of covered lines, offers an explicit copy, and
 * describes itself as a record rebuilt through the constructor.
 */
#pragma once

#include <optional>
#include <string>

#include "lib/commons/collections/CompactLines.hpp"
#include "lib/commons/reflect/RecordDescription.hpp"

namespace halvenot::engine::sourcecode::coverage::testwise_coverage {

/** The covered lines of one file; the lines are a range string in JSON. */
class FileCoverage {
public:
    using CompactLines = lib::commons::collections::CompactLines;

    // The parameters share the members' names; inside the parentheses the parameter is meant, so
    // each value is moved from the argument into the member.
    FileCoverage(std::optional<std::string> fileName, std::optional<CompactLines> coveredLines)
        : fileName(std::move(fileName)), coveredLines(std::move(coveredLines)) {}

    /** A copy with its own line set. */
    FileCoverage copy() const {
        // An absent line set stays absent instead of becoming an empty one. A present set is
        // duplicated through its own copy(), so later changes to the lines of one object do not
        // reach the other.
        return FileCoverage(fileName, coveredLines ? std::optional<CompactLines>(coveredLines->copy()) : std::nullopt);
    }

    std::optional<std::string> fileName;
    std::optional<CompactLines> coveredLines;

    static constexpr auto describeRecord() {
        using namespace lib::commons::reflect;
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

}  // namespace halvenot::engine::sourcecode::coverage::testwise_coverage
