#include "build/cli/binarysize/dwarf/DwarfSymbolCollector.hpp"

#include <algorithm>

#include "build/cli/binarysize/dwarf/DwarfAttributeUtils.hpp"

namespace quorvane::build::cli::binarysize::dwarf {

namespace {

using Utils = DwarfAttributeUtils;
using ESpecification = DwarfDebuggingInformationIndex::ESpecification;

constexpr std::string_view LOW_PC = "DW_AT_low_pc";
constexpr std::string_view ABSTRACT_ORIGIN = "DW_AT_abstract_origin";
constexpr std::string_view SPECIFICATION = "DW_AT_specification";
constexpr std::string_view DECL_FILE = "DW_AT_decl_file";
constexpr std::string_view DECL_LINE = "DW_AT_decl_line";
constexpr std::string_view NAME = "DW_AT_name";
constexpr std::string_view LOCATION = "DW_AT_location";

}  // namespace

DwarfSymbolCollector::DwarfSymbolCollector() : texts_(std::make_unique<StringArena>()) {}

void DwarfSymbolCollector::startEntry(const DwarfEntryView& entry) {
    std::uint64_t offset = Utils::parseOffset(entry.offset());
    std::uint64_t largest = open_.empty() ? offset : std::max(offset, open_.back().largestOffset);
    open_.push_back({nextSequence_++, offset, largest});
}

void DwarfSymbolCollector::endEntry(const DwarfEntryView& entry) {
    OpenEntry open = open_.back();
    open_.pop_back();
    // Entries end after their children, so an ancestor with the same offset is yet to come.
    bool ancestorMayShareOffset = !open_.empty() && open.offset <= open_.back().largestOffset;
    if (Utils::isArtificial(entry)) {
        DwarfDebuggingInformationIndex::IndexedEntry unusable;
        unusable.sequence = open.sequence;
        if (ancestorMayShareOffset || mayBeIndexed(open.offset)) {
            index_.put(open.offset, unusable);
        }
        return;
    }
    std::optional<Declaration> declaration = readDeclaration(entry);
    index(entry, open, ancestorMayShareOffset, declaration);
    auto tag = DwarfTagTypes::getDwarfTagType(entry.tagName());
    if (!tag) {
        return;
    }
    if (*tag == EDwarfTagType::VARIABLE) {
        collectVariable(entry, open, declaration);
    } else {
        collectFunction(entry, open, *tag, declaration);
    }
}

std::optional<std::string_view> DwarfSymbolCollector::readFile(const DwarfEntryView& entry) {
    std::string_view printed = *entry.getAttribute(DECL_FILE);
    // Files repeat through the whole dump: each printed value is read once.
    auto known = files_.find(printed);
    if (known != files_.end()) {
        return known->second;
    }
    auto file = Utils::readString(entry, DECL_FILE);
    std::optional<std::string_view> stored;
    if (file) {
        stored = texts_->store(*file);
    }
    files_.emplace(std::string(printed), stored);
    return stored;
}

std::optional<DwarfSymbolCollector::Declaration> DwarfSymbolCollector::readDeclaration(
    const DwarfEntryView& entry) {
    if (!entry.hasAttribute(NAME) || !entry.hasAttribute(DECL_FILE) || !entry.hasAttribute(DECL_LINE)) {
        return std::nullopt;
    }
    auto name = Utils::readString(entry, NAME);
    if (!name) {
        return std::nullopt;
    }
    auto file = readFile(entry);
    if (!file) {
        return std::nullopt;
    }
    auto line = Utils::readLine(entry);
    if (!line) {
        return std::nullopt;
    }
    return Declaration{texts_->store(*name), *file, *line};
}

void DwarfSymbolCollector::index(const DwarfEntryView& entry, const OpenEntry& open, bool ancestorMayShareOffset,
                                 const std::optional<Declaration>& declaration) {
    DwarfDebuggingInformationIndex::IndexedEntry indexed;
    indexed.sequence = open.sequence;
    indexed.functionTag = Utils::isFunctionTag(entry.tagName());
    if (entry.hasAttribute(SPECIFICATION)) {
        auto offset = Utils::readOffset(entry);
        if (offset && offset->has_value()) {
            indexed.specification = ESpecification::OFFSET;
            indexed.specificationOffset = **offset;
        } else {
            indexed.specification = ESpecification::UNREADABLE;
        }
    }
    if (declaration) {
        indexed.declared = true;
        indexed.name = declaration->name;
        indexed.file = declaration->file;
        indexed.line = declaration->line;
    }
    indexed.usable = indexed.declared || indexed.specification != ESpecification::NONE;
    // An entry that a reference cannot use is indexed only to hide an earlier one of the same offset.
    if (indexed.usable || ancestorMayShareOffset || mayBeIndexed(open.offset)) {
        index_.put(open.offset, indexed);
        largestIndexedOffset_ = std::max(largestIndexedOffset_.value_or(0), open.offset);
    }
}

bool DwarfSymbolCollector::mayBeIndexed(std::uint64_t offset) const {
    // Offsets grow through a unit, so the lookup is needed only when they start over.
    return largestIndexedOffset_ && offset <= *largestIndexedOffset_ && index_.get(offset) != nullptr;
}

void DwarfSymbolCollector::collectFunction(const DwarfEntryView& entry, const OpenEntry& open, EDwarfTagType tag,
                                           const std::optional<Declaration>& declaration) {
    if (!entry.hasAttribute(LOW_PC)) {
        return;  // declarations, abstract instances and functions described by address ranges
    }
    Candidate candidate{open.sequence, 0, open.offset, ESource::SELF, EDwarfTagType::SUBPROGRAM,
                        tag == EDwarfTagType::INLINED_SUBROUTINE, {}};
    if (entry.hasAttribute(ABSTRACT_ORIGIN)) {
        auto origin = Utils::readAbstractOrigin(entry);
        if (!origin) {
            return;
        }
        candidate.source = ESource::ORIGIN;
        candidate.offset = *origin;
    } else if (entry.hasAttribute(SPECIFICATION)) {
        auto specified = Utils::readOffset(entry);
        if (!DwarfTagTypes::hasTagName(EDwarfTagType::SUBPROGRAM, entry.tagName()) || !specified ||
            !specified->has_value()) {
            return;
        }
        candidate.source = ESource::SPECIFICATION;
        candidate.offset = **specified;
    } else {
        if (!declaration) {
            return;
        }
        candidate.declaration = *declaration;
    }
    auto address = Utils::readFunctionAddress(entry);
    if (!address) {
        return;
    }
    candidate.address = *address;
    candidates_.push_back(candidate);
}

void DwarfSymbolCollector::collectVariable(const DwarfEntryView& entry, const OpenEntry& open,
                                           const std::optional<Declaration>& declaration) {
    auto location = entry.getAttribute(LOCATION);
    bool addressLocation = location && Utils::LOCATION_ADDRESS_PATTERN.matches(*location);
    // Without an address, a declaration line marks a local variable or a declaration without storage.
    if (!addressLocation && (!entry.hasAttribute(DECL_FILE) || entry.hasAttribute(DECL_LINE))) {
        return;
    }
    Candidate candidate{open.sequence, 0, open.offset, ESource::SELF, EDwarfTagType::VARIABLE, false, {}};
    if (entry.hasAttribute(SPECIFICATION)) {
        auto specified = Utils::readOffset(entry);
        if (!specified || !specified->has_value()) {
            return;
        }
        candidate.source = ESource::SPECIFICATION;
        candidate.offset = **specified;
    } else {
        if (!declaration) {
            return;
        }
        candidate.declaration = *declaration;
    }
    auto address = Utils::readVariableAddress(entry);
    if (!address) {
        return;
    }
    candidate.address = *address;
    candidates_.push_back(candidate);
}

bool DwarfSymbolCollector::resolveReference(Candidate& candidate) const {
    if (candidate.source == ESource::SELF) {
        return true;
    }
    const auto* target = index_.get(candidate.offset);
    if (target == nullptr || !target->usable) {
        return false;
    }
    // An origin that is itself the definition of a declaration names that declaration.
    if (candidate.source == ESource::ORIGIN && target->specification != ESpecification::NONE) {
        if (!target->functionTag || target->specification != ESpecification::OFFSET) {
            return false;
        }
        candidate.offset = target->specificationOffset;
        target = index_.get(candidate.offset);
        if (target == nullptr || !target->usable) {
            return false;
        }
    }
    if (!target->declared) {
        return false;
    }
    candidate.declaration = {target->name, target->file, target->line};
    return true;
}

DwarfSymbolResolver DwarfSymbolCollector::finish() {
    std::erase_if(candidates_, [this](Candidate& candidate) { return !resolveReference(candidate); });
    // Per address: a function or variable before an inlined subroutine, then the latest in pre-order.
    std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& left, const Candidate& right) {
        if (left.address != right.address) {
            return left.address < right.address;
        }
        if (left.inlined != right.inlined) {
            return !left.inlined;
        }
        return left.sequence > right.sequence;
    });
    std::vector<DwarfSymbolResolver::StoredSymbol> symbols;
    for (const Candidate& candidate : candidates_) {
        if (!symbols.empty() && symbols.back().address == candidate.address) {
            continue;
        }
        symbols.push_back({candidate.address, candidate.offset, candidate.declaration.name,
                           candidate.declaration.file, candidate.declaration.line, candidate.type});
    }
    candidates_ = {};
    files_ = {};
    index_ = {};
    return DwarfSymbolResolver(std::move(texts_), std::move(symbols));
}

}  // namespace quorvane::build::cli::binarysize::dwarf
