#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "formats/compact/OutlineEntryScanner.hpp"

namespace quorvane::formats::llvm {

/**
 * Finds the file entries of an LLVM export (`data[].files[]`) in its text as the text
 * arrives, without reading them, so that they can be read apart from one another; the
 * steps are those of EntryBatches. The values of the other members (the functions, the
 * totals) are found the same way, as entries of their own kind, so that they are checked
 * too; an array among them is split into its elements. "type" and "version" are kept.
 *
 * Only the shape llvm-cov writes is followed (JsonOutlineScanner): an object of "data" (a
 * list of objects, each with one "files" list of objects) and the strings "type" and
 * "version", each once, the other members' values being objects or lists of objects and
 * arrays. At anything else the scanner reports UNSUPPORTED, and the document has to be
 * read as a whole, which also gives any error its exact message.
 */
class LlvmEntryScanner : public quorvane::formats::compact::OutlineEntryScanner<LlvmEntryScanner> {
public:
    /** The kinds of entries found. */
    static constexpr int FILE_ENTRY = 0;
    /** A value that only has to be valid: a member the reader does not use, or an element of one. */
    static constexpr int UNUSED_VALUE = 1;

    int entryKind() const { return entryKind_; }
    /** Whether the document ended with "data", "type" and "version" found. */
    bool accepted() const { return finished() && dataSeen_ && type_.has && version_.has; }
    const std::string& type() const { return type_.text; }
    const std::string& version() const { return version_.text; }

    EStep onToken(EToken token, std::string_view text);

private:
    /** Where the scan stands. */
    enum class EPlace {
        MEMBERS,       // among the document's members
        DATA,          // in the data list
        DATA_MEMBERS,  // among the members of a data item
        FILES,         // in a files list
        UNUSED_LIST,   // in the list value of an unused member
        VALUE,         // at the value of the member just named
    };
    /** What the member just named is. */
    enum class EMember { DATA, FILES, TYPE, VERSION, UNUSED };

    /** A string member that must be found once. */
    struct Kept {
        std::string text;
        bool has = false;
    };

    /** Where a member of the document or of a data item is named. */
    EStep name(std::string_view text);
    /** At the value of the member just named. */
    EStep value(EToken token, std::string_view text);
    /** The place among the members that the value of an unused member returns to. */
    EPlace membersOf() const { return inDataItem_ ? EPlace::DATA_MEMBERS : EPlace::MEMBERS; }

    EPlace place_ = EPlace::MEMBERS;
    EMember member_ = EMember::UNUSED;
    int entryKind_ = FILE_ENTRY;
    bool inDataItem_ = false;
    bool dataSeen_ = false;
    bool filesSeen_ = false;
    Kept type_;
    Kept version_;
};

}  // namespace quorvane::formats::llvm
