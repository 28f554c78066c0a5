#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane::foundation::xml {

/**
 * Holds back the start of a document that arrives in pieces until its document type
 * declaration is whole. libxml2's push parser reads the declaration as soon as some '>' has
 * arrived, even one inside a quoted system literal or inside the internal subset, and then
 * fails on the part it has; a whole read of the same text succeeds. So text goes on only
 * once the declaration's own closing '>' is there, or it is known that the document has
 * none (its first element, or other markup, comes first). Comments and processing
 * instructions before and inside the declaration are passed over as such. A declaration
 * longer than HOLD_LIMIT is let through as it stands.
 */
class DoctypeHoldBack {
public:
    static constexpr std::size_t HOLD_LIMIT = 16U << 20;

    /**
     * Takes the next piece; answers the text that may go on to the parser now: nothing while
     * the start is held back, then the held start with the piece, then each piece itself.
     */
    std::string_view take(std::string_view piece);

    /** At the end of the input: whatever is still held back. */
    std::string_view rest();

private:
    enum class EState { PROLOG, DECLARATION, QUOTED, COMMENT, INSTRUCTION, PASSED };

    /** Scans the held text from where it stopped; false while it needs more text. */
    bool scan();

    std::string held_;
    std::size_t position_ = 0;
    EState state_ = EState::PROLOG;
    EState resume_ = EState::PROLOG;  // where a comment, instruction or literal returns to
    char quote_ = '\0';
    int subsetDepth_ = 0;
};

}  // namespace quorvane::foundation::xml
