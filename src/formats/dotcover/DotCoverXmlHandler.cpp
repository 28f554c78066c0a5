#include "formats/dotcover/DotCoverXmlHandler.hpp"

#include "formats/common/ReportLineNumbers.hpp"
#include "foundation/errors/BraskAssert.hpp"
#include "foundation/lines/CompactLines.hpp"

namespace quorvane::formats::dotcover {

using quorvane::model::ELineCoverage;
using quorvane::model::LineCoverageInfo;
using quorvane::foundation::xml::Attributes;

void DotCoverXmlHandler::startElement(std::string_view, std::string_view, std::string_view qName,
                                      const Attributes& attributes) {
    if (qName == "File") {
        startFile(attributes);
    } else if (qName == "Statement") {
        startStatement(attributes);
    }
}

void DotCoverXmlHandler::endElement(std::string_view, std::string_view, std::string_view qName) {
    if (qName == "Root") {
        flush();
    }
}

void DotCoverXmlHandler::startFile(const Attributes& attributes) {
    std::string_view index = getRequiredAttribute(attributes, "Index");
    std::string_view name = getRequiredAttribute(attributes, "Name");
    entryFor(index).fileName = std::string(name);
}

void DotCoverXmlHandler::startStatement(const Attributes& attributes) {
    std::string_view fileIndex = getRequiredAttribute(attributes, "FileIndex");
    bool covered = getRequiredAttribute(attributes, "Covered") == "True";
    using quorvane::formats::common::ReportLineNumbers;
    int startLine =
        ReportLineNumbers::parse(getRequiredAttribute(attributes, "Line"), ReportLineNumbers::attributePlace("Statement", "Line"));
    std::optional<std::string_view> endLineText = attributes.getValue("EndLine");
    int endLine =
        endLineText ? ReportLineNumbers::parse(*endLineText, ReportLineNumbers::attributePlace("Statement", "EndLine"))
                    : startLine;
    if (endLine < startLine) {
        return;
    }
    FileIndexEntry& entry = entryFor(fileIndex);
    (covered ? entry.covered : entry.uncovered).push_back({startLine, endLine});
}

DotCoverXmlHandler::FileIndexEntry& DotCoverXmlHandler::entryFor(std::string_view fileIndex) {
    auto [found, added] = fileIndexes_.try_emplace(std::string(fileIndex));
    if (added) {
        entriesInOrder_.push_back(&found->second);
    }
    return found->second;
}

void DotCoverXmlHandler::flush() {
    for (FileIndexEntry* entry : entriesInOrder_) {
        flush(*entry);
    }
    entriesInOrder_.clear();
    fileIndexes_.clear();
}

void DotCoverXmlHandler::flush(FileIndexEntry& entry) {
    if (!entry.fileName) {
        return;
    }
    LineCoverageInfo& info = retriever_.getOrCreateLineCoverageInfo(*entry.fileName);
    // The stronger state wins, so the order of the two kinds does not matter.
    addLines(entry.covered, info, ELineCoverage::FULLY_COVERED);
    addLines(entry.uncovered, info, ELineCoverage::NOT_COVERED);
}

void DotCoverXmlHandler::addLines(const SpanList& list, LineCoverageInfo& info, ELineCoverage coverage) {
    if (list.empty()) {
        return;
    }
    quorvane::foundation::lines::CompactLines lines;
    for (const LineSpan& span : list) {
        lines.addRange(span.start, span.end);
    }
    info.addLineCoverage(lines, coverage);
}

std::string_view DotCoverXmlHandler::getRequiredAttribute(const Attributes& attributes, std::string_view name) {
    std::optional<std::string_view> value = attributes.getValue(name);
    if (!value) {
        quorvane::foundation::errors::BraskAssert::fail("Missing required attribute '" + std::string(name) +
                                                             "'");
    }
    return *value;
}

}  // namespace quorvane::formats::dotcover
