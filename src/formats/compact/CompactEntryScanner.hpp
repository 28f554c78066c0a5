#pragma once

#include <cstddef>
#include <string_view>

#include "formats/compact/OutlineEntryScanner.hpp"

namespace quorvane::formats::compact {

/**
 * Finds the entries of a compact coverage document's "coverage" lists in its text as the
 * text arrives, without reading them (the steps of OutlineEntryScanner): each entry is an object whose extent is settled by
 * its brackets and quotes alone, so entries can then be read apart from one another.
 *
 * Only documents of the shape the tool writes are followed: an object whose members are
 * "coverage" lists of objects and "version" (null or a plain integer), with JSON
 * whitespace between them (JsonOutlineScanner). The entries themselves may hold anything
 * the reader accepts (relaxed syntax included) except comments. At anything else the
 * scanner reports UNSUPPORTED, and the document has to be read as a whole, which also
 * gives any error its exact message.
 */
class CompactEntryScanner : public OutlineEntryScanner<CompactEntryScanner> {
public:
    /** Entries are all of one kind. */
    int entryKind() const { return 0; }
    /** Whether a "coverage" list has been found (its entries need not have been reached yet). */
    bool coverageSeen() const { return coverageSeen_; }
    /** Whether the document followed to its end stands for the whole report: it had a "coverage" list. */
    bool accepted() const { return coverageSeen_; }

    EStep onToken(EToken token, std::string_view text);

private:
    /** Where the scan stands. */
    enum class EPlace { MEMBERS, COVERAGE_VALUE, VERSION_VALUE, ENTRIES };

    EPlace place_ = EPlace::MEMBERS;
    bool coverageSeen_ = false;
};

}  // namespace quorvane::formats::compact
