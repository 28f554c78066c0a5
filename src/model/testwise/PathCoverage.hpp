#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/reflect/RecordDescription.hpp"
#include "model/testwise/FileCoverage.hpp"

namespace quorvane::model::testwise {

/** The coverage of the files below one path. */
class PathCoverage {
public:
    PathCoverage(std::optional<std::string> path, std::optional<std::vector<FileCoverage>> files)
        : path(std::move(path)), files(std::move(files)) {}

    std::optional<std::string> path;
    std::optional<std::vector<FileCoverage>> files;

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<PathCoverage>("PathCoverage", "halvenot.engine.sourcecode.coverage.testwise_coverage")
            .withFields(field<&PathCoverage::path>("path"), field<&PathCoverage::files>("files"))
            .createdBy(
                [](std::optional<std::string> path, std::optional<std::vector<FileCoverage>> files) {
                    return PathCoverage(std::move(path), std::move(files));
                },
                "path", "files");
    }
};

}  // namespace quorvane::model::testwise
