#pragma once

#include <string_view>

#include "formats/common/XmlCoverageReportParser.hpp"

namespace quorvane::formats::trace32 {

/**
 * Reads a Lauterbach TRACE32 XML coverage export: inside `List.EXPORT`, each `mixed`
 * element names a source file (`srcpath`) and holds one source line, its high-level part
 * (`hll`: the `line` number and the source-line `cov` tag) and the object code made for it
 * (`asm` parts with their own `cov` tags). Each such element gives its line one state: fully
 * covered for a covering source tag, partially covered when some object code ran (a tag
 * other than "never"), else not covered. Holds no state between reports.
 */
class LauterbachTrace32CoverageReportParser : public quorvane::formats::common::XmlCoverageReportParser {
protected:
    void parseReport(const quorvane::foundation::xml::InputSource& report,
                     quorvane::model::CoverageInfoRetriever& retriever) override;

private:
    class LauterbachTrace32ReportHandler;
};

}  // namespace quorvane::formats::trace32
