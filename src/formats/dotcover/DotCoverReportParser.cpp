#include "formats/dotcover/DotCoverReportParser.hpp"

#include "foundation/resources/Resource.hpp"
#include "foundation/xml/XMLUtils.hpp"
#include "formats/dotcover/DotCoverXmlHandler.hpp"
#include "formats/common/XmlReportUtils.hpp"

namespace quorvane::formats::dotcover {

using quorvane::foundation::resources::Resource;
using quorvane::foundation::xml::XMLUtils;

namespace {

constexpr std::string_view DTD_V10_0_2 = "dotCover-report-v10_0_2.dtd";
constexpr std::string_view DTD_V2019_2_2 = "dotCover-report-v2019_2_2.dtd";

bool isValidAgainst(std::string_view reportContent, std::string_view dtdResource) {
    return XMLUtils::validateAgainstDTD(reportContent, Resource::of<DotCoverReportParser>(dtdResource).getContent());
}

}  // namespace

bool DotCoverReportParser::matchesDetailedReportLayout(std::string_view reportContent) {
    // Each check reads the whole report through a validating parse, so the layout the report
    // most likely has is tried first: only the newer one has a file index table. Either
    // order gives the same answer.
    bool newerLayoutLikely = reportContent.find("<FileIndices") != std::string_view::npos;
    std::string_view first = newerLayoutLikely ? DTD_V2019_2_2 : DTD_V10_0_2;
    std::string_view second = newerLayoutLikely ? DTD_V10_0_2 : DTD_V2019_2_2;
    return isValidAgainst(reportContent, first) || isValidAgainst(reportContent, second);
}

void DotCoverReportParser::parseCoverageReport(
    std::string_view reportContent, quorvane::model::CoverageInfoRetriever& retriever) {
    quorvane::formats::common::XmlReportUtils::runXmlSteps([&] {
        if (!matchesDetailedReportLayout(reportContent)) {
            logger().error(
                "The dotCover report does not match the expected format.\n"
                "Make sure a DetailedXML report is uploaded!\n"
                "Select \"Export to detailed XML\" when exporting reports in Visual Studio or set the ReportType "
                "Flag to DetailedXML when using the console runner.\n"
                "Still trying to parse the report.");
        }
        DotCoverXmlHandler handler(retriever);
        XMLUtils::parseSAX(reportContent, handler);
    });
}

}  // namespace quorvane::formats::dotcover
