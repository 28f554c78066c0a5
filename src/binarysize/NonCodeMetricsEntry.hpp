#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "foundation/reflect/RecordDescription.hpp"

namespace quorvane::binarysize {

/** One element of a non-code metrics report: a path, the JSON text of what was found there, and its metrics. */
class NonCodeMetricsEntry {
public:
    NonCodeMetricsEntry(std::string path, std::optional<std::string> content,
                        std::map<std::string, std::uint64_t> metrics)
        : path_(std::move(path)), content_(std::move(content)), metrics_(std::move(metrics)) {}

    const std::string& path() const { return path_; }
    /** Compact JSON text of the DWARF symbol at the entry's address; absent when there is none. */
    const std::optional<std::string>& content() const { return content_; }
    /** Exactly one pair: the metric id and the size in bytes. */
    const std::map<std::string, std::uint64_t>& metrics() const { return metrics_; }

    bool operator==(const NonCodeMetricsEntry&) const = default;

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<NonCodeMetricsEntry>("NonCodeMetricsEntry", "quorvane.build.cli.binarysize")
            .withFields(field<&NonCodeMetricsEntry::path_>("path"),
                        field<&NonCodeMetricsEntry::content_>("content").nullable(),
                        field<&NonCodeMetricsEntry::metrics_>("metrics"))
            .createdBy(
                [](std::string path, std::optional<std::string> content, std::map<std::string, std::uint64_t> metrics) {
                    return NonCodeMetricsEntry(std::move(path), std::move(content), std::move(metrics));
                },
                "path", "content", "metrics");
    }

private:
    std::string path_;
    std::optional<std::string> content_;
    std::map<std::string, std::uint64_t> metrics_;
};

}  // namespace quorvane::binarysize
