#include "foundation/text/LinePattern.hpp"

#include "foundation/errors/BraskAssert.hpp"

namespace quorvane::foundation::text {

namespace {

RE2::Options patternOptions() {
    RE2::Options options;
    options.set_log_errors(false);
    return options;
}

}  // namespace

LinePattern::LinePattern(const std::string& pattern) : regex_(pattern, patternOptions()) {
    quorvane::foundation::errors::BraskAssert::isTrue(
        regex_.ok(), "Invalid line pattern " + pattern + ": " + regex_.error());
}

bool LinePattern::match(std::string_view text, RE2::Anchor anchor, std::string_view* groups,
                        std::size_t count) const {
    constexpr std::size_t MAX_GROUPS = 8;
    quorvane::foundation::errors::BraskAssert::isTrue(count < MAX_GROUPS, "Too many groups requested");
    re2::StringPiece pieces[MAX_GROUPS];
    if (!regex_.Match(re2::StringPiece(text.data(), text.size()), 0, text.size(), anchor, pieces, static_cast<int>(count) + 1)) {
        return false;
    }
    for (std::size_t group = 0; group < count; ++group) {
        groups[group] = std::string_view(pieces[group + 1].data(), pieces[group + 1].size());
    }
    return true;
}

}  // namespace quorvane::foundation::text
