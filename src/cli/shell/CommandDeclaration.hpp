#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvane::cli::shell {

/** Name, aliases and help texts of one command of the tree. */
struct CommandDeclaration {
    std::string name{};
    /** Further names the command can be called by (shown after the name in the command list). */
    std::vector<std::string> aliases{};
    /** Help text; line breaks separate lines, each line is wrapped on its own. */
    std::string description{};
    /** Text at the end of the command's help; absent inherits the parent's footer. */
    std::optional<std::string> footer{};
};

}  // namespace quorvane::cli::shell
