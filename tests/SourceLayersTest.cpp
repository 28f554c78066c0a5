// The top folders of src/ are the steps of the data flow, and includes point only down it:
// foundation <- json <- model <- formats <- cli; binarysize uses foundation alone, and cli may
// use binarysize. The test reads the #include lines of every file under src/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;

/** The top folders each top folder may include from; files directly in src/ (main.cpp) may include any. */
const std::map<std::string, std::set<std::string>> MAY_INCLUDE = {
    {"foundation", {"foundation"}},
    {"json", {"foundation", "json"}},
    {"model", {"foundation", "json", "model"}},
    {"formats", {"foundation", "json", "model", "formats"}},
    {"binarysize", {"foundation", "binarysize"}},
    {"cli", {"foundation", "json", "model", "formats", "binarysize", "cli"}},
};


/** The included path of an #include line, or nothing for any other line. */
std::optional<std::string> includedPath(std::string_view line, bool& quoted) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string_view::npos || line[at] != '#') {
        return std::nullopt;
    }
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string_view::npos || line.substr(at, 7) != "include") {
        return std::nullopt;
    }
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string_view::npos || (line[at] != '"' && line[at] != '<')) {
        return std::nullopt;
    }
    quoted = line[at] == '"';
    std::size_t end = line.find(quoted ? '"' : '>', at + 1);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(line.substr(at + 1, end - at - 1));
}

/** The top folder below `source` of a file in it ("" for a file directly in it). */
std::string topFolderOf(const fs::path& source, const fs::path& file) {
    fs::path relative = file.lexically_relative(source);
    return std::distance(relative.begin(), relative.end()) > 1 ? relative.begin()->string() : "";
}

std::string joined(const std::set<std::string>& folders) {
    std::string text;
    for (const std::string& folder : folders) {
        text += (text.empty() ? "" : ", ") + folder;
    }
    return text;
}

/** Every include under `source` that points up the flow, and every top folder that is no step of it. */
std::vector<std::string> layerViolations(const fs::path& source, std::size_t& includesChecked) {
    std::vector<std::string> violations;
    std::set<std::string> unknownFolders;
    includesChecked = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const fs::path& file = entry.path();
        std::string name = file.lexically_relative(source.parent_path()).generic_string();
        std::string from = topFolderOf(source, file);
        auto rule = MAY_INCLUDE.find(from);
        if (!from.empty() && rule == MAY_INCLUDE.end()) {
            if (unknownFolders.insert(from).second) {
                violations.push_back(source.filename().string() + "/" + from +
                                     "/ is no step of the flow: give it its place in MAY_INCLUDE");
            }
            continue;
        }
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            bool quoted = false;
            std::optional<std::string> included = includedPath(line, quoted);
            if (!included) {
                continue;
            }
            // A file of the project: found from src/, or beside the including file when quoted.
            fs::path target = source / *included;
            if (!fs::is_regular_file(target)) {
                target = file.parent_path() / *included;
                if (!quoted || !fs::is_regular_file(target)) {
                    continue;
                }
            }
            ++includesChecked;
            std::string to = topFolderOf(source, target.lexically_normal());
            if (!from.empty() && !rule->second.contains(to)) {
                violations.push_back(name + ":" + std::to_string(number) + " includes " + (quoted ? "\"" : "<") +
                                     *included + (quoted ? "\"" : ">") + " from " + (to.empty() ? "src/" : to) +
                                     ", but " + from + " may include only from " + joined(rule->second));
            }
        }
    }
    return violations;
}

TEST(SourceLayersTest, IncludesPointOnlyDownTheFlow) {
    std::size_t includesChecked = 0;
    for (const std::string& violation : layerViolations(fs::path(QUORVANE_SOURCE_DIR) / "src", includesChecked)) {
        ADD_FAILURE() << violation;
    }
    // The sources hold far more includes of their own than this; fewer means they were not read.
    EXPECT_GT(includesChecked, 500U);
}

TEST(SourceLayersTest, IncludesUpTheFlowAreNamedWithTheirFileAndLine) {
    quorvane::tests::support::TemporaryDirectory tree;
    tree.writeFile("src/foundation/text/Text.hpp", "#pragma once\n");
    tree.writeFile("src/json/Json.hpp", "#include \"foundation/text/Text.hpp\"\n");
    tree.writeFile("src/model/Model.hpp", "#include <vector>\n#include \"json/Json.hpp\"\n");
    tree.writeFile("src/formats/Format.cpp", "  #  include <model/Model.hpp>\n// #include \"cli/Shell.hpp\"\n");
    tree.writeFile("src/cli/Shell.hpp", "#include \"formats/Format.cpp\"\n#include \"binarysize/Size.hpp\"\n");
    tree.writeFile("src/main.cpp", "#include \"cli/Shell.hpp\"\n");
    // Each of these points up the flow, or from binary size into the coverage steps.
    tree.writeFile("src/foundation/text/Upward.hpp", "#pragma once\n\n#include \"json/Json.hpp\"\n");
    tree.writeFile("src/model/Beside.hpp", "#include \"../cli/Shell.hpp\"\n");
    tree.writeFile("src/binarysize/Size.hpp", "#include \"foundation/text/Text.hpp\"\n#include \"model/Model.hpp\"\n");
    tree.writeFile("src/tools/Tool.hpp", "#include \"json/Json.hpp\"\n");

    std::size_t includesChecked = 0;
    std::vector<std::string> violations = layerViolations(tree.path() / "src", includesChecked);
    std::sort(violations.begin(), violations.end());
    EXPECT_EQ(violations, (std::vector<std::string>{
                              "src/binarysize/Size.hpp:2 includes \"model/Model.hpp\" from model, but binarysize may "
                              "include only from binarysize, foundation",
                              "src/foundation/text/Upward.hpp:3 includes \"json/Json.hpp\" from json, but foundation "
                              "may include only from foundation",
                              "src/model/Beside.hpp:1 includes \"../cli/Shell.hpp\" from cli, but model may include "
                              "only from foundation, json, model",
                              "src/tools/ is no step of the flow: give it its place in MAY_INCLUDE",
                          }));
    EXPECT_EQ(includesChecked, 10U);
}

}  // namespace
