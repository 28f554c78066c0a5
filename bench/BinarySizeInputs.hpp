/*
 * One function fills both files in a single pass. A running symbol number fixes each address,
 * which goes to the dump inside a debug entry and to the map as a symbol line, so the two files
 * agree on where functions and variables lie. A second running number supplies the offsets of the
 * dump's entries, which later entries quote as references. Text passes through a buffering writer
 * that is only sure to have reached the disk once it is destroyed, so the file sizes are taken
 * after the writers have gone out of scope.
 */
#pragma once

// Generates a linker map and a matching plain DWARF dump of a large program, shaped like
// the output of ld64 -map and llvm-dwarfdump: units of free functions (with parameters,
// locals and, for some, an inlined call), global variables, and member functions defined
// out of line through DW_AT_specification. The inputs are written once into a folder and
// reused by later runs.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvane::bench {

struct BinarySizeInputs {
    std::filesystem::path mapFile;
    std::filesystem::path dwarfFile;
    // Stays 0 until both files are complete, then is read from the disk, also when existing files
    // are reused.
    std::uint64_t bytes = 0;  // of both files together
};

// Collects small pieces of text in memory and passes them on in blocks of about a megabyte. Its
// output methods return the writer itself, so text and hexadecimal numbers can be chained in one
// expression.
class BinarySizeInputWriter {
public:
    explicit BinarySizeInputWriter(const std::filesystem::path& path) : file_(std::fopen(path.c_str(), "wb")) {
        buffer_.reserve(1 << 20);
    }
    // The flush must come before the close, because the end of the text is usually still in the
    // buffer.
    ~BinarySizeInputWriter() {
        flush();
        std::fclose(file_);
    }
    BinarySizeInputWriter& operator<<(std::string_view text) {
        buffer_.append(text);
        // The size is checked after appending, so a text of any length is taken whole and is never
        // split between two writes.
        if (buffer_.size() > (1 << 20)) {
            flush();
        }
        return *this;
    }
    // `digits` is a minimum width that does not count the 0x: 0x40 with 8 digits becomes
    // 0x00000040, while 0x100000040 keeps its nine digits. A 64-bit value needs at most 16 digits,
    // so the widths used below fit the array.
    BinarySizeInputWriter& hex(std::uint64_t value, int digits, bool upper = false) {
        char text[32];
        std::snprintf(text, sizeof(text), upper ? "0x%0*llX" : "0x%0*llx", digits,
                      static_cast<unsigned long long>(value));
        return *this << text;
    }
    BinarySizeInputWriter& number(std::uint64_t value) { return *this << std::to_string(value); }

private:
    void flush() {
        std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
        buffer_.clear();
    }
    std::FILE* file_;
    std::string buffer_;
};

/** Writes (or reuses) the inputs of `symbols` map symbols into `folder`. */
inline BinarySizeInputs generateBinarySizeInputs(const std::filesystem::path& folder, std::uint64_t symbols) {
    // The symbol count is part of both names, so each count has its own pair of files. After a
    // change to the generated text, an old pair must be deleted before the change shows up.
    BinarySizeInputs inputs{folder / ("app-" + std::to_string(symbols) + ".map"),
                            folder / ("app-" + std::to_string(symbols) + ".dwarfdump")};
    std::filesystem::create_directories(folder);
    // If just one file is missing, both are written again, which keeps them a pair from the same
    // run.
    if (!std::filesystem::exists(inputs.mapFile) || !std::filesystem::exists(inputs.dwarfFile)) {
        constexpr std::uint64_t PER_UNIT = 500;
        // Functions are spaced 0x40 apart from TEXT and variables 0x10 apart from DATA. The
        // function range would reach DATA at 0x100000000 / 0x40 = 67108864 symbols, which is the
        // upper limit for `symbols`.
        constexpr std::uint64_t TEXT = 0x100000000, DATA = 0x200000000;
        // Rounds up, so 501 symbols make two units, the second with a single symbol; 0 symbols
        // make none.
        const std::uint64_t units = (symbols + PER_UNIT - 1) / PER_UNIT;
        BinarySizeInputWriter dump(inputs.dwarfFile);
        BinarySizeInputWriter map(inputs.mapFile);
        map << "# Path: /build/app\n# Arch: x86_64\n# Object files:\n[  0] linker synthesized\n";
        // Index 0 is taken by the line above, so units count from 1. The symbol lines below repeat
        // this number in brackets to name their object file.
        for (std::uint64_t unit = 1; unit <= units; ++unit) {
            map << "[" << (unit < 10 ? "  " : unit < 100 ? " " : "") << std::to_string(unit) << "] /build/obj/unit"
                << std::to_string(unit) << ".o\n";
        }
        map << "# Sections:\n# Address\tSize    \tSegment\tSection\n";
        map.hex(TEXT, 8, true) << "\t";
        // Each symbol number reserves a slot in both sections although it uses only one, so the
        // sizes are simply count times spacing: a million symbols give 0x3D09000 here.
        map.hex(symbols * 0x40, 8, true) << "\t__TEXT\t__text\n";
        map.hex(DATA, 8, true) << "\t";
        map.hex(symbols * 0x10, 8, true) << "\t__DATA\t__data\n";
        map << "# Symbols:\n# Address\tSize    \tFile  Name\n";

        dump << "app.dSYM/Contents/Resources/DWARF/app:\tfile format Mach-O 64-bit x86-64\n\n.debug_info contents:\n";
        std::uint64_t offset = 0;
        std::uint64_t symbol = 0;
        std::string dead;
        // Starts an entry at the current offset and then moves the offset on by a fixed step. The
        // step is not the encoded size of the entry; it only keeps offsets unique and rising.
        auto tag = [&](int level, std::string_view name) {
            dump << "\n";
            dump.hex(offset, 8) << ":" << std::string(static_cast<std::size_t>(level) * 2 + 1, ' ') << name << "\n";
            offset += 0x13;
        };
        // Leaves the parenthesis open: the caller writes the value and must close it with a
        // parenthesis and a line break. With eight-digit offsets, attributes stand two columns to
        // the right of their tag.
        auto attribute = [&](int level, std::string_view name) -> BinarySizeInputWriter& {
            return dump << std::string(static_cast<std::size_t>(level) * 2 + 14, ' ') << name << "\t(";
        };
        // Ends a list of children. Each entry that was given children needs one of these at the
        // children's level, or the following entries would appear nested too deep.
        auto null = [&](int level) {
            dump << "\n";
            dump.hex(offset, 8) << ":" << std::string(static_cast<std::size_t>(level) * 2 + 1, ' ') << "NULL\n";
            offset += 1;
        };
        for (std::uint64_t unit = 1; unit <= units; ++unit) {
            std::string file = "\"/src/project/module" + std::to_string(unit) + "/source.cpp\")\n";
            std::string unitId = std::to_string(unit);
            dump.hex(offset, 8) << ": Compile Unit: length = 0x00000000, format = DWARF32, version = 0x0004, "
                                   "abbr_offset = 0x0000, addr_size = 0x08\n";
            offset += 0xb;
            tag(0, "DW_TAG_compile_unit");
            attribute(0, "DW_AT_producer") << "\"Debian clang version 14.0.6\")\n";
            attribute(0, "DW_AT_language") << "DW_LANG_C_plus_plus_14)\n";
            attribute(0, "DW_AT_name") << "\"module" << unitId << "/source.cpp\")\n";
            attribute(0, "DW_AT_stmt_list") << "0x00000000)\n";
            attribute(0, "DW_AT_comp_dir") << "\"/src/project\")\n";
            // Must be read before the tag is written, since writing it advances the offset. In the
            // first unit this is 0xb + 0x13 = 0x1e, the offset printed for the int type.
            std::uint64_t intType = offset;
            tag(1, "DW_TAG_base_type");
            attribute(1, "DW_AT_name") << "\"int\")\n";
            attribute(1, "DW_AT_encoding") << "DW_ATE_signed)\n";
            attribute(1, "DW_AT_byte_size") << "0x04)\n";
            // A class whose member functions are defined out of line below.
            std::vector<std::uint64_t> members;
            tag(1, "DW_TAG_structure_type");
            attribute(1, "DW_AT_name") << "\"Widget" << unitId << "\")\n";
            attribute(1, "DW_AT_byte_size") << "0x08)\n";
            attribute(1, "DW_AT_decl_file") << file;
            attribute(1, "DW_AT_decl_line") << "3)\n";
            for (int member = 0; member < 25; ++member) {
                // Remembers where each declaration starts, so that definitions and inlined calls
                // further down can refer to it.
                members.push_back(offset);
                tag(2, "DW_TAG_subprogram");
                attribute(2, "DW_AT_linkage_name") << "\"_ZN6Widget" << unitId << "6memberEi\")\n";
                attribute(2, "DW_AT_name") << "\"member" << std::to_string(member) << "\")\n";
                attribute(2, "DW_AT_decl_file") << file;
                attribute(2, "DW_AT_decl_line") << std::to_string(4 + member) << ")\n";
                attribute(2, "DW_AT_declaration") << "true)\n";
                attribute(2, "DW_AT_external") << "true)\n";
                tag(3, "DW_TAG_formal_parameter");
                attribute(3, "DW_AT_type") << "0x00000000deadbeef \"Widget *\")\n";
                attribute(3, "DW_AT_artificial") << "true)\n";
                null(3);
            }
            null(2);
            // `i` restarts in each unit and selects the kind of symbol, while `symbol` runs on
            // through all units and keeps addresses and names unique. The second condition cuts
            // the last unit short.
            for (std::uint64_t i = 0; i < PER_UNIT && symbol < symbols; ++i, ++symbol) {
                std::string name = "function" + std::to_string(symbol);
                if (i % 10 == 9) {  // a global variable
                    std::uint64_t address = DATA + symbol * 0x10;
                    tag(1, "DW_TAG_variable");
                    attribute(1, "DW_AT_name") << "\"global" << std::to_string(symbol) << "\")\n";
                    attribute(1, "DW_AT_type").hex(intType, 8) << " \"int\")\n";
                    attribute(1, "DW_AT_external") << "true)\n";
                    attribute(1, "DW_AT_decl_file") << file;
                    attribute(1, "DW_AT_decl_line") << std::to_string(100 + i) << ")\n";
                    attribute(1, "DW_AT_location") << "DW_OP_addr ";
                    dump.hex(address, 1) << ")\n";
                    // The padding aligns unit numbers to three columns. The comparison is needed
                    // because the subtraction is unsigned and would wrap to a huge length for a
                    // four-digit unit such as 2000.
                    map.hex(address, 8, true) << "\t0x00000008\t[" << std::string(unitId.size() < 3 ? 3 - unitId.size() : 0, ' ')
                                               << unitId << "] _global" << std::to_string(symbol) << "\n";
                    continue;
                }
                std::uint64_t address = TEXT + symbol * 0x40;
                // True for i = 4, 24, 44 and so on, which never meets the variables at i = 9, 19,
                // 29.
                bool member = i % 20 == 4;
                tag(1, "DW_TAG_subprogram");
                attribute(1, "DW_AT_low_pc").hex(address, 16) << ")\n";
                attribute(1, "DW_AT_high_pc").hex(address + 0x30, 16) << ")\n";
                attribute(1, "DW_AT_frame_base") << "DW_OP_reg6 RBP)\n";
                if (member) {
                    attribute(1, "DW_AT_linkage_name") << "\"_ZN6Widget" << unitId << "6memberEi\")\n";
                    // With those values of i the remainder is 4, 24, 19, 14 or 9, so five of the
                    // 25 declarations get definitions, each shared by several functions in a full
                    // unit.
                    attribute(1, "DW_AT_specification").hex(members[i % 25], 16)
                        << " \"member\")\n";
                } else {
                    attribute(1, "DW_AT_linkage_name") << "\"_Z" << std::to_string(name.size()) << name << "i\")\n";
                    attribute(1, "DW_AT_name") << "\"" << name << "\")\n";
                    attribute(1, "DW_AT_decl_file") << file;
                    attribute(1, "DW_AT_decl_line") << std::to_string(200 + i * 4) << ")\n";
                    attribute(1, "DW_AT_type").hex(intType, 8) << " \"int\")\n";
                    attribute(1, "DW_AT_external") << "true)\n";
                }
                tag(2, "DW_TAG_formal_parameter");
                attribute(2, "DW_AT_location") << "DW_OP_fbreg -20)\n";
                attribute(2, "DW_AT_name") << "\"value\")\n";
                attribute(2, "DW_AT_decl_file") << file;
                attribute(2, "DW_AT_decl_line") << std::to_string(200 + i * 4) << ")\n";
                attribute(2, "DW_AT_type").hex(intType, 8) << " \"int\")\n";
                if (i % 4 == 0) {
                    tag(2, "DW_TAG_inlined_subroutine");
                    attribute(2, "DW_AT_abstract_origin").hex(members[0], 16) << " \"member0\")\n";
                    // The inlined range lies inside its function, which spans 0x30 bytes from
                    // `address`.
                    attribute(2, "DW_AT_low_pc").hex(address + 0x8, 16) << ")\n";
                    attribute(2, "DW_AT_high_pc").hex(address + 0x10, 16) << ")\n";
                    attribute(2, "DW_AT_call_file") << file;
                    attribute(2, "DW_AT_call_line") << std::to_string(201 + i * 4) << ")\n";
                }
                tag(2, "DW_TAG_variable");
                attribute(2, "DW_AT_location") << "DW_OP_fbreg -24)\n";
                attribute(2, "DW_AT_name") << "\"result\")\n";
                attribute(2, "DW_AT_decl_file") << file;
                attribute(2, "DW_AT_decl_line") << std::to_string(201 + i * 4) << ")\n";
                attribute(2, "DW_AT_type").hex(intType, 8) << " \"int\")\n";
                null(2);
                map.hex(address, 8, true) << "\t0x00000030\t[" << std::string(unitId.size() < 3 ? 3 - unitId.size() : 0, ' ')
                                           << unitId << "] " << (member ? "__ZN6Widget6memberEi" : "_" + name) << "\n";
                // Dead symbols are collected aside because their section has to follow all live
                // symbols in the map. A full unit adds ten, for i = 0, 50, up to 450.
                if (i % 50 == 0) {
                    dead += "<<dead>>\t0x00000020\t[  1] _unused" + std::to_string(symbol) + "\n";
                }
            }
            null(1);
        }
        map << "# Dead Stripped Symbols:\n#        \tSize    \tFile  Name\n" << dead;
    }
    // Both writers were destroyed at the end of the block above, so the sizes include their last
    // buffered text.
    inputs.bytes = std::filesystem::file_size(inputs.mapFile) + std::filesystem::file_size(inputs.dwarfFile);
    return inputs;
}

}  // namespace quorvane::bench
