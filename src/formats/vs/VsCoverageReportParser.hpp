#pragma once

#include <array>
#include <string_view>

#include "formats/common/XmlCoverageReportParser.hpp"
#include "foundation/reflect/EnumTraits.hpp"
#include "model/ELineCoverage.hpp"

namespace quorvane::formats::vs {

/**
 * Reads a Visual Studio coverage report in XML form: `module` elements whose `range`
 * elements give covered, partly covered and uncovered line ranges of source files named by
 * numeric ids, resolved through the module's `source_file` table. Ids hold within one module
 * only, so the ranges are gathered per id and moved into the registry when the next module
 * begins and once more after the document. Holds no state between reports.
 */
class VsCoverageReportParser : public quorvane::formats::common::XmlCoverageReportParser {
public:
    /** The elements the parser reads, matched by local name, case-sensitively. */
    enum class EElement { source_file, range, module };

    /** The attributes the parser reads; a constant's name is the attribute name. */
    enum class EAttribute { id, source_id, covered, start_line, end_line, path };

    /** The values of the attribute `covered`. */
    enum class ECoverage { yes, no, partial };

    /** The line state a `covered` value stands for. */
    static quorvane::model::ELineCoverage coverageOf(ECoverage coverage);

protected:
    void parseReport(const quorvane::foundation::xml::InputSource& report,
                     quorvane::model::CoverageInfoRetriever& retriever) override;

private:
    class VsCoverageHandler;
};

}  // namespace quorvane::formats::vs

template <>
struct quorvane::foundation::reflect::EnumTraits<quorvane::formats::vs::VsCoverageReportParser::EElement> {
    static constexpr std::string_view typeName = "VsCoverageReportParser.EElement";
    static constexpr std::array<std::string_view, 3> names = {"source_file", "range", "module"};
};

template <>
struct quorvane::foundation::reflect::EnumTraits<quorvane::formats::vs::VsCoverageReportParser::EAttribute> {
    static constexpr std::string_view typeName = "VsCoverageReportParser.EAttribute";
    static constexpr std::array<std::string_view, 6> names = {"id",         "source_id", "covered",
                                                              "start_line", "end_line",  "path"};
};

template <>
struct quorvane::foundation::reflect::EnumTraits<quorvane::formats::vs::VsCoverageReportParser::ECoverage> {
    static constexpr std::string_view typeName = "VsCoverageReportParser.ECoverage";
    static constexpr std::array<std::string_view, 3> names = {"yes", "no", "partial"};
};
