#pragma once

#include <string_view>

#include "formats/cobertura/CoberturaReportHandlerBase.hpp"
#include "model/CoverageInfoRetriever.hpp"

namespace quorvane::formats::cobertura {

/**
 * The events of one Cobertura XML report: each `class` element makes its `filename` the
 * current file; each `line` element outside a `methods` element adds its line to the
 * current file at once (the lines under methods repeat the class's own list). A line that
 * ran is partially covered when it is a branch whose condition coverage is not 100%.
 */
class CoberturaReportHandler : public CoberturaReportHandlerBase {
public:
    explicit CoberturaReportHandler(quorvane::model::CoverageInfoRetriever& retriever)
        : lineCoverageInfoRetriever_(retriever) {}

    void startElement(std::string_view uri, std::string_view localName, std::string_view qName,
                      const quorvane::foundation::xml::Attributes& attributes) override;
    void endElement(std::string_view uri, std::string_view localName, std::string_view qName) override;

private:
    void startClass(const quorvane::foundation::xml::Attributes& attributes);
    void updateLineCoverage(const quorvane::foundation::xml::Attributes& attributes);

    bool inMethods_ = false;
    quorvane::model::CoverageInfoRetriever& lineCoverageInfoRetriever_;
    // Owned by the registry; none before the first class element.
    quorvane::model::LineCoverageInfo* currentLineCoverage_ = nullptr;
};

}  // namespace quorvane::formats::cobertura
