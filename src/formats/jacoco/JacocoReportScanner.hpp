#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::formats::jacoco {

/**
 * One pass over the raw text of a JaCoCo XML report, without an XML parser. It
 * recognises only three shapes and passes over everything else in runs: the start tag
 * of a `package` (its name), of a `sourcefile` (its name, then handleSourceFile), and a
 * `line` element with its counters (then handleLine). Counter elements are passed over
 * as one piece each (self-closing, or with only white space before their end tag). Tag
 * and attribute names match in any case.
 *
 * An attribute is taken only in the form JaCoCo writes it: one XML white-space character
 * (blank, tab, CR, LF) before its name, `="` right after the name, the value and the
 * closing quote; anything else inside a tag is passed over. A tag name is followed by
 * XML white space before its attributes. Each step looks at the text ahead at most once,
 * so the scan stays linear on any input, however hostile.
 *
 * The text comes whole (parse) or in pieces (scan, then finish): a step that would look
 * past the end of the pieces so far waits for the next one, so the hooks see what the
 * whole text gives them, and only the text from the current step on is kept.
 */
class JacocoReportScanner {
public:
    JacocoReportScanner() = default;
    virtual ~JacocoReportScanner() = default;
    JacocoReportScanner(const JacocoReportScanner&) = delete;
    JacocoReportScanner& operator=(const JacocoReportScanner&) = delete;

    /** Scans the whole text from the start, calling the hooks; a tag left open at the end is dropped. */
    void parse(std::string_view text);
    /** Scans the next piece of the text, as far as it can be read without the pieces still to come. */
    void scan(std::string_view piece);
    /** Scans what is left after the last piece, as parse does at the end of the text. */
    void finish();

protected:
    /** The end of a source-file start tag, with its unescaped name (none when it has no non-empty one). */
    virtual void handleSourceFile(const std::optional<std::string>& name) = 0;
    /** The end of a line element: its number (-1 without one) and which of its counters are above 0. */
    virtual void handleLine(int lineNumber, bool hasCoveredInstructions, bool hasMissedInstructions,
                            bool hasMissedBranches) = 0;

    /** The unescaped name of the package whose start tag came last; none when it had no non-empty name. */
    const std::optional<std::string>& getCurrentPackage() const { return currentPackage_; }

private:
    enum class EScanState { BETWEEN_TAGS, PACKAGE_TAG, SOURCEFILE_TAG, LINE_TAG };

    /**
     * The first occurrence of a character at or after a position; positions asked for never
     * decrease. Text found to hold none is not searched again when the text grows.
     */
    class ForwardSearch {
    public:
        explicit ForwardSearch(char needle) : needle_(needle) {}
        /** The position, or npos when the text so far holds none. */
        std::size_t find(std::string_view text, std::size_t from);
        /** The first `count` bytes of the text were dropped. */
        void dropped(std::size_t count);

    private:
        char needle_;
        std::size_t found_ = std::string_view::npos;
        std::size_t searchedEnd_ = 0;  // no needle between the last `from` and here, unless found_
    };

    /** A step that needs text beyond the pieces so far. */
    struct NeedsMoreText {};

    /** Runs the steps over the text while it lasts (or, before the end, while no step needs more). */
    void scanText();
    /** The step at `position`; leaves everything as it was when it throws NeedsMoreText. */
    std::size_t step(std::size_t position);
    /** Throws NeedsMoreText when text is still to come and fewer than `length` bytes follow `position`. */
    void needText(std::size_t position, std::size_t length) const;
    /** The bytes of the XML white space (blank, tab, CR, LF) at `position`, or 0. */
    std::size_t xmlSpaceAt(std::size_t position) const;

    std::size_t scanBetweenTags(std::size_t position);
    std::size_t scanNameTag(std::size_t position);
    std::size_t scanLineTag(std::size_t position);

    /** The end of a counter element whose "<counter " ends before `contentStart`, or none. */
    std::optional<std::size_t> matchCounterElement(std::size_t contentStart);
    /** The end of a recognised line attribute starting with the blank at `blank` (after its action), or none. */
    std::optional<std::size_t> matchLineAttribute(std::size_t blank);
    /** The end of `="value"` at `position` whose value is a non-empty run of ASCII digits, or none. */
    std::optional<std::size_t> matchDigitValue(std::size_t position, std::string_view& digits) const;
    /** The end of `>`, white space and the end tag `name` at the '>' at `position`, or none. */
    std::optional<std::size_t> matchEmptyContent(std::size_t position, std::string_view endTag) const;

    std::string_view text_;
    std::string pieces_;  // the text from the current step on, when it comes in pieces
    bool ended_ = true;  // no text follows text_
    std::size_t position_ = 0;
    EScanState state_ = EScanState::BETWEEN_TAGS;

    std::optional<std::string> currentPackage_;
    std::optional<std::string> lastName_;
    int lineNumber_ = -1;
    bool hasCoveredInstructions_ = false;
    bool hasMissedInstructions_ = false;
    bool hasMissedBranches_ = false;

    ForwardSearch tagEnd_{'>'};
    ForwardSearch quote_{'"'};
    // Counter start tags sharing their first '>' share what follows it: looked at once.
    std::size_t lastCounterTagEnd_ = std::string_view::npos;
    std::optional<std::size_t> lastCounterEndTagMatch_;
    // The white space after the '>' at `start` ends at `end` (as far as the text went).
    struct SpaceRun {
        std::size_t start = std::string_view::npos;
        std::size_t end = 0;
    };
    mutable SpaceRun spaceRun_;
};

}  // namespace quorvane::formats::jacoco
