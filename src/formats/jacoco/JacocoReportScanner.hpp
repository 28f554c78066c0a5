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
 * An attribute is taken only in the form JaCoCo writes it: one blank before its name,
 * `="` right after the name, the value and the closing quote; anything else inside a tag
 * is passed over. Each step looks at the text ahead at most once, so the scan stays
 * linear on any input, however hostile.
 */
class JacocoReportScanner {
public:
    explicit JacocoReportScanner(std::string_view text) : text_(text) {}
    virtual ~JacocoReportScanner() = default;
    JacocoReportScanner(const JacocoReportScanner&) = delete;
    JacocoReportScanner& operator=(const JacocoReportScanner&) = delete;

    /** Scans the whole text from the start, calling the hooks; a tag left open at the end is dropped. */
    void parse();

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

    /** The first occurrence of a text at or after a position; positions asked for never decrease. */
    class ForwardSearch {
    public:
        explicit ForwardSearch(std::string_view needle) : needle_(needle) {}
        std::size_t find(std::string_view text, std::size_t from);

    private:
        std::string_view needle_;
        bool searched_ = false;
        std::size_t found_ = 0;
    };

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
    EScanState state_ = EScanState::BETWEEN_TAGS;

    std::optional<std::string> currentPackage_;
    std::optional<std::string> lastName_;
    int lineNumber_ = -1;
    bool hasCoveredInstructions_ = false;
    bool hasMissedInstructions_ = false;
    bool hasMissedBranches_ = false;

    ForwardSearch tagEnd_{">"};
    ForwardSearch quote_{"\""};
    // Counter start tags sharing their first '>' share what follows it: looked at once.
    std::size_t lastCounterTagEnd_ = std::string_view::npos;
    std::optional<std::size_t> lastCounterEndTagMatch_;
};

}  // namespace quorvane::formats::jacoco
