#include "formats/common/ExecutedBlockRecorder.hpp"

#include <cstdint>

#include "formats/common/LineCoverageUtils.hpp"
#include "formats/common/ReportLineNumbers.hpp"
#include "foundation/text/DecimalNumberParser.hpp"

namespace quorvane::formats::common {

using quorvane::foundation::text::DecimalNumberParser;

using quorvane::model::ELineCoverage;

void ExecutedBlockRecorder::addExecutedBlock(std::string_view path, std::string_view startLine,
                                             std::string_view endLine, std::string_view executionCount,
                                             std::size_t reportLineNumber) {
    int start = ReportLineNumbers::parseInReportLine(startLine, reportLineNumber);
    int end = ReportLineNumbers::parseInReportLine(endLine, reportLineNumber);
    // Execution counters run past 32 bits (Go's reach 2^32 - 1 and more).
    std::int64_t count = DecimalNumberParser::parseInt64(executionCount);
    ELineCoverage coverage = count < 1 ? ELineCoverage::NOT_COVERED : ELineCoverage::FULLY_COVERED;
    if (lastInfo_ == nullptr || path != lastPath_) {
        lastPath_.assign(path);
        lastInfo_ = &retriever_.getOrCreateLineCoverageInfo(lastPath_);
    }
    LineCoverageUtils::addLineRange(*lastInfo_, start, end, coverage);
}

}  // namespace quorvane::formats::common
