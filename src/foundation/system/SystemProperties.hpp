#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::foundation::system {

/**
 * Named text settings of the process. The platform sets "os.name" ("Linux", "Mac OS X",
 * or a name beginning with "Windows"); every command-line argument -Dkey=value sets one.
 */
class SystemProperties {
public:
    SystemProperties() = delete;

    static std::optional<std::string> get(std::string_view key);
    static void set(std::string_view key, std::string_view value);
    static void clear(std::string_view key);

    /**
     * Sets a property for every argument of the form -Dkey=value (key not empty) and
     * answers the remaining arguments in their order.
     */
    static std::vector<std::string> extractFromArguments(const std::vector<std::string>& arguments);
};

}  // namespace quorvane::foundation::system
