#include "formats/dotcover/DotCoverReportParser.hpp"

#include <exception>
#include <string>

#include <spdlog/logger.h>

#include "formats/common/XmlReportUtils.hpp"
#include "formats/dotcover/DotCoverXmlHandler.hpp"
#include "foundation/errors/Exceptions.hpp"
#include "foundation/resources/Resource.hpp"
#include "foundation/xml/OfflineSaxHandlerBase.hpp"
#include "foundation/xml/XMLUtils.hpp"

namespace quorvane::formats::dotcover {

using quorvane::foundation::resources::Resource;
using quorvane::foundation::xml::InputSource;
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

void DotCoverReportParser::checkLayout(const InputSource& report) {
    std::string whole;
    if (!report.isWhole()) {
        report.forEachPiece([&whole](std::string_view piece) { whole.append(piece); });
    }
    if (!matchesDetailedReportLayout(report.isWhole() ? report.getCharacterStream() : std::string_view(whole))) {
        logger().error(
            "The dotCover report does not match the expected format.\n"
            "Make sure a DetailedXML report is uploaded!\n"
            "Select \"Export to detailed XML\" when exporting reports in Visual Studio or set the ReportType "
            "Flag to DetailedXML when using the console runner.\n"
            "Still trying to parse the report.");
    }
}

void DotCoverReportParser::parseReport(const InputSource& report, quorvane::model::CoverageInfoRetriever& retriever) {
    quorvane::formats::common::XmlReportUtils::runXmlSteps([&] {
        // The check decides only whether its message is logged, and a report it would refuse
        // as not well-formed the parse refuses with the same message. So it runs where its
        // message can be seen, and else the report is read in the one pass of the parse.
        if (logger().should_log(spdlog::level::err)) {
            checkLayout(report);
        }
        DotCoverXmlHandler handler(retriever);
        try {
            XMLUtils::parseSAX(report, handler);
        } catch (const quorvane::foundation::xml::SAXException&) {
            throw;
        } catch (const quorvane::foundation::errors::IOException&) {
            throw;
        } catch (...) {
            // The check reads the whole report before the handler sees it: where the handler
            // fails, a report that is not well-formed further on is refused as that.
            std::exception_ptr failure = std::current_exception();
            quorvane::foundation::xml::OfflineSaxHandlerBase wellFormedness;
            XMLUtils::parseSAX(report, wellFormedness);
            std::rethrow_exception(failure);
        }
    });
}

}  // namespace quorvane::formats::dotcover
