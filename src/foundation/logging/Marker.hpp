#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::foundation::logging {

/**
 * A named tag of a log call, with parent markers. A marker "is" each of its ancestors, so a
 * logger context can treat a whole family alike (every call tagged below `exception()` as
 * trace output, for instance). The facade's markers are process-wide constants.
 */
class Marker {
public:
    Marker(std::string name, std::initializer_list<const Marker*> parents = {});

    const std::string& getName() const { return name_; }

    /** Whether this marker is `other` or descends from it. */
    bool isInstanceOf(const Marker& other) const;

    /** Tags the tracing of entering and leaving code. */
    static const Marker& flow();
    /** Tags records about errors: parent of `throwing()`. */
    static const Marker& exception();
    /** Tags the record of an error about to be thrown or reported (LogCall::throwing). */
    static const Marker& throwing();

private:
    std::string name_;
    std::vector<const Marker*> parents_;
};

}  // namespace quorvane::foundation::logging
