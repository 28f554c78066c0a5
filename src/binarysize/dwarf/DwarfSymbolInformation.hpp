#pragma once

#include <cstdint>
#include <string>

#include "binarysize/dwarf/EDwarfTagType.hpp"
#include "foundation/reflect/RecordDescription.hpp"

namespace quorvane::binarysize::dwarf {

/** A function or variable found in the debug information, by its start address. */
class DwarfSymbolInformation {
public:
    DwarfSymbolInformation(std::uint64_t offset, std::uint64_t address, std::string name, EDwarfTagType type,
                           std::string file, std::uint64_t line)
        : offset_(offset), address_(address), name_(std::move(name)), type_(type), file_(std::move(file)),
          line_(line) {}

    /** Offset of the entry that supplied name, file and line. */
    std::uint64_t offset() const { return offset_; }
    std::uint64_t address() const { return address_; }
    const std::string& name() const { return name_; }
    /** SUBPROGRAM for every function, VARIABLE for every variable. */
    EDwarfTagType type() const { return type_; }
    /** The declaring file as the dump prints it. */
    const std::string& file() const { return file_; }
    std::uint64_t line() const { return line_; }

    bool operator==(const DwarfSymbolInformation&) const = default;

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<DwarfSymbolInformation>("DwarfSymbolInformation", "quorvane.build.cli.binarysize.dwarf")
            .withFields(field<&DwarfSymbolInformation::offset_>("offset"),
                        field<&DwarfSymbolInformation::address_>("address"),
                        field<&DwarfSymbolInformation::name_>("name"), field<&DwarfSymbolInformation::type_>("type"),
                        field<&DwarfSymbolInformation::file_>("file"), field<&DwarfSymbolInformation::line_>("line"))
            .createdBy(
                [](std::uint64_t offset, std::uint64_t address, std::string name, EDwarfTagType type,
                   std::string file, std::uint64_t line) {
                    return DwarfSymbolInformation(offset, address, std::move(name), type, std::move(file), line);
                },
                "offset", "address", "name", "type", "file", "line");
    }

private:
    std::uint64_t offset_;
    std::uint64_t address_;
    std::string name_;
    EDwarfTagType type_;
    std::string file_;
    std::uint64_t line_;
};

}  // namespace quorvane::binarysize::dwarf
