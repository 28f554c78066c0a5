#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::json {

/**
 * The bridge in front of the JSON library for the relaxed syntax it lacks. It turns
 * relaxed JSON into strict JSON piece by piece, as the input arrives:
 *
 * - a string or member name in single quotes becomes one in double quotes (an inner
 *   double quote is escaped, an escaped single quote is unescaped);
 * - a member name without quotes (letters, digits, "_", "$" and non-ASCII characters,
 *   not starting with a digit) gets double quotes;
 * - a \u escape of a UTF-16 surrogate that is not part of a pair becomes \uFFFD, so
 *   every string read stays valid UTF-8.
 *
 * Comments and a trailing comma are left for the library, which accepts them by its own
 * options; everything else passes unchanged, so malformed input stays malformed and the
 * library reports it. String contents are copied in runs, found 16 bytes at a time.
 */
class RelaxedJsonTranslator {
public:
    /** Where a stretch of the output came from: output position and input offset. */
    using Anchor = std::pair<std::size_t, std::size_t>;

    /**
     * Translates input[0, size) (which starts at input offset `inputOffset`) and appends
     * the result to `out`. Unless `isLast`, the last few bytes may be left untranslated
     * (an escape or comment start may need what follows); answers how many bytes were
     * used, and the caller hands the rest in again, followed by more input. `anchors`
     * receives a mark wherever output and input offsets stop running in step.
     */
    std::size_t translate(const char* input, std::size_t size, std::size_t inputOffset, bool isLast, std::string& out,
                          std::vector<Anchor>& anchors);

    /** Bytes of look-ahead the translator keeps back when more input follows. */
    static constexpr std::size_t LOOKAHEAD = 16;

private:
    enum class EMode { NORMAL, DOUBLE_QUOTED, SINGLE_QUOTED, LINE_COMMENT, BLOCK_COMMENT, UNQUOTED_NAME };

    struct Cursor;

    void stepNormal(Cursor& cursor);
    void stepQuoted(Cursor& cursor);
    void stepEscape(Cursor& cursor, bool single);
    void stepUnicodeEscape(Cursor& cursor);
    bool inObject() const { return !containers_.empty() && containers_.back() == '{'; }

    EMode mode_ = EMode::NORMAL;
    std::vector<char> containers_;
    bool expectName_ = false;
};

}  // namespace quorvane::json
