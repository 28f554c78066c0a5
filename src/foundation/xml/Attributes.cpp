#include "foundation/xml/Attributes.hpp"

namespace quorvane::foundation::xml {

std::optional<std::string_view> Attributes::getValue(std::string_view qName) const {
    // Start tags hold few attributes; a linear search beats hashing them on every element.
    for (std::size_t i = 0; i < size_; ++i) {
        if (entries_[i].isNamed(qName)) {
            return std::string_view(entries_[i].value);
        }
    }
    return std::nullopt;
}

}  // namespace quorvane::foundation::xml
