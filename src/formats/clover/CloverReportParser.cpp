#include "formats/clover/CloverReportParser.hpp"

#include <string>

#include "foundation/text/StringUtils.hpp"
#include "formats/clover/CloverReportHandler.hpp"
#include "formats/common/XmlReportUtils.hpp"

namespace quorvane::formats::clover {

namespace {

constexpr int QUOTED_START_LENGTH = 50;

}  // namespace

void CloverReportParser::parseCoverageReport(std::string_view reportContent,
                                             quorvane::model::CoverageInfoRetriever& retriever) {
    std::string message = "Error parsing coverage report. Content starting with '" +
                          quorvane::foundation::text::StringUtils::truncateWithEllipsis(reportContent,
                                                                                            QUOTED_START_LENGTH) +
                          "'";
    CloverReportHandler handler(retriever);
    quorvane::formats::common::XmlReportUtils::parseReport(reportContent, handler, message);
}

}  // namespace quorvane::formats::clover
