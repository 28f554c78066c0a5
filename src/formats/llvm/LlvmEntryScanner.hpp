#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "json/JsonExtentScan.hpp"

namespace quorvane::formats::llvm {

/**
 * Finds the file entries of an LLVM export (`data[].files[]`) in its text as the text
 * arrives, without reading them, so that they can be read apart from one another; the
 * steps are those of EntryBatches. The other members' values (the functions, the totals)
 * are found the same way, as entries of their own kind, so that they are checked too; an
 * array among them is split into its elements. "type" and "version" are kept.
 *
 * Only the shape llvm-cov writes is followed: an object of "data" (a list of objects, each
 * with one "files" list of objects) and the string members "type" and "version" (without
 * escapes), each once, other members' values being objects or arrays of objects and
 * arrays, with JSON whitespace between them. At anything else the scanner reports
 * UNSUPPORTED, and the document has to be read as a whole, which also gives any error its
 * exact message.
 */
class LlvmEntryScanner {
public:
    enum class EStep { NEED_TEXT, ENTRY, LIST_END, DONE, UNSUPPORTED };

    /** The kinds of entries found. */
    static constexpr int FILE_ENTRY = 0;
    /** A value that only has to be valid: a member the reader does not use, or an element of one. */
    static constexpr int UNUSED_VALUE = 1;

    /** As CompactEntryScanner::next. */
    EStep next(std::string_view text);
    void discard(std::size_t count);

    std::size_t entryBegin() const { return entryBegin_; }
    std::size_t entryEnd() const { return entryEnd_; }
    int entryKind() const { return entryKind_; }
    std::size_t keepFrom() const;

    /** Whether the document ended with "data", "type" and "version" found. */
    bool accepted() const { return finished_ && dataSeen_ && type_.has && version_.has; }
    const std::string& type() const { return type_.text; }
    const std::string& version() const { return version_.text; }

private:
    enum class EState {
        DOCUMENT,         // before the opening brace
        MEMBER_OR_END,    // after "{" (of the document or a data item): a member name or "}"
        MEMBER,           // after a comma between members: a member name
        NAME,             // inside a member name
        COLON,            // after a member name
        VALUE,            // after the colon
        STRING,           // inside the string of "type" or "version"
        ITEM_OR_END,      // in a list (data, files, an unused array): an element or "]"
        ITEM,             // after a comma in a list: an element
        IN_VALUE,         // inside an object or array found whole
        AFTER_ITEM,       // after an element of a list: a comma or "]"
        AFTER_MEMBER,     // after a member's value: a comma or "}"
        FINISHED,
        UNSUPPORTED,
    };
    /** Where the scan stands: in the document object, or in a data item. */
    enum class ELevel { DOCUMENT, DATA_ITEM };
    /** What the list or member being read is. */
    enum class EPart { DATA, FILES, UNUSED, TYPE, VERSION };

    /** A string member that must be found once. */
    struct Kept {
        std::string text;
        bool has = false;
    };

    EStep refuse();
    /** The member name just read decides what its value must be. */
    EStep endName(std::string_view name);
    /** A value starts with `c` at the scan position. */
    EStep startValue(char c);
    /** An element of the current list starts with `c`. */
    EStep startItem(char c);
    /** The object or array that began at entryBegin_ ended. */
    EStep endValue();
    /** A "}" after the members of the current object. */
    EStep endObject();

    EState state_ = EState::DOCUMENT;
    ELevel level_ = ELevel::DOCUMENT;
    EPart part_ = EPart::UNUSED;
    // What the whole value being scanned is: a file entry, an unused member or element.
    int entryKind_ = FILE_ENTRY;
    bool valueIsItem_ = false;
    std::size_t position_ = 0;
    std::size_t nameBegin_ = 0;
    std::size_t entryBegin_ = 0;
    std::size_t entryEnd_ = 0;
    bool dataSeen_ = false;
    bool filesSeen_ = false;
    bool finished_ = false;
    Kept type_;
    Kept version_;
    Kept* kept_ = nullptr;
    quorvane::json::JsonExtentScan extent_;
};

}  // namespace quorvane::formats::llvm
