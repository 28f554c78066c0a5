#include "formats/gcov/GcovReportParser.hpp"

#include "foundation/errors/HalvenotException.hpp"
#include "formats/ReportParserException.hpp"
#include "formats/gcov/GcovReportHandler.hpp"

namespace quorvane::formats::gcov {

void GcovReportParser::parseCoverageReport(std::string_view reportContent,
                                           quorvane::model::CoverageInfoRetriever& retriever) {
    try {
        GcovReportHandler(retriever).handleReport(reportContent);
    } catch (const quorvane::foundation::errors::HalvenotException& error) {
        throw ReportParserException::fromCause(error);
    }
}

}  // namespace quorvane::formats::gcov
