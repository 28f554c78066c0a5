#pragma once

#include <string>

#include "binarysize/dwarf/EDwarfValueType.hpp"

namespace quorvane::binarysize::dwarf {

/** One attribute as the resolver reads it: the kind of its form and its value in the plain print style. */
class DwarfAttribute {
public:
    DwarfAttribute(EDwarfValueType type, std::string value) : type_(type), value_(std::move(value)) {}

    EDwarfValueType type() const { return type_; }
    const std::string& value() const { return value_; }

    bool operator==(const DwarfAttribute&) const = default;

private:
    EDwarfValueType type_;
    std::string value_;
};

}  // namespace quorvane::binarysize::dwarf
