#pragma once

#include <string_view>

#include <spdlog/logger.h>

#include "engine/sourcecode/coverage/CoverageInfoRetriever.hpp"
#include "engine/sourcecode/coverage/ELineCoverage.hpp"
#include "lib/commons/xml/OfflineSaxHandlerBase.hpp"

namespace quorvane::reportparser::clover {

/**
 * The events of one Clover XML report: every `file` element (wherever it stands) makes its
 * path the current file, and each `line` element of type "method" or "stmt" adds its line
 * to the current file at once, covered when its count is at least 1. Branch entries
 * ("cond") add nothing; entries of other types are logged and skipped.
 */
class CloverReportHandler : public halvenot::lib::commons::xml::OfflineSaxHandlerBase {
public:
    explicit CloverReportHandler(halvenot::engine::sourcecode::coverage::CoverageInfoRetriever& retriever)
        : lineCoverageInfoRetriever_(retriever) {}

    void startElement(std::string_view uri, std::string_view localName, std::string_view qName,
                      const halvenot::lib::commons::xml::Attributes& attributes) override;

private:
    void parseFileElement(const halvenot::lib::commons::xml::Attributes& attributes);
    void parseLineElement(const halvenot::lib::commons::xml::Attributes& attributes);
    static halvenot::engine::sourcecode::coverage::ELineCoverage parseCoverage(
        const halvenot::lib::commons::xml::Attributes& attributes);
    static spdlog::logger& logger();

    halvenot::engine::sourcecode::coverage::CoverageInfoRetriever& lineCoverageInfoRetriever_;
    // Owned by the registry; none before the first file element.
    halvenot::engine::sourcecode::coverage::LineCoverageInfo* currentLineCoverage_ = nullptr;
};

}  // namespace quorvane::reportparser::clover
