#include "binarysize/dwarf/StreamedDwarfEntry.hpp"

#include "binarysize/dwarf/DwarfDebuggingInformationEntry.hpp"

namespace quorvane::binarysize::dwarf {

std::optional<std::string_view> StreamedDwarfEntry::getAttribute(std::string_view name) const {
    const Attribute* attribute = find(name);
    if (attribute == nullptr) {
        return std::nullopt;
    }
    return std::string_view(attribute->value);
}

std::string StreamedDwarfEntry::toString() const {
    std::string text;
    DwarfDebuggingInformationEntry::appendHead(text, offset_, tagName_);
    text += "{";
    for (std::size_t i = 0; i < count_; ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += attributes_[i].name;
        text += '=';
        text += attributes_[i].value;
    }
    text += "}, children=[]]";
    return text;
}

void StreamedDwarfEntry::forEachAttribute(
    const std::function<void(std::string_view, std::string_view)>& visitor) const {
    for (std::size_t i = 0; i < count_; ++i) {
        visitor(attributes_[i].name, attributes_[i].value);
    }
}

void StreamedDwarfEntry::reset(std::string_view offset, std::string_view tagName) {
    offset_.assign(offset);
    tagName_.assign(tagName);
    count_ = 0;
}

const StreamedDwarfEntry::Attribute* StreamedDwarfEntry::find(std::string_view name) const {
    for (std::size_t i = 0; i < count_; ++i) {
        if (attributes_[i].name == name) {
            return &attributes_[i];
        }
    }
    return nullptr;
}

std::size_t StreamedDwarfEntry::addAttribute(std::string_view name, std::string_view value) {
    for (std::size_t i = 0; i < count_; ++i) {
        if (attributes_[i].name == name) {
            attributes_[i].value.assign(value);
            return i;
        }
    }
    if (count_ == attributes_.size()) {
        attributes_.emplace_back();
    }
    attributes_[count_].name.assign(name);
    attributes_[count_].value.assign(value);
    return count_++;
}

void StreamedDwarfEntry::continueAttribute(std::size_t position, std::string_view value) {
    attributes_[position].value += '\n';
    attributes_[position].value.append(value);
}

}  // namespace quorvane::binarysize::dwarf
