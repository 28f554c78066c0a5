#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/xml/OfflineSaxHandlerBase.hpp"
#include "model/CoverageInfoRetriever.hpp"
#include "model/ELineCoverage.hpp"

namespace quorvane::formats::dotcover {

/**
 * The events of one dotCover detailed XML report. `File` elements fill the table from
 * file index (compared as text) to file name; `Statement` elements give the lines of a
 * file index, covered exactly when `Covered` is "True". Nothing reaches the registry
 * before a `Root` element ends: then every file of the table is registered and gets the
 * lines of its index. Statements of an index without a file entry are kept back (a later
 * file entry of the same Root may still name it). The end of a `Root` element empties the
 * tables, so what one `Root` holds is never filed again under a later one's file names.
 */
class DotCoverXmlHandler : public quorvane::foundation::xml::OfflineSaxHandlerBase {
public:
    explicit DotCoverXmlHandler(quorvane::model::CoverageInfoRetriever& retriever)
        : retriever_(retriever) {}

    void startElement(std::string_view uri, std::string_view localName, std::string_view qName,
                      const quorvane::foundation::xml::Attributes& attributes) override;
    void endElement(std::string_view uri, std::string_view localName, std::string_view qName) override;

private:
    /** The lines of one statement, both ends included. */
    struct LineSpan {
        int start;
        int end;
    };

    using SpanList = std::vector<LineSpan>;

    /** Everything known about one file index. */
    struct FileIndexEntry {
        std::optional<std::string> fileName;
        SpanList covered;
        SpanList uncovered;
    };

    void startFile(const quorvane::foundation::xml::Attributes& attributes);
    void startStatement(const quorvane::foundation::xml::Attributes& attributes);
    /** Moves the collected tables into the registry and empties them. */
    void flush();
    void flush(FileIndexEntry& entry);
    FileIndexEntry& entryFor(std::string_view fileIndex);

    static std::string_view getRequiredAttribute(const quorvane::foundation::xml::Attributes& attributes,
                                                 std::string_view name);
    static void addLines(const SpanList& list, quorvane::model::LineCoverageInfo& info,
                                  quorvane::model::ELineCoverage coverage);

    quorvane::model::CoverageInfoRetriever& retriever_;
    std::unordered_map<std::string, FileIndexEntry> fileIndexes_;
    // The entries in the order they were first named; node-based storage keeps the pointers valid.
    std::vector<FileIndexEntry*> entriesInOrder_;
};

}  // namespace quorvane::formats::dotcover
