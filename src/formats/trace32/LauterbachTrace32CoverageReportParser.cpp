#include "formats/trace32/LauterbachTrace32CoverageReportParser.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include <spdlog/logger.h>

#include "formats/ReportParserException.hpp"
#include "formats/common/ReportLineNumbers.hpp"
#include "formats/common/ReportLines.hpp"
#include "formats/common/XmlReportUtils.hpp"
#include "foundation/xml/DefaultHandler.hpp"
#include "model/ELineCoverage.hpp"
#include "model/LineCoverageInfo.hpp"

namespace quorvane::formats::trace32 {

using quorvane::model::CoverageInfoRetriever;
using quorvane::model::ELineCoverage;
using quorvane::model::LineCoverageInfo;
using quorvane::foundation::xml::Attributes;
using quorvane::formats::common::ReportLineNumbers;
using quorvane::formats::common::ReportLines;

/**
 * Follows the nesting of the export's elements by local name and records one line per
 * `mixed` element when it ends. The text of a `line` or `cov` element is joined from all
 * the pieces the XML parser delivers before it is read, so a number or tag cut by the
 * parser's buffering is never read in halves. Every `mixed` element starts with a clean
 * line state: object-code tags and line numbers never carry over to the next element.
 */
class LauterbachTrace32CoverageReportParser::LauterbachTrace32ReportHandler
    : public quorvane::foundation::xml::DefaultHandler {
public:
    explicit LauterbachTrace32ReportHandler(CoverageInfoRetriever& retriever) : retriever_(retriever) {}

    void startElement(std::string_view, std::string_view localName, std::string_view,
                      const Attributes& attributes) override {
        if (localName == "List.EXPORT") {
            std::optional<std::string_view> version = attributes.getValue("t32ver");
            logger().info("Trace32 version: {}", version.value_or("null"));
            inListExportElement_ = true;
        } else if (localName == "mixed") {
            if (inListExportElement_) {
                startMixedElement(attributes);
            }
        } else if (localName == "hll") {
            if (lineCoverageInfo_ != nullptr) {
                inHllElement_ = true;
            }
        } else if (localName == "asm") {
            if (lineCoverageInfo_ != nullptr) {
                inAsmElement_ = true;
            }
        } else if (localName == "line") {
            if (inHllElement_) {
                inLineElement_ = true;
                startText();
            }
        } else if (localName == "cov") {
            if (inAsmElement_ || inHllElement_) {
                inCovElement_ = true;
                startText();
            }
        }
    }

    void endElement(std::string_view, std::string_view localName, std::string_view) override {
        if (localName == "List.EXPORT") {
            inListExportElement_ = false;
        } else if (localName == "mixed") {
            if (inListExportElement_) {
                endMixedElement();
            }
        } else if (localName == "hll") {
            inHllElement_ = false;
        } else if (localName == "asm") {
            inAsmElement_ = false;
        } else if (localName == "line") {
            if (inLineElement_) {
                endLineElement();
            }
        } else if (localName == "cov") {
            if (inCovElement_) {
                endCovElement();
            }
        }
    }

    void characters(std::string_view text) override {
        if ((inHllElement_ && (inCovElement_ || inLineElement_)) || (inAsmElement_ && inCovElement_)) {
            text_.append(text);
            hasText_ = true;
        }
    }

private:
    // The source-line tags that mean the line ran; compared exactly.
    static constexpr std::array<std::string_view, 8> COVERED_TAGS = {"ok", "stmt", "dc", "stmt+dc",
                                                                     "cc", "mc/dc", "func", "call"};
    static constexpr std::string_view NEVER_EXECUTED_TAG = "never";

    void startMixedElement(const Attributes& attributes) {
        resetLineState();
        std::optional<std::string_view> path = attributes.getValue("srcpath");
        if (!path) {
            logger().warn("Encountered mixed element in report which is missing the 'srcpath' attribute.");
            return;
        }
        lineCoverageInfo_ = &retriever_.getOrCreateLineCoverageInfo(std::string(*path));
    }

    void endMixedElement() {
        if (sourceCodeCoverageTag_ && lineCoverageInfo_ != nullptr) {
            addLineCoverageForCurrentLine();
        }
        lineCoverageInfo_ = nullptr;
        resetLineState();
    }

    void endLineElement() {
        inLineElement_ = false;
        if (hasText_ && !inCovElement_) {
            // Exports indent the number on lines of its own as well.
            currentLine_ = ReportLineNumbers::parse(ReportLines::trimControlsAndBlanks(text_), "in element 'line'");
        }
        startText();
    }

    void endCovElement() {
        inCovElement_ = false;
        if (hasText_) {
            if (inHllElement_) {
                sourceCodeCoverageTag_ = text_;
            } else {
                anyObjectCodeExecuted_ = anyObjectCodeExecuted_ || text_ != NEVER_EXECUTED_TAG;
            }
        }
        startText();
    }

    void addLineCoverageForCurrentLine() {
        if (currentLine_ < 0) {
            throw ReportParserException("Found a mixed element with a coverage tag but without a line number in "
                                        "TRACE32 report");
        }
        lineCoverageInfo_->addLineCoverage(currentLine_, getLineCoverageType());
    }

    ELineCoverage getLineCoverageType() const {
        if (std::find(COVERED_TAGS.begin(), COVERED_TAGS.end(), *sourceCodeCoverageTag_) != COVERED_TAGS.end()) {
            return ELineCoverage::FULLY_COVERED;
        }
        return anyObjectCodeExecuted_ ? ELineCoverage::PARTIALLY_COVERED : ELineCoverage::NOT_COVERED;
    }

    void startText() {
        text_.clear();
        hasText_ = false;
    }

    void resetLineState() {
        currentLine_ = -1;
        sourceCodeCoverageTag_.reset();
        anyObjectCodeExecuted_ = false;
    }

    CoverageInfoRetriever& retriever_;
    // The file of the current `mixed` element, owned by the registry; none outside one.
    LineCoverageInfo* lineCoverageInfo_ = nullptr;
    bool inListExportElement_ = false;
    bool inHllElement_ = false;
    bool inAsmElement_ = false;
    bool inLineElement_ = false;
    bool inCovElement_ = false;

    // -1 until the element's `line` is read.
    int currentLine_ = -1;
    std::optional<std::string> sourceCodeCoverageTag_;
    bool anyObjectCodeExecuted_ = false;

    // The text of the `line` or `cov` element being read.
    std::string text_;
    bool hasText_ = false;
};

void LauterbachTrace32CoverageReportParser::parseReport(const quorvane::foundation::xml::InputSource& report,
                                                        CoverageInfoRetriever& retriever) {
    LauterbachTrace32ReportHandler handler(retriever);
    quorvane::formats::common::XmlReportUtils::parseReport(report, handler);
}

}  // namespace quorvane::formats::trace32
