#pragma once

#include <optional>
#include <string>

#include "foundation/lines/CompactLines.hpp"
#include "foundation/reflect/RecordDescription.hpp"

namespace quorvane::model::testwise {

/**
 * One source file of a testwise report. The coverable lines carry no JSON form of
 * their own: the coverage report writer writes them as a range string.
 */
class FileInfo {
public:
    using CompactLines = quorvane::foundation::lines::CompactLines;

    FileInfo(std::optional<std::string> path, std::optional<CompactLines> coverableLines)
        : path(std::move(path)), coverableLines(std::move(coverableLines)) {}

    std::optional<std::string> path;
    std::optional<CompactLines> coverableLines;

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<FileInfo>("FileInfo", "halvenot.engine.sourcecode.coverage.testwise_coverage")
            .withFields(field<&FileInfo::path>("path"), field<&FileInfo::coverableLines>("coverableLines").nullable())
            .createdBy(
                [](std::optional<std::string> path, std::optional<CompactLines> coverableLines) {
                    return FileInfo(std::move(path), std::move(coverableLines));
                },
                "path", "coverableLines");
    }
};

}  // namespace quorvane::model::testwise
