#pragma once

#include <optional>
#include <string>

#include "lib/commons/collections/CompactLines.hpp"
#include "lib/commons/reflect/RecordDescription.hpp"

namespace halvenot::engine::sourcecode::coverage::testwise_coverage {

/**
 * One source file of a testwise report. The coverable lines carry no JSON form of
 * their own: the coverage report writer writes them as a range string.
 */
class FileInfo {
public:
    using CompactLines = lib::commons::collections::CompactLines;

    FileInfo(std::optional<std::string> path, std::optional<CompactLines> coverableLines)
        : path(std::move(path)), coverableLines(std::move(coverableLines)) {}

    std::optional<std::string> path;
    std::optional<CompactLines> coverableLines;

    static constexpr auto describeRecord() {
        using namespace lib::commons::reflect;
        return record<FileInfo>("FileInfo", "halvenot.engine.sourcecode.coverage.testwise_coverage")
            .withFields(field<&FileInfo::path>("path"), field<&FileInfo::coverableLines>("coverableLines").nullable())
            .createdBy(
                [](std::optional<std::string> path, std::optional<CompactLines> coverableLines) {
                    return FileInfo(std::move(path), std::move(coverableLines));
                },
                "path", "coverableLines");
    }
};

}  // namespace halvenot::engine::sourcecode::coverage::testwise_coverage
