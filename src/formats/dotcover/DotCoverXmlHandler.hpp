#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/CoverageInfoRetriever.hpp"
#include "model/ELineCoverage.hpp"
#include "foundation/xml/OfflineSaxHandlerBase.hpp"

namespace quorvane::formats::dotcover {

/**
 * The events of one dotCover detailed XML report. `File` elements fill the table from
 * file index (compared as text) to file name; `Statement` elements give the lines of a
 * file index, covered exactly when `Covered` is "True". Nothing reaches the registry
 * before a `Root` element ends: then every file of the table is registered and gets the
 * lines of its index. Statements of an index without a file entry are kept back (a later
 * file entry may still name it). The collected tables are kept, so every further end of a
 * `Root` element applies them again; only what changed since the last one is merged anew.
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

    /** Statement lines of one kind for a file index, and how many of them are in the registry already. */
    struct SpanList {
        std::vector<LineSpan> spans;
        std::size_t flushed = 0;
    };

    /** Everything known about one file index. */
    struct FileIndexEntry {
        std::optional<std::string> fileName;
        SpanList covered;
        SpanList uncovered;
        // The registry entry the flushed spans went to; a new file name starts over.
        quorvane::model::LineCoverageInfo* flushedTo = nullptr;
        bool pending = false;
    };

    void startFile(const quorvane::foundation::xml::Attributes& attributes);
    void startStatement(const quorvane::foundation::xml::Attributes& attributes);
    /** Moves what changed since the last end of a Root element into the registry. */
    void flush();
    void flush(FileIndexEntry& entry);
    FileIndexEntry& entryFor(std::string_view fileIndex);

    static std::string_view getRequiredAttribute(const quorvane::foundation::xml::Attributes& attributes,
                                                 std::string_view name);
    static void addUnflushedLines(SpanList& list, quorvane::model::LineCoverageInfo& info,
                                  quorvane::model::ELineCoverage coverage);

    quorvane::model::CoverageInfoRetriever& retriever_;
    std::unordered_map<std::string, FileIndexEntry> fileIndexes_;
    // Entries changed since the last flush, in the order they first changed; node-based
    // storage keeps the pointers valid.
    std::vector<FileIndexEntry*> pendingEntries_;
};

}  // namespace quorvane::formats::dotcover
