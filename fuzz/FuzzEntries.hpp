#pragma once

#include <span>
#include <string_view>

namespace quorvane::fuzz {

/**
 * One input path of the tool, as a fuzz target sees it: the raw bytes of one input file
 * go through the same decoding (byte-order mark, UTF-8 repair) and the same reader as in
 * the commands. Errors the tool reports on bad input (its own exception types, assertion
 * failures included) are the expected outcome and end the call quietly; anything else
 * (another exception, a crash, a sanitizer report, a hang) is a finding.
 */
struct FuzzEntry {
    std::string_view name;
    void (*run)(std::string_view bytes);
};

/** Every target, by name: the sixteen report formats and the tool's other inputs. */
std::span<const FuzzEntry> fuzzEntries();

/** The target of that name, or null. */
const FuzzEntry* findFuzzEntry(std::string_view name);

/**
 * Inputs that hold several files (the map with its DWARF dump, argument files naming each
 * other) separate them with this byte.
 */
inline constexpr char FILE_SEPARATOR = '\0';

}  // namespace quorvane::fuzz
