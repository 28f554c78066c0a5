#include "foundation/xml/Attributes.hpp"

namespace quorvane::foundation::xml {

std::optional<std::string_view> Attributes::getValue(std::string_view qName) const {
    // Start tags hold few attributes; a linear search beats hashing them on every element.
    for (std::size_t i = 0; i < size_; ++i) {
        if (entries_[i].qName() == qName) {
            return std::string_view(entries_[i].value);
        }
    }
    return std::nullopt;
}

void Attributes::add(std::string_view prefix, std::string_view localName, std::string_view value) {
    if (size_ == entries_.size()) {
        entries_.emplace_back();
    }
    Entry& entry = entries_[size_++];
    entry.localName = localName;
    entry.prefixed = !prefix.empty();
    if (entry.prefixed) {
        entry.prefixedName.assign(prefix).append(":").append(localName);
    }
    entry.value = value;
}

}  // namespace quorvane::foundation::xml
