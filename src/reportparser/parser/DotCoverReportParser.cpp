/*
 * Parses a dotCover report in two passes over the same text: a DTD check that only decides whether
 * an error is logged, then a SAX parse that feeds the coverage into the retriever. The handler
 * that collects the events lives for one call.
 */
#include "reportparser/parser/DotCoverReportParser.hpp"

#include "lib/commons/resources/Resource.hpp"
#include "lib/commons/xml/XMLUtils.hpp"
#include "reportparser/parser/DotCoverXmlHandler.hpp"
#include "reportparser/utils/XmlReportUtils.hpp"

namespace quorvane::reportparser::parser {

using halvenot::lib::commons::resources::Resource;
using halvenot::lib::commons::xml::XMLUtils;

namespace {

constexpr std::string_view DTD_V10_0_2 = "dotCover/dotCover-report-v10_0_2.dtd";
constexpr std::string_view DTD_V2019_2_2 = "dotCover/dotCover-report-v2019_2_2.dtd";

// The DTD is looked up as a resource relative to DotCoverReportParser and loaded anew for each
// check.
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
    // Short-circuiting saves the second full validation when the likelier layout fits; a report
    // that fits neither pays for both.
    return isValidAgainst(reportContent, first) || isValidAgainst(reportContent, second);
}

void DotCoverReportParser::parseCoverageReport(
    std::string_view reportContent, halvenot::engine::sourcecode::coverage::CoverageInfoRetriever& retriever) {
    // Validation and parsing share one runXmlSteps call, so XML failures from either pass go
    // through the same wrapper.
    utils::XmlReportUtils::runXmlSteps([&] {
        if (!matchesDetailedReportLayout(reportContent)) {
            logger().error(
                "The dotCover report does not match the expected format.\n"
                "Make sure a DetailedXML report is uploaded!\n"
                "Select \"Export to detailed XML\" when exporting reports in Visual Studio or set the ReportType "
                "Flag to DetailedXML when using the console runner.\n"
                "Still trying to parse the report.");
        }
        // Created after the check and bound to the caller's retriever, so validation itself
        // records no coverage.
        DotCoverXmlHandler handler(retriever);
        XMLUtils::parseSAX(reportContent, handler);
    });
}

}  // namespace quorvane::reportparser::parser
