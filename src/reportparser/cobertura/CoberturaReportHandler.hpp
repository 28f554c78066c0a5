#pragma once

#include <string_view>

#include "engine/sourcecode/coverage/CoverageInfoRetriever.hpp"
#include "reportparser/cobertura/CoberturaReportHandlerBase.hpp"

namespace quorvane::reportparser::cobertura {

/**
 * The events of one Cobertura XML report: each `class` element makes its `filename` the
 * current file; each `line` element outside a `methods` element adds its line to the
 * current file at once (the lines under methods repeat the class's own list). A line that
 * ran is partially covered when it is a branch whose condition coverage is not 100%.
 */
class CoberturaReportHandler : public CoberturaReportHandlerBase {
public:
    explicit CoberturaReportHandler(halvenot::engine::sourcecode::coverage::CoverageInfoRetriever& retriever)
        : lineCoverageInfoRetriever_(retriever) {}

    void startElement(std::string_view uri, std::string_view localName, std::string_view qName,
                      const halvenot::lib::commons::xml::Attributes& attributes) override;
    void endElement(std::string_view uri, std::string_view localName, std::string_view qName) override;

private:
    void startClass(const halvenot::lib::commons::xml::Attributes& attributes);
    void updateLineCoverage(const halvenot::lib::commons::xml::Attributes& attributes);

    bool inMethods_ = false;
    halvenot::engine::sourcecode::coverage::CoverageInfoRetriever& lineCoverageInfoRetriever_;
    // Owned by the registry; none before the first class element.
    halvenot::engine::sourcecode::coverage::LineCoverageInfo* currentLineCoverage_ = nullptr;
};

}  // namespace quorvane::reportparser::cobertura
