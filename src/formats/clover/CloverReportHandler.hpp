#pragma once

#include <string_view>

#include <spdlog/logger.h>

#include "foundation/xml/OfflineSaxHandlerBase.hpp"
#include "model/CoverageInfoRetriever.hpp"
#include "model/ELineCoverage.hpp"

namespace quorvane::formats::clover {

/**
 * The events of one Clover XML report: every `file` element (wherever it stands) makes its
 * path the current file, and each `line` element of type "method" or "stmt" adds its line
 * to the current file at once, covered when its count is at least 1. Branch entries
 * ("cond") add nothing; entries of other types are logged and skipped.
 */
class CloverReportHandler : public quorvane::foundation::xml::OfflineSaxHandlerBase {
public:
    explicit CloverReportHandler(quorvane::model::CoverageInfoRetriever& retriever)
        : lineCoverageInfoRetriever_(retriever) {}

    void startElement(std::string_view uri, std::string_view localName, std::string_view qName,
                      const quorvane::foundation::xml::Attributes& attributes) override;

private:
    void parseFileElement(const quorvane::foundation::xml::Attributes& attributes);
    void parseLineElement(const quorvane::foundation::xml::Attributes& attributes);
    static quorvane::model::ELineCoverage parseCoverage(
        const quorvane::foundation::xml::Attributes& attributes);
    static spdlog::logger& logger();

    quorvane::model::CoverageInfoRetriever& lineCoverageInfoRetriever_;
    // Owned by the registry; none before the first file element.
    quorvane::model::LineCoverageInfo* currentLineCoverage_ = nullptr;
};

}  // namespace quorvane::formats::clover
