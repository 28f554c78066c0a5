#include "formats/clover/CloverReportParser.hpp"

#include <string>

#include "formats/clover/CloverReportHandler.hpp"
#include "formats/common/XmlReportUtils.hpp"
#include "foundation/text/StringUtils.hpp"

namespace quorvane::formats::clover {

namespace {

constexpr int QUOTED_START_LENGTH = 50;

}  // namespace

void CloverReportParser::parseReport(const quorvane::foundation::xml::InputSource& report,
                                     quorvane::model::CoverageInfoRetriever& retriever) {
    CloverReportHandler handler(retriever);
    quorvane::formats::common::XmlReportUtils::parseReport(report, handler, [](std::string_view reportStart) {
        return "Error parsing coverage report. Content starting with '" +
               quorvane::foundation::text::StringUtils::truncateWithEllipsis(reportStart, QUOTED_START_LENGTH) + "'";
    });
}

}  // namespace quorvane::formats::clover
