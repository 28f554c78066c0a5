#include "binarysize/dwarf/DwarfDebuggingInformationEntry.hpp"

#include <algorithm>
#include <functional>

namespace quorvane::binarysize::dwarf {

namespace {

using Entry = DwarfDebuggingInformationEntry;

const std::string* findValue(const Entry::Attributes& attributes, std::string_view name) {
    for (const auto& [key, value] : attributes) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

bool sameAttributes(const Entry::Attributes& left, const Entry::Attributes& right) {
    if (left.size() != right.size()) {
        return false;
    }
    return std::all_of(left.begin(), left.end(), [&right](const auto& pair) {
        const std::string* other = findValue(right, pair.first);
        return other != nullptr && *other == pair.second;
    });
}

}  // namespace

Entry::DwarfDebuggingInformationEntry(std::string offset, std::string tagName, Attributes attributes,
                                      std::vector<Entry> children)
    : offset_(std::move(offset)),
      tagName_(std::move(tagName)),
      attributes_(std::move(attributes)),
      children_(std::move(children)) {}

Entry::DwarfDebuggingInformationEntry(const Entry& other)
    : DwarfEntryView(other), offset_(other.offset_), tagName_(other.tagName_), attributes_(other.attributes_) {
    // Copies level by level with an explicit work list instead of recursing.
    std::vector<std::pair<const Entry*, Entry*>> work{{&other, this}};
    while (!work.empty()) {
        auto [source, target] = work.back();
        work.pop_back();
        target->children_.reserve(source->children_.size());
        for (const Entry& child : source->children_) {
            target->children_.emplace_back(child.offset_, child.tagName_, child.attributes_, std::vector<Entry>());
        }
        for (std::size_t i = 0; i < source->children_.size(); ++i) {
            work.emplace_back(&source->children_[i], &target->children_[i]);
        }
    }
}

Entry& Entry::operator=(const Entry& other) {
    if (this != &other) {
        Entry copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Entry& Entry::operator=(Entry&& other) noexcept {
    if (this != &other) {
        Entry old(std::move(*this));
        offset_ = std::move(other.offset_);
        tagName_ = std::move(other.tagName_);
        attributes_ = std::move(other.attributes_);
        children_ = std::move(other.children_);
    }
    return *this;
}

Entry::~DwarfDebuggingInformationEntry() {
    // Dismantles the subtree breadth-first, so that no destructor call nests deeper than one level.
    if (children_.empty()) {
        return;
    }
    std::vector<Entry> pending = std::move(children_);
    while (!pending.empty()) {
        Entry last = std::move(pending.back());
        pending.pop_back();
        for (Entry& child : last.children_) {
            pending.push_back(std::move(child));
        }
        last.children_.clear();
    }
}

std::optional<std::string_view> Entry::getAttribute(std::string_view name) const {
    const std::string* value = findValue(attributes_, name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string_view(*value);
}

void Entry::forEachAttribute(const std::function<void(std::string_view, std::string_view)>& visitor) const {
    for (const auto& [name, value] : attributes_) {
        visitor(name, value);
    }
}

void Entry::appendHead(std::string& text, std::string_view offset, std::string_view tagName) {
    text += "DwarfDebuggingInformationEntry[offset=";
    text += offset;
    text += ", tagName=";
    text += tagName;
    text += ", attributes=";
}

std::string Entry::toString() const {
    // Each work item is an entry to open or the closing text of one whose children are written.
    struct Item {
        const Entry* entry;
        bool first;
    };
    std::string text;
    std::vector<Item> work{{this, true}};
    while (!work.empty()) {
        Item item = work.back();
        work.pop_back();
        if (item.entry == nullptr) {
            text += "]]";
            continue;
        }
        if (!item.first) {
            text += ", ";
        }
        appendHead(text, item.entry->offset_, item.entry->tagName_);
        text += '{';
        bool firstAttribute = true;
        for (const auto& [name, value] : item.entry->attributes_) {
            if (!firstAttribute) {
                text += ", ";
            }
            firstAttribute = false;
            text += name;
            text += '=';
            text += value;
        }
        text += "}, children=[";
        work.push_back({nullptr, false});
        const auto& children = item.entry->children_;
        for (std::size_t i = children.size(); i-- > 0;) {
            work.push_back({&children[i], i == 0});
        }
    }
    return text;
}

bool Entry::operator==(const Entry& other) const {
    std::vector<std::pair<const Entry*, const Entry*>> work{{this, &other}};
    while (!work.empty()) {
        auto [left, right] = work.back();
        work.pop_back();
        if (left->offset_ != right->offset_ || left->tagName_ != right->tagName_ ||
            left->children_.size() != right->children_.size() ||
            !sameAttributes(left->attributes_, right->attributes_)) {
            return false;
        }
        for (std::size_t i = 0; i < left->children_.size(); ++i) {
            work.emplace_back(&left->children_[i], &right->children_[i]);
        }
    }
    return true;
}

std::size_t Entry::hash() const {
    std::hash<std::string> hashText;
    std::size_t result = 17;
    std::vector<const Entry*> work{this};
    while (!work.empty()) {
        const Entry* entry = work.back();
        work.pop_back();
        result = result * 31 + hashText(entry->offset_);
        result = result * 31 + hashText(entry->tagName_);
        std::size_t attributes = 0;  // independent of the attribute order, as equality is
        for (const auto& [name, value] : entry->attributes_) {
            attributes += hashText(name) ^ (hashText(value) * 1000003);
        }
        result = result * 31 + attributes;
        result = result * 31 + entry->children_.size();
        for (const Entry& child : entry->children_) {
            work.push_back(&child);
        }
    }
    return result;
}

Entry::Builder::Builder(std::string offset, std::string tagName)
    : offset_(std::move(offset)), tagName_(std::move(tagName)) {}

void Entry::Builder::addAttribute(std::string_view name, std::string_view value) {
    for (auto& [key, existing] : attributes_) {
        if (key == name) {
            existing.assign(value);
            return;
        }
    }
    attributes_.emplace_back(std::string(name), std::string(value));
}

void Entry::Builder::continueAttribute(std::string_view name, std::string_view value) {
    for (auto& [key, existing] : attributes_) {
        if (key == name) {
            existing += '\n';
            existing.append(value);
            return;
        }
    }
}

void Entry::Builder::addChild(Entry child) {
    children_.push_back(std::move(child));
}

Entry Entry::Builder::build() {
    return Entry(std::move(offset_), std::move(tagName_), std::move(attributes_), std::move(children_));
}

}  // namespace quorvane::binarysize::dwarf
