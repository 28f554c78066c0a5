#pragma once

#include <cstddef>
#include <string_view>

#include "json/JsonOutlineScanner.hpp"

namespace quorvane::formats::compact {

/**
 * Finds the entries of a compact coverage document's "coverage" lists in its text as the
 * text arrives, without reading them: each entry is an object whose extent is settled by
 * its brackets and quotes alone, so entries can then be read apart from one another.
 *
 * Only documents of the shape the tool writes are followed: an object whose members are
 * "coverage" lists of objects and "version" (null or a plain integer), with JSON
 * whitespace between them (JsonOutlineScanner). The entries themselves may hold anything
 * the reader accepts (relaxed syntax included) except comments. At anything else the
 * scanner reports UNSUPPORTED, and the document has to be read as a whole, which also
 * gives any error its exact message.
 */
class CompactEntryScanner {
public:
    enum class EStep {
        /** The text so far is used up; call again with more. */
        NEED_TEXT,
        /** An entry ended: it spans entryBegin() to entryEnd(). */
        ENTRY,
        /** A "coverage" list ended (entries on both sides of this are not neighbours in one list). */
        LIST_END,
        /** The document's closing brace was reached; what follows it is never read. */
        DONE,
        /** The text is not of the followed shape (from here on, every call answers this). */
        UNSUPPORTED,
    };

    /**
     * Scans on from where the last call stopped. `text` is the text given before, possibly
     * with more appended and with a prefix dropped, which discard() must have been told.
     */
    EStep next(std::string_view text);

    /** The caller dropped `count` bytes from the front of the text, all of them scanned already. */
    void discard(std::size_t count) { outline_.discard(count); }

    /** Where the last entry found begins and ends (one past its closing brace), in the current text. */
    std::size_t entryBegin() const { return outline_.tokenBegin(); }
    std::size_t entryEnd() const { return outline_.tokenEnd(); }
    /** Entries are all of one kind. */
    int entryKind() const { return 0; }
    /** The start of the text still needed. */
    std::size_t keepFrom() const { return outline_.keepFrom(); }
    /** Whether a "coverage" list has been found (its entries need not have been reached yet). */
    bool coverageSeen() const { return coverageSeen_; }
    /** Whether the document followed to its end stands for the whole report: it had a "coverage" list. */
    bool accepted() const { return coverageSeen_; }

private:
    /** Where the scan stands. */
    enum class EPlace { DOCUMENT, MEMBERS, COVERAGE_VALUE, VERSION_VALUE, ENTRIES, FINISHED, UNSUPPORTED };

    EStep refuse();

    quorvane::json::JsonOutlineScanner outline_;
    EPlace place_ = EPlace::DOCUMENT;
    bool coverageSeen_ = false;
};

}  // namespace quorvane::formats::compact
