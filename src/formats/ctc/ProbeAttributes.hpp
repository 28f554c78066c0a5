#pragma once

#include <optional>
#include <utility>
#include <string_view>

#include "foundation/xml/Attributes.hpp"

namespace quorvane::formats::ctc {

/**
 * The attributes of one "probe" element that the parser reads, found in one pass over the
 * element's attributes; each is absent when the element does not carry it. The views
 * point into the attributes, which outlive the element's handling.
 */
struct ProbeAttributes {
    std::optional<std::string_view> type;
    std::optional<std::string_view> line;
    std::optional<std::string_view> nesting;
    std::optional<std::string_view> count1;
    std::optional<std::string_view> count2;
    std::optional<std::string_view> descr;
    std::optional<std::string_view> alarmed;

    static ProbeAttributes of(const quorvane::foundation::xml::Attributes& attributes) {
        ProbeAttributes probe;
        for (std::size_t i = 0; i < attributes.getLength(); ++i) {
            if (std::optional<std::string_view>* slot = probe.slotFor(attributes.getQName(i)); slot && !*slot) {
                *slot = attributes.getValue(i);  // the first of a name counts, as a lookup by name finds it
            }
        }
        return probe;
    }

private:
    std::optional<std::string_view>* slotFor(std::string_view name) {
        static constexpr std::pair<std::string_view, std::optional<std::string_view> ProbeAttributes::*> SLOTS[] = {
            {"type", &ProbeAttributes::type},     {"line", &ProbeAttributes::line},
            {"nesting", &ProbeAttributes::nesting}, {"count1", &ProbeAttributes::count1},
            {"count2", &ProbeAttributes::count2}, {"descr", &ProbeAttributes::descr},
            {"alarmed", &ProbeAttributes::alarmed},
        };
        for (const auto& [slotName, slot] : SLOTS) {
            if (slotName == name) {
                return &(this->*slot);
            }
        }
        return nullptr;
    }
};

}  // namespace quorvane::formats::ctc
