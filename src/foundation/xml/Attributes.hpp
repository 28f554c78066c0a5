#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::foundation::xml {

/**
 * The attributes of one start tag, keyed by their qualified names as written
 * ("prefix:local" or "local"), in document order. Namespace declarations are not
 * attributes. The object is valid only during the start-element event that hands it
 * out; copy what must outlive it. It holds the parser's own names and values, and copies
 * only the qualified names it has to join.
 */
class Attributes {
public:
    std::size_t getLength() const { return size_; }
    std::string_view getQName(std::size_t index) const { return entries_[index].qName(); }
    std::string_view getValue(std::size_t index) const { return entries_[index].value; }
    /** The value of the attribute with exactly this qualified name, or none. */
    std::optional<std::string_view> getValue(std::string_view qName) const;

    /** Empties the list, keeping the memory of earlier elements for reuse. */
    void clear() { size_ = 0; }
    /**
     * Appends an attribute; the parser fills the list this way. The names end with a NUL
     * (the prefix may be null), and the texts must outlive the event.
     */
    void add(const char* prefix, const char* localName, std::string_view value) {
        if (size_ == entries_.size()) {
            entries_.emplace_back();
        }
        Entry& entry = entries_[size_++];
        entry.localName = localName;
        entry.prefixed = prefix != nullptr && *prefix != '\0';
        if (entry.prefixed) {
            entry.prefixedName.assign(prefix).append(":").append(localName);
        }
        entry.value = value;
    }

private:
    struct Entry {
        const char* localName = "";  // ends with a NUL
        std::string prefixedName;    // "prefix:local" when there is a prefix
        bool prefixed = false;
        std::string_view value;

        std::string_view qName() const { return prefixed ? std::string_view(prefixedName) : std::string_view(localName); }
        /** Whether the qualified name is `name`; an unprefixed one is compared without measuring it first. */
        bool isNamed(std::string_view name) const {
            if (prefixed) {
                return prefixedName == name;
            }
            for (std::size_t i = 0; i < name.size(); ++i) {
                if (localName[i] != name[i] || localName[i] == '\0') {
                    return false;
                }
            }
            return localName[name.size()] == '\0';
        }
    };

    // Entries beyond size_ are spare: reusing them saves allocations on every element.
    std::vector<Entry> entries_;
    std::size_t size_ = 0;
};

}  // namespace quorvane::foundation::xml
