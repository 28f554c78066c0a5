#include "formats/vs/VsCoverageReportParser.hpp"

#include <optional>
#include <string>

#include "formats/common/ReportLineNumbers.hpp"
#include "formats/common/XmlReportUtils.hpp"
#include "formats/vs/LookupBasedCoverageCreator.hpp"
#include "foundation/errors/Exceptions.hpp"
#include "foundation/reflect/EnumValueMap.hpp"
#include "foundation/xml/DefaultHandler.hpp"

namespace quorvane::formats::vs {

using quorvane::model::CoverageInfoRetriever;
using quorvane::model::ELineCoverage;
using quorvane::foundation::reflect::EnumValueMap;
using quorvane::foundation::reflect::enumName;
using quorvane::foundation::reflect::enumValueOf;
using quorvane::foundation::xml::Attributes;
using quorvane::formats::common::XmlReportUtils;

ELineCoverage VsCoverageReportParser::coverageOf(ECoverage coverage) {
    switch (coverage) {
        case ECoverage::yes:
            return ELineCoverage::FULLY_COVERED;
        case ECoverage::partial:
            return ELineCoverage::PARTIALLY_COVERED;
        case ECoverage::no:
            break;
    }
    return ELineCoverage::NOT_COVERED;
}

/** Feeds the ranges and file tables of the modules into the collector; end tags and text play no part. */
class VsCoverageReportParser::VsCoverageHandler : public quorvane::foundation::xml::DefaultHandler {
public:
    explicit VsCoverageHandler(LookupBasedCoverageCreator& coverageCreator) : coverageCreator_(coverageCreator) {}

    void startElement(std::string_view, std::string_view localName, std::string_view,
                      const Attributes& attributes) override {
        static const EnumValueMap<EElement> VALUES;
        std::optional<EElement> element = VALUES.valueOf(localName);
        if (!element) {
            return;
        }
        switch (*element) {
            case EElement::source_file:
                handleSourceFile(attributes);
                break;
            case EElement::range:
                handleRange(attributes);
                break;
            case EElement::module:
                // Ids start afresh with each module: what the last one gathered goes to its paths now.
                coverageCreator_.storeCoverageInfo();
                break;
        }
    }

private:
    void handleSourceFile(const Attributes& attributes) {
        int id = getIntValue(attributes, EAttribute::id);
        std::optional<std::string_view> path = attributes.getValue(enumName(EAttribute::path));
        coverageCreator_.storeFileMapping(id, path ? std::optional<std::string>(*path) : std::nullopt);
    }

    void handleRange(const Attributes& attributes) {
        int id = getIntValue(attributes, EAttribute::source_id);
        int startLine = getLineValue(attributes, EAttribute::start_line);
        int endLine = getLineValue(attributes, EAttribute::end_line);
        std::optional<std::string_view> covered = attributes.getValue(enumName(EAttribute::covered));
        if (!covered) {
            throw quorvane::foundation::errors::NullReferenceException("Attribute 'covered' is missing");
        }
        ELineCoverage coverage = coverageOf(enumValueOf<ECoverage>(*covered));
        coverageCreator_.addLineCoverage(id, startLine, endLine, coverage, false);
    }

    static int getIntValue(const Attributes& attributes, EAttribute attribute) {
        return XmlReportUtils::getIntAttribute(attributes, enumName(attribute));
    }

    static int getLineValue(const Attributes& attributes, EAttribute attribute) {
        return quorvane::formats::common::ReportLineNumbers::fromAttribute(attributes, "range", enumName(attribute));
    }

    LookupBasedCoverageCreator& coverageCreator_;
};

void VsCoverageReportParser::parseReport(const quorvane::foundation::xml::InputSource& report,
                                         CoverageInfoRetriever& retriever) {
    LookupBasedCoverageCreator coverageCreator(retriever);
    VsCoverageHandler handler(coverageCreator);
    XmlReportUtils::parseReport(report, handler);
    coverageCreator.storeCoverageInfo();
}

}  // namespace quorvane::formats::vs
