// The libFuzzer driver of one target; the build names the target (QUORVANE_FUZZ_TARGET).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "FuzzEntries.hpp"

#ifndef QUORVANE_FUZZ_TARGET
#error "QUORVANE_FUZZ_TARGET names the entry this driver runs"
#endif

namespace {

const quorvane::fuzz::FuzzEntry& entry() {
    static const quorvane::fuzz::FuzzEntry* const found = [] {
        const quorvane::fuzz::FuzzEntry* named = quorvane::fuzz::findFuzzEntry(QUORVANE_FUZZ_TARGET);
        if (named == nullptr) {
            std::fprintf(stderr, "no fuzz entry named %s\n", QUORVANE_FUZZ_TARGET);
            std::abort();
        }
        return named;
    }();
    return *found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    entry().run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
