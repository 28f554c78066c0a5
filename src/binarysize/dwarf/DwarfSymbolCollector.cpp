#include "binarysize/dwarf/DwarfSymbolCollector.hpp"

#include <algorithm>
#include <array>

#include "binarysize/NumberUtils.hpp"
#include "binarysize/dwarf/DwarfAttributeUtils.hpp"
#include "foundation/errors/Exceptions.hpp"

namespace quorvane::binarysize::dwarf {

namespace {

using quorvane::foundation::errors::NumberFormatException;
using Utils = DwarfAttributeUtils;
using IndexedEntry = DwarfDebuggingInformationIndex::IndexedEntry;

constexpr std::string_view LOW_PC = "DW_AT_low_pc";
constexpr std::string_view ABSTRACT_ORIGIN = "DW_AT_abstract_origin";
constexpr std::string_view SPECIFICATION = "DW_AT_specification";
constexpr std::string_view DECL_FILE = "DW_AT_decl_file";
constexpr std::string_view DECL_LINE = "DW_AT_decl_line";
constexpr std::string_view NAME = "DW_AT_name";
constexpr std::string_view LOCATION = "DW_AT_location";
constexpr std::string_view DECLARATION = "DW_AT_declaration";
constexpr std::string_view ARTIFICIAL = "DW_AT_artificial";
constexpr std::string_view RANGES = "DW_AT_ranges";

/**
 * The attributes that decide about symbols, gathered from an entry in one pass, so that
 * the many questions asked about each entry cost a comparison each.
 */
class GatheredEntry : public DwarfEntryView {
public:
    explicit GatheredEntry(const DwarfEntryView& entry) : entry_(entry) {
        entry.forEachAttribute([this](std::string_view name, std::string_view value) {
            if (auto* slot = slotOf(name)) {
                *slot = value;
            }
        });
    }

    std::string_view offset() const override { return entry_.offset(); }
    std::string_view tagName() const override { return entry_.tagName(); }

    std::optional<std::string_view> getAttribute(std::string_view name) const override {
        const auto* slot = const_cast<GatheredEntry*>(this)->slotOf(name);
        return slot != nullptr ? *slot : entry_.getAttribute(name);
    }

    void forEachAttribute(const std::function<void(std::string_view, std::string_view)>& visitor) const override {
        entry_.forEachAttribute(visitor);
    }

    std::string toString() const override { return entry_.toString(); }

private:
    /** The slot of one of the gathered names (told apart by their lengths), or null. */
    std::optional<std::string_view>* slotOf(std::string_view name) {
        switch (name.size()) {
            case NAME.size():
                return slotIf(name, NAME, 0);
            case DECL_FILE.size():  // DECL_LINE has the same length
                return name == DECL_FILE ? &values_[1] : slotIf(name, DECL_LINE, 2);
            case LOW_PC.size():  // RANGES has the same length
                return name == LOW_PC ? &values_[3] : slotIf(name, RANGES, 9);
            case LOCATION.size():
                return slotIf(name, LOCATION, 4);
            case SPECIFICATION.size():
                return slotIf(name, SPECIFICATION, 5);
            case ABSTRACT_ORIGIN.size():
                return slotIf(name, ABSTRACT_ORIGIN, 6);
            case ARTIFICIAL.size():
                return slotIf(name, ARTIFICIAL, 7);
            case DECLARATION.size():
                return slotIf(name, DECLARATION, 8);
            default:
                return nullptr;
        }
    }

    std::optional<std::string_view>* slotIf(std::string_view name, std::string_view expected, std::size_t slot) {
        return name == expected ? &values_[slot] : nullptr;
    }

    const DwarfEntryView& entry_;
    std::array<std::optional<std::string_view>, 10> values_{};
};

/** An indexed entry seen through the attribute readers: the kept attribute texts and nothing else. */
class IndexedEntryView : public DwarfEntryView {
public:
    IndexedEntryView(std::uint64_t offset, const IndexedEntry& entry) : entry_(entry) {
        char text[24];
        std::snprintf(text, sizeof(text), "%#llx", static_cast<unsigned long long>(offset));
        offset_ = text;
    }

    std::string_view offset() const override { return offset_; }
    std::string_view tagName() const override { return entry_.functionTag ? "DW_TAG_subprogram" : "DW_TAG_"; }

    std::optional<std::string_view> getAttribute(std::string_view name) const override {
        const StringArena::StoredText* text = name == NAME              ? &entry_.name
                                              : name == DECL_FILE       ? &entry_.file
                                              : name == DECL_LINE       ? &entry_.line
                                              : name == SPECIFICATION   ? &entry_.specification
                                                                        : nullptr;
        if (text == nullptr || !*text) {
            return std::nullopt;
        }
        return text->view();
    }

    void forEachAttribute(const std::function<void(std::string_view, std::string_view)>& visitor) const override {
        for (std::string_view name : {NAME, DECL_FILE, DECL_LINE, SPECIFICATION}) {
            if (auto value = getAttribute(name)) {
                visitor(name, *value);
            }
        }
    }

    std::string toString() const override { return "indexed entry at " + offset_; }

private:
    const IndexedEntry& entry_;
    std::string offset_;
};

}  // namespace

bool DwarfSymbolCollector::keepsAttribute(std::string_view name) const {
    return name == NAME || name == DECL_FILE || name == DECL_LINE || name == LOW_PC || name == LOCATION ||
           name == SPECIFICATION || name == ABSTRACT_ORIGIN || name == ARTIFICIAL || name == DECLARATION ||
           name == RANGES;
}

void DwarfSymbolCollector::startEntry(const DwarfEntryView& entry) {
    open_.push_back(index_.add(Utils::parseOffset(entry.offset())));
}

void DwarfSymbolCollector::endEntry(const DwarfEntryView& streamed) {
    std::uint32_t position = open_.back();
    open_.pop_back();
    GatheredEntry entry(streamed);
    if (DwarfTagTypes::hasTagName(EDwarfTagType::SUBPROGRAM, entry.tagName())) {
        noteFunctionStarts(entry);
    }
    if (Utils::isArtificial(entry)) {
        return;  // registered without content: never followed
    }
    auto name = entry.getAttribute(NAME);
    auto file = entry.getAttribute(DECL_FILE);
    auto line = entry.getAttribute(DECL_LINE);
    auto specification = entry.getAttribute(SPECIFICATION);
    bool functionTag = Utils::isFunctionTag(entry.tagName());
    // References lead to declarations (DW_AT_specification) and to subprograms (DW_AT_abstract_origin),
    // never to parameters, locals or types: only those entries keep their texts.
    bool referable = entry.hasAttribute(DECLARATION) || specification ||
                     DwarfTagTypes::hasTagName(EDwarfTagType::SUBPROGRAM, entry.tagName());
    if (referable && ((name && file && line) || specification)) {
        // Kept as printed and read only when a reference leads here.
        IndexedEntry indexed;
        indexed.functionTag = functionTag;
        if (name && file && line) {
            indexed.name = texts_->store(*name);
            indexed.file = fileTexts(*file).printed;
            indexed.line = texts_->store(*line);
        }
        if (specification) {
            indexed.specification = texts_->store(*specification);
        }
        index_.set(position, indexed);
    }
    auto tag = DwarfTagTypes::getDwarfTagType(entry.tagName());
    if (!tag) {
        return;
    }
    if (*tag == EDwarfTagType::VARIABLE) {
        collectVariable(entry, position);
    } else if (entry.hasAttribute(LOW_PC)) {
        collectFunction(entry, position, *tag);
    }
}

void DwarfSymbolCollector::noteFunctionStarts(const DwarfEntryView& entry) {
    if (auto address = Utils::readFunctionAddress(entry)) {
        functionStarts_.push_back(*address);
        return;
    }
    // A function in several parts (hot and cold, say) lists them as "[0x..., 0x...)" ranges.
    auto ranges = entry.getAttribute(RANGES);
    if (!ranges) {
        return;
    }
    for (std::size_t open = ranges->find("[0x"); open != std::string_view::npos; open = ranges->find("[0x", open + 1)) {
        std::size_t comma = ranges->find(',', open);
        if (comma == std::string_view::npos) {
            break;
        }
        try {
            functionStarts_.push_back(NumberUtils::parseHexadecimal(ranges->substr(open + 1, comma - open - 1)));
        } catch (const NumberFormatException&) {
            // A start that cannot be read protects nothing; the rest of the ranges still count.
        }
    }
}

DwarfSymbolCollector::FileTexts& DwarfSymbolCollector::fileTexts(std::string_view printed) {
    auto known = files_.find(printed);
    if (known == files_.end()) {
        known = files_.emplace(std::string(printed), FileTexts{texts_->store(printed), std::nullopt}).first;
    }
    return known->second;
}

std::optional<DwarfSymbolCollector::Declaration> DwarfSymbolCollector::readDeclaration(const DwarfEntryView& entry) {
    auto printedFile = entry.getAttribute(DECL_FILE);
    if (!printedFile || !entry.hasAttribute(NAME) || !entry.hasAttribute(DECL_LINE)) {
        return std::nullopt;
    }
    auto name = Utils::readString(entry, NAME);
    auto line = Utils::readLine(entry);
    if (!name || !line) {
        return std::nullopt;
    }
    FileTexts& file = fileTexts(*printedFile);
    if (!file.read) {
        auto read = Utils::readString(entry, DECL_FILE);
        file.read = read ? texts_->store(*read) : StoredText();
    }
    if (!*file.read) {
        return std::nullopt;
    }
    return Declaration{texts_->store(*name), *file.read, *line};
}

void DwarfSymbolCollector::collectFunction(const DwarfEntryView& entry, std::uint32_t position, EDwarfTagType tag) {
    Candidate candidate{0, 0, {}, position, ESource::SELF, EDwarfTagType::SUBPROGRAM,
                        tag == EDwarfTagType::INLINED_SUBROUTINE};
    if (entry.hasAttribute(ABSTRACT_ORIGIN)) {
        auto origin = Utils::readAbstractOrigin(entry);
        if (!origin) {
            return;
        }
        candidate.source = ESource::ORIGIN;
        candidate.offset = *origin;
    } else if (entry.hasAttribute(SPECIFICATION) &&
               !DwarfTagTypes::hasTagName(EDwarfTagType::SUBPROGRAM, entry.tagName())) {
        return;  // an inlined subroutine with a specification but no origin
    } else if (!nameFromSpecificationOrSelf(entry, candidate)) {
        return;
    }
    addCandidate(candidate, Utils::readFunctionAddress(entry));
}

void DwarfSymbolCollector::collectVariable(const DwarfEntryView& entry, std::uint32_t position) {
    auto location = entry.getAttribute(LOCATION);
    // Every address location holds DW_OP_addr: most locations (frame offsets, registers) need no pattern.
    bool addressLocation = location && location->find("DW_OP_addr") != std::string_view::npos &&
                           Utils::LOCATION_ADDRESS_PATTERN.matches(*location);
    // Without an address, a declaration line marks a local variable or a declaration without storage.
    if (!addressLocation && (!entry.hasAttribute(DECL_FILE) || entry.hasAttribute(DECL_LINE))) {
        return;
    }
    Candidate candidate{0, 0, {}, position, ESource::SELF, EDwarfTagType::VARIABLE, false};
    if (nameFromSpecificationOrSelf(entry, candidate)) {
        addCandidate(candidate, Utils::readVariableAddress(entry));
    }
}

bool DwarfSymbolCollector::nameFromSpecificationOrSelf(const DwarfEntryView& entry, Candidate& candidate) {
    if (entry.hasAttribute(SPECIFICATION)) {
        auto specified = Utils::readOffset(entry);
        if (!specified || !specified->has_value()) {
            return false;
        }
        candidate.source = ESource::SPECIFICATION;
        candidate.offset = **specified;
        return true;
    }
    // Without declaration file or line, or with one that cannot be read, the entry names nothing.
    auto declaration = readDeclaration(entry);
    if (!declaration) {
        return false;
    }
    candidate.offset = Utils::parseOffset(entry.offset());
    candidate.declaration = *declaration;
    return true;
}

void DwarfSymbolCollector::addCandidate(Candidate candidate, const DwarfReadResult<std::uint64_t>& address) {
    if (address) {
        candidate.address = *address;
        candidates_.push_back(candidate);
    }
}

void DwarfSymbolCollector::resolveReferences() {
    // Two rounds: the referenced entries, then the declarations that origins name by their
    // own specification. A candidate whose reference leads nowhere usable is dropped.
    std::vector<std::size_t> pending;
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        if (candidates_[i].source != ESource::SELF) {
            pending.push_back(i);
        }
    }
    std::vector<bool> dropped(candidates_.size(), false);
    for (int round = 0; round < 2 && !pending.empty(); ++round) {
        std::vector<std::uint64_t> offsets;
        offsets.reserve(pending.size());
        for (std::size_t i : pending) {
            offsets.push_back(candidates_[i].offset);
        }
        std::vector<std::uint32_t> positions = index_.find(offsets);
        std::vector<std::size_t> next;
        for (std::size_t k = 0; k < pending.size(); ++k) {
            Candidate& candidate = candidates_[pending[k]];
            const IndexedEntry* target = index_.entryAt(positions[k]);
            if (target == nullptr) {
                dropped[pending[k]] = true;
                continue;
            }
            IndexedEntryView view(candidate.offset, *target);
            if (round == 0 && candidate.source == ESource::ORIGIN && target->specification) {
                auto specified = Utils::readOffset(view);
                if (!target->functionTag || !specified || !specified->has_value()) {
                    dropped[pending[k]] = true;
                    continue;
                }
                candidate.offset = **specified;
                next.push_back(pending[k]);
                continue;
            }
            auto declaration = readDeclaration(view);
            if (!declaration) {
                dropped[pending[k]] = true;
                continue;
            }
            candidate.declaration = *declaration;
        }
        pending = std::move(next);
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        if (!dropped[i]) {
            candidates_[kept++] = candidates_[i];
        }
    }
    candidates_.resize(kept);
}

DwarfSymbolResolver DwarfSymbolCollector::finish() {
    resolveReferences();
    index_ = {};
    files_ = {};
    // Per address: a function or variable before an inlined subroutine, then the latest in
    // pre-order. Sorted as compact keys; the candidates themselves stay where they are.
    struct Key {
        std::uint64_t address;
        std::uint64_t rank;  // lower wins
        std::size_t candidate;
    };
    std::vector<Key> keys;
    keys.reserve(candidates_.size());
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        const Candidate& candidate = candidates_[i];
        std::uint64_t rank = (static_cast<std::uint64_t>(candidate.inlined) << 32) | (UINT32_MAX - candidate.position);
        keys.push_back({candidate.address, rank, i});
    }
    std::sort(keys.begin(), keys.end(), [](const Key& left, const Key& right) {
        return left.address != right.address ? left.address < right.address : left.rank < right.rank;
    });
    std::size_t distinct = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        distinct += i == 0 || keys[i].address != keys[i - 1].address ? 1 : 0;
    }
    // Inlined code at the first instruction of a function never names that function, also
    // when the function itself gives no symbol: the map's own name is the better one there.
    std::sort(functionStarts_.begin(), functionStarts_.end());
    std::vector<DwarfSymbolResolver::StoredSymbol> symbols;
    symbols.reserve(distinct);
    std::uint64_t decided = 0;
    bool anyDecided = false;
    for (const Key& key : keys) {
        if (anyDecided && decided == key.address) {
            continue;
        }
        anyDecided = true;
        decided = key.address;
        const Candidate& candidate = candidates_[key.candidate];
        if (candidate.inlined &&
            std::binary_search(functionStarts_.begin(), functionStarts_.end(), candidate.address)) {
            continue;
        }
        symbols.push_back({candidate.address, candidate.offset, candidate.declaration.name,
                           candidate.declaration.file, candidate.declaration.line, candidate.type});
    }
    candidates_ = {};
    functionStarts_ = {};
    return DwarfSymbolResolver(std::move(texts_), std::move(symbols));
}

}  // namespace quorvane::binarysize::dwarf
