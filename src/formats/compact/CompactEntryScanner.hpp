#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "json/JsonExtentScan.hpp"

namespace quorvane::formats::compact {

/**
 * Finds the entries of a compact coverage document's "coverage" lists in its text as the
 * text arrives, without reading them: each entry is an object whose extent is settled by
 * its brackets and quotes alone, so entries can then be read apart from one another.
 *
 * Only documents of the shape the tool writes are followed: an object whose members are
 * "coverage" lists of objects and "version" (null or a plain integer), with JSON
 * whitespace between them. The entries themselves may hold anything the reader accepts
 * (relaxed syntax included) except comments. At anything else the scanner reports
 * UNSUPPORTED, and the document has to be read as a whole, which also gives any error its
 * exact message.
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
    void discard(std::size_t count);

    /** Where the last entry found begins and ends (one past its closing brace), in the current text. */
    std::size_t entryBegin() const { return entryBegin_; }
    std::size_t entryEnd() const { return entryEnd_; }
    /** Entries are all of one kind. */
    int entryKind() const { return 0; }
    /** The start of the text still needed: the entry or member name being scanned, else the scan position. */
    std::size_t keepFrom() const {
        if (state_ == EState::IN_ENTRY) {
            return entryBegin_;
        }
        return state_ == EState::NAME ? nameBegin_ : position_;
    }
    /** Whether a "coverage" list has been found (its entries need not have been reached yet). */
    bool coverageSeen() const { return coverageSeen_; }
    /** Whether the document followed to its end stands for the whole report: it had a "coverage" list. */
    bool accepted() const { return coverageSeen_; }

private:
    enum class EState {
        DOCUMENT,        // before the opening brace
        MEMBER_OR_END,   // after the opening brace: a member name or the closing brace
        MEMBER,          // after a comma between members: a member name
        NAME,            // inside a member name
        COLON,           // after a member name
        VALUE,           // after the colon
        VERSION,         // inside the integer of "version"
        ENTRY_OR_END,    // after "[": an entry or "]"
        ENTRY_START,     // after a comma between entries: an entry
        IN_ENTRY,        // inside an entry
        AFTER_ENTRY,     // after an entry: a comma or "]"
        AFTER_MEMBER,    // after a member's value: a comma or the closing brace
        FINISHED,
        UNSUPPORTED,
    };

    EStep refuse();
    /** The member name just read decides what its value must be. */
    void endName(std::string_view name);

    EState state_ = EState::DOCUMENT;
    std::size_t position_ = 0;
    std::size_t nameBegin_ = 0;
    std::size_t entryBegin_ = 0;
    std::size_t entryEnd_ = 0;
    // The member being read: "coverage" (a list) or "version" (an integer or null).
    bool atCoverage_ = false;
    std::size_t versionDigits_ = 0;
    bool versionLeadingZero_ = false;
    std::size_t nullMatched_ = 0;
    bool coverageSeen_ = false;
    quorvane::json::JsonExtentScan extent_;
};

}  // namespace quorvane::formats::compact
