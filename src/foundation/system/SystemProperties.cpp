#include "foundation/system/SystemProperties.hpp"

#include <map>
#include <mutex>

#include <sys/utsname.h>

namespace quorvane::foundation::system {

namespace {

std::string platformOperatingSystemName() {
#if defined(_WIN32)
    return "Windows";
#else
    utsname name{};
    if (uname(&name) == 0) {
        std::string sysname = name.sysname;
        if (sysname == "Darwin") {
            return "Mac OS X";
        }
        return sysname;
    }
    return "Linux";
#endif
}

struct PropertyTable {
    std::mutex mutex;
    std::map<std::string, std::string, std::less<>> values{{"os.name", platformOperatingSystemName()}};
};

PropertyTable& table() {
    static PropertyTable instance;
    return instance;
}

}  // namespace

std::optional<std::string> SystemProperties::get(std::string_view key) {
    auto& properties = table();
    std::lock_guard lock(properties.mutex);
    auto found = properties.values.find(key);
    if (found == properties.values.end()) {
        return std::nullopt;
    }
    return found->second;
}

void SystemProperties::set(std::string_view key, std::string_view value) {
    auto& properties = table();
    std::lock_guard lock(properties.mutex);
    properties.values.insert_or_assign(std::string(key), std::string(value));
}

void SystemProperties::clear(std::string_view key) {
    auto& properties = table();
    std::lock_guard lock(properties.mutex);
    if (auto found = properties.values.find(key); found != properties.values.end()) {
        properties.values.erase(found);
    }
}

std::vector<std::string> SystemProperties::extractFromArguments(const std::vector<std::string>& arguments) {
    std::vector<std::string> remaining;
    remaining.reserve(arguments.size());
    for (const auto& argument : arguments) {
        std::string_view text = argument;
        if (text.starts_with("-D")) {
            auto equals = text.find('=');
            if (equals != std::string_view::npos && equals > 2) {
                set(text.substr(2, equals - 2), text.substr(equals + 1));
                continue;
            }
        }
        remaining.push_back(argument);
    }
    return remaining;
}

}  // namespace quorvane::foundation::system
