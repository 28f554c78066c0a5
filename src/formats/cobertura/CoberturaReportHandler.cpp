#include "formats/cobertura/CoberturaReportHandler.hpp"

#include <cstdint>
#include <optional>
#include <string>

#include "formats/ReportParserException.hpp"
#include "formats/common/ReportLineNumbers.hpp"
#include "formats/common/XmlReportUtils.hpp"
#include "foundation/errors/Exceptions.hpp"
#include "foundation/reflect/EnumUtils.hpp"
#include "model/ELineCoverage.hpp"

namespace quorvane::formats::cobertura {

using quorvane::model::ELineCoverage;
using quorvane::foundation::xml::Attributes;

namespace {

ELineCoverage coverageOfExecutedLine(const Attributes& attributes) {
    std::optional<std::string_view> branch = attributes.getValue("branch");
    if (!branch || !quorvane::foundation::reflect::EnumUtils::equalsIgnoreCase(*branch, "true")) {
        return ELineCoverage::FULLY_COVERED;
    }
    std::optional<std::string_view> conditionCoverage = attributes.getValue("condition-coverage");
    if (!conditionCoverage || conditionCoverage->find("100%") != std::string_view::npos) {
        return ELineCoverage::FULLY_COVERED;
    }
    return ELineCoverage::PARTIALLY_COVERED;
}

}  // namespace

void CoberturaReportHandler::startElement(std::string_view, std::string_view, std::string_view qName,
                                          const Attributes& attributes) {
    if (qName == "class") {
        startClass(attributes);
    } else if (qName == "methods") {
        inMethods_ = true;
    } else if (qName == "line" && !inMethods_) {
        updateLineCoverage(attributes);
    }
}

void CoberturaReportHandler::endElement(std::string_view, std::string_view, std::string_view qName) {
    if (qName == "methods") {
        inMethods_ = false;
    }
}

void CoberturaReportHandler::startClass(const Attributes& attributes) {
    std::optional<std::string_view> fileName = attributes.getValue("filename");
    if (!fileName) {
        // Filing its lines under some made-up name would state coverage of no real file.
        throw ReportParserException("Found a class element without a filename attribute in Cobertura report");
    }
    currentLineCoverage_ = &lineCoverageInfoRetriever_.getOrCreateLineCoverageInfo(std::string(*fileName));
}

void CoberturaReportHandler::updateLineCoverage(const Attributes& attributes) {
    int line = quorvane::formats::common::ReportLineNumbers::fromAttribute(attributes, "line", "number");
    std::int64_t hits = quorvane::formats::common::XmlReportUtils::getLongAttribute(attributes, "hits");
    ELineCoverage coverage = hits == 0 ? ELineCoverage::NOT_COVERED : coverageOfExecutedLine(attributes);
    if (currentLineCoverage_ == nullptr) {
        throw quorvane::foundation::errors::NullReferenceException(
            "Found a line element before any class element in Cobertura report");
    }
    currentLineCoverage_->addLineCoverage(line, coverage);
}

}  // namespace quorvane::formats::cobertura
