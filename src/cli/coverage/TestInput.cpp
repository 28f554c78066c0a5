#include "cli/coverage/TestInput.hpp"

#include <functional>

namespace quorvane::cli::coverage {

const std::vector<std::filesystem::path>* TestInput::findFiles(std::string_view folderName) const {
    for (const FormatFolder& folder : coverageFormatToFiles_) {
        if (folder.first == folderName) {
            return &folder.second;
        }
    }
    return nullptr;
}

}  // namespace quorvane::cli::coverage

std::size_t std::hash<quorvane::cli::coverage::TestInput>::operator()(
    const quorvane::cli::coverage::TestInput& input) const noexcept {
    auto combine = [](std::size_t seed, std::size_t value) {
        return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
    };
    std::size_t seed = std::filesystem::hash_value(input.getMetadataFile());
    for (const auto& [name, files] : input.getCoverageFormatToFiles()) {
        seed = combine(seed, std::hash<std::string>{}(name));
        for (const std::filesystem::path& file : files) {
            seed = combine(seed, std::filesystem::hash_value(file));
        }
    }
    return seed;
}
