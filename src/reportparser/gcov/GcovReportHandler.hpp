#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/sourcecode/coverage/CoverageInfoRetriever.hpp"

namespace quorvane::reportparser::gcov {

/**
 * Reads one gcov text: "count:line:source" lines, headers with line number 0 (among them
 * "Source:path", which selects the file), and branch and call lines after a source line.
 * An executed line is partially covered when some of its branches were taken and others
 * not.
 */
class GcovReportHandler {
public:
    explicit GcovReportHandler(halvenot::engine::sourcecode::coverage::CoverageInfoRetriever& retriever)
        : lineCoverageInfoRetriever_(retriever) {}

    GcovReportHandler(const GcovReportHandler&) = delete;
    GcovReportHandler& operator=(const GcovReportHandler&) = delete;

    /**
     * Adds the coverage of the text. A source line before any "Source:" header is a
     * HalvenotException, a line number outside the line range a ReportParserException.
     */
    void handleReport(std::string_view text);

private:
    void updateCoverageInfo(std::string_view countText, int lineNumber, const std::vector<std::string_view>& lines,
                            std::size_t index);

    halvenot::engine::sourcecode::coverage::CoverageInfoRetriever& lineCoverageInfoRetriever_;
    halvenot::engine::sourcecode::coverage::LineCoverageInfo* currentCoverageInfo_ = nullptr;
};

}  // namespace quorvane::reportparser::gcov
