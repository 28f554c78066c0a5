#pragma once

#include <filesystem>
#include <string_view>

#include "formats/CoverageReportParserBase.hpp"
#include "foundation/xml/InputSource.hpp"

namespace quorvane::formats::common {

/**
 * A parser of an XML report format, which reads a report text and a large report file
 * alike, through one source: the file's text reaches the XML parser piece by piece as it
 * is decoded, so the file is never held whole.
 */
class XmlCoverageReportParser : public CoverageReportParserBase {
public:
    void parseCoverageReport(std::string_view reportContent,
                             quorvane::model::CoverageInfoRetriever& retriever) final;
    void parseCoverageReportPieces(const quorvane::formats::common::ReportFilePieces& report,
                                   quorvane::model::CoverageInfoRetriever& retriever) final;

protected:

    /** Adds the coverage of the report read from the source. */
    virtual void parseReport(const quorvane::foundation::xml::InputSource& report,
                             quorvane::model::CoverageInfoRetriever& retriever) = 0;
};

}  // namespace quorvane::formats::common
