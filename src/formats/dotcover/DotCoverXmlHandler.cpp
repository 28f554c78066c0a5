#include "formats/dotcover/DotCoverXmlHandler.hpp"

#include "foundation/errors/BraskAssert.hpp"
#include "foundation/lines/CompactLines.hpp"
#include "foundation/text/DecimalNumberParser.hpp"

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
    int startLine = quorvane::foundation::text::DecimalNumberParser::parseInt32(getRequiredAttribute(attributes, "Line"));
    std::optional<std::string_view> endLineText = attributes.getValue("EndLine");
    int endLine = endLineText ? quorvane::foundation::text::DecimalNumberParser::parseInt32(*endLineText) : startLine;
    if (endLine < startLine) {
        return;
    }
    FileIndexEntry& entry = entryFor(fileIndex);
    (covered ? entry.covered : entry.uncovered).spans.push_back({startLine, endLine});
}

DotCoverXmlHandler::FileIndexEntry& DotCoverXmlHandler::entryFor(std::string_view fileIndex) {
    FileIndexEntry& entry = fileIndexes_[std::string(fileIndex)];
    if (!entry.pending) {
        entry.pending = true;
        pendingEntries_.push_back(&entry);
    }
    return entry;
}

void DotCoverXmlHandler::flush() {
    std::vector<FileIndexEntry*> pending;
    pending.swap(pendingEntries_);
    for (FileIndexEntry* entry : pending) {
        entry->pending = false;
        flush(*entry);
    }
}

void DotCoverXmlHandler::flush(FileIndexEntry& entry) {
    if (!entry.fileName) {
        return;
    }
    LineCoverageInfo& info = retriever_.getOrCreateLineCoverageInfo(*entry.fileName);
    if (entry.flushedTo != &info) {
        entry.flushedTo = &info;
        entry.covered.flushed = 0;
        entry.uncovered.flushed = 0;
    }
    // The stronger state wins, so the order of the two kinds does not matter.
    addUnflushedLines(entry.covered, info, ELineCoverage::FULLY_COVERED);
    addUnflushedLines(entry.uncovered, info, ELineCoverage::NOT_COVERED);
}

void DotCoverXmlHandler::addUnflushedLines(SpanList& list, LineCoverageInfo& info, ELineCoverage coverage) {
    if (list.flushed == list.spans.size()) {
        return;
    }
    quorvane::foundation::lines::CompactLines lines;
    for (std::size_t i = list.flushed; i < list.spans.size(); ++i) {
        // A negative line is an IndexOutOfBoundsException here.
        lines.addRange(list.spans[i].start, list.spans[i].end);
    }
    info.addLineCoverage(lines, coverage);
    list.flushed = list.spans.size();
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
