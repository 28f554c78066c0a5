#include "formats/ctc/CtcReportParser.hpp"

#include <string>

#include "formats/common/XmlReportUtils.hpp"
#include "formats/ctc/CtcReportHandler.hpp"

namespace quorvane::formats::ctc {

void CtcReportParser::parseReport(const quorvane::foundation::xml::InputSource& report,
                                  quorvane::model::CoverageInfoRetriever& retriever) {
    CtcReportHandler handler(retriever, std::string(REPORT_LOCATION));
    quorvane::formats::common::XmlReportUtils::parseReport(report, handler);
}

}  // namespace quorvane::formats::ctc
