#include "formats/jacoco/JacocoReportScanner.hpp"

#include <algorithm>

#include "formats/common/ReportLineNumbers.hpp"
#include "formats/jacoco/XmlNameUnescaper.hpp"
#include "foundation/text/DecimalNumberParser.hpp"

namespace quorvane::formats::jacoco {

namespace {

constexpr std::size_t NO_MATCH = 0;

// The bytes a step reads ahead of where it starts, besides the runs it searches: the
// longest tag or attribute name it matches, in its widest case variants, and more.
constexpr std::size_t LOOKAHEAD = 64;

/**
 * The bytes of the character at `position` when it is the ASCII letter `letter` (lower
 * case) in either case, or one of the Unicode case variants of i, k and s; else NO_MATCH.
 */
std::size_t matchLetter(std::string_view text, std::size_t position, char letter) {
    if (position >= text.size()) {
        return NO_MATCH;
    }
    char character = text[position];
    if (character == letter || character == letter - ('a' - 'A')) {
        return 1;
    }
    std::string_view rest = text.substr(position);
    switch (letter) {
        case 'i':  // capital I with dot above, dotless i
            return rest.starts_with("\xC4\xB0") || rest.starts_with("\xC4\xB1") ? 2 : NO_MATCH;
        case 'k':  // Kelvin sign
            return rest.starts_with("\xE2\x84\xAA") ? 3 : NO_MATCH;
        case 's':  // long s
            return rest.starts_with("\xC5\xBF") ? 2 : NO_MATCH;
        default:
            return NO_MATCH;
    }
}

/** The bytes of `word` at `position`, its letters (given in lower case) in any case, other characters exactly. */
std::size_t matchWord(std::string_view text, std::size_t position, std::string_view word) {
    std::size_t cursor = position;
    for (char expected : word) {
        if (expected >= 'a' && expected <= 'z') {
            std::size_t length = matchLetter(text, cursor, expected);
            if (length == NO_MATCH) {
                return NO_MATCH;
            }
            cursor += length;
        } else {
            if (cursor >= text.size() || text[cursor] != expected) {
                return NO_MATCH;
            }
            ++cursor;
        }
    }
    return cursor - position;
}

/**
 * The bytes of the white-space character at `position`: tab, line feed, line tabulation,
 * form feed, carriage return, blank, U+0085, U+00A0, U+1680, U+2000 to U+200A, U+2028,
 * U+2029, U+202F, U+205F and U+3000; else NO_MATCH.
 */
std::size_t matchWhitespace(std::string_view text, std::size_t position) {
    if (position >= text.size()) {
        return NO_MATCH;
    }
    auto byte = [&](std::size_t offset) {
        return position + offset < text.size() ? static_cast<unsigned char>(text[position + offset]) : 0U;
    };
    unsigned char first = byte(0);
    if ((first >= 0x09 && first <= 0x0D) || first == 0x20) {
        return 1;
    }
    if (first == 0xC2) {
        return byte(1) == 0x85 || byte(1) == 0xA0 ? 2 : NO_MATCH;
    }
    if (first == 0xE1) {
        return byte(1) == 0x9A && byte(2) == 0x80 ? 3 : NO_MATCH;
    }
    if (first == 0xE2 && byte(1) == 0x80) {
        unsigned char third = byte(2);
        return (third >= 0x80 && third <= 0x8A) || third == 0xA8 || third == 0xA9 || third == 0xAF ? 3 : NO_MATCH;
    }
    if (first == 0xE2 && byte(1) == 0x81) {
        return byte(2) == 0x9F ? 3 : NO_MATCH;
    }
    if (first == 0xE3) {
        return byte(1) == 0x80 && byte(2) == 0x80 ? 3 : NO_MATCH;
    }
    return NO_MATCH;
}

bool hasNonZeroDigit(std::string_view digits) {
    return digits.find_first_not_of('0') != std::string_view::npos;
}

}  // namespace

std::size_t JacocoReportScanner::ForwardSearch::find(std::string_view text, std::size_t from) {
    // Callers ask for ever later positions: an earlier answer at or after `from` still holds,
    // and text already searched in vain is not searched again.
    if (found_ != std::string_view::npos && found_ >= from) {
        return found_;
    }
    found_ = text.find(needle_, std::max(from, searchedEnd_));
    searchedEnd_ = found_ == std::string_view::npos ? text.size() : found_;
    return found_;
}

void JacocoReportScanner::ForwardSearch::dropped(std::size_t count) {
    if (found_ != std::string_view::npos && found_ < count) {
        found_ = std::string_view::npos;
        searchedEnd_ = 0;
        return;
    }
    if (found_ != std::string_view::npos) {
        found_ -= count;
    }
    searchedEnd_ = searchedEnd_ > count ? searchedEnd_ - count : 0;
}

void JacocoReportScanner::parse(std::string_view text) {
    text_ = text;
    ended_ = true;
    scanText();
}

void JacocoReportScanner::scan(std::string_view piece) {
    ended_ = false;
    // What the steps have passed is dropped once it is the larger part of what is kept.
    if (position_ > 0 && position_ >= pieces_.size() / 2) {
        pieces_.erase(0, position_);
        tagEnd_.dropped(position_);
        quote_.dropped(position_);
        if (lastCounterTagEnd_ != std::string_view::npos) {
            lastCounterTagEnd_ = lastCounterTagEnd_ >= position_ ? lastCounterTagEnd_ - position_ : std::string_view::npos;
            if (lastCounterEndTagMatch_) {
                *lastCounterEndTagMatch_ -= position_;
            }
        }
        spaceRun_ = {};
        position_ = 0;
    }
    pieces_.append(piece);
    text_ = pieces_;
    scanText();
}

void JacocoReportScanner::finish() {
    text_ = pieces_;
    ended_ = true;
    scanText();
}

void JacocoReportScanner::scanText() {
    while (position_ < text_.size()) {
        try {
            needText(position_, LOOKAHEAD);
            position_ = step(position_);
        } catch (const NeedsMoreText&) {
            return;
        }
    }
}

std::size_t JacocoReportScanner::step(std::size_t position) {
    switch (state_) {
        case EScanState::BETWEEN_TAGS:
            return scanBetweenTags(position);
        case EScanState::PACKAGE_TAG:
        case EScanState::SOURCEFILE_TAG:
            return scanNameTag(position);
        case EScanState::LINE_TAG:
            break;
    }
    return scanLineTag(position);
}

void JacocoReportScanner::needText(std::size_t position, std::size_t length) const {
    if (!ended_ && (position >= text_.size() || text_.size() - position < length)) {
        throw NeedsMoreText();
    }
}

std::size_t JacocoReportScanner::xmlSpaceAt(std::size_t position) const {
    if (position >= text_.size()) {
        return NO_MATCH;
    }
    char character = text_[position];
    return character == ' ' || character == '\t' || character == '\r' || character == '\n' ? 1 : NO_MATCH;
}

std::size_t JacocoReportScanner::scanBetweenTags(std::size_t position) {
    if (text_[position] != '<') {
        std::size_t next = text_.find('<', position);
        return next == std::string_view::npos ? text_.size() : next;
    }
    std::size_t name = position + 1;
    // The length of the tag name and the white space after it, or NO_MATCH.
    auto tagName = [&](std::string_view word) {
        std::size_t length = matchWord(text_, name, word);
        std::size_t space = length == NO_MATCH ? NO_MATCH : xmlSpaceAt(name + length);
        return space == NO_MATCH ? NO_MATCH : length + space;
    };
    if (std::size_t length = tagName("counter"); length != NO_MATCH) {
        return matchCounterElement(name + length).value_or(position + 1);
    }
    if (std::size_t length = matchWord(text_, name, "line"); length != NO_MATCH) {
        lineNumber_ = -1;
        hasCoveredInstructions_ = false;
        hasMissedInstructions_ = false;
        hasMissedBranches_ = false;
        state_ = EScanState::LINE_TAG;
        return name + length;
    }
    if (std::size_t length = tagName("package"); length != NO_MATCH) {
        // A package without a name of its own (the default package) must not inherit the one before.
        currentPackage_.reset();
        state_ = EScanState::PACKAGE_TAG;
        return name + length;
    }
    if (std::size_t length = tagName("sourcefile"); length != NO_MATCH) {
        lastName_.reset();
        state_ = EScanState::SOURCEFILE_TAG;
        return name + length;
    }
    return position + 1;
}

std::optional<std::size_t> JacocoReportScanner::matchCounterElement(std::size_t contentStart) {
    // A counter is a self-closing tag, or a start tag with only white space before its end
    // tag; the longer form wins. Either way it ends where its own start tag ends, so a
    // counter that is not closed never swallows the line elements after it.
    std::size_t tagEnd = tagEnd_.find(text_, contentStart);
    if (tagEnd == std::string_view::npos) {
        needText(text_.size(), 1);
        return std::nullopt;
    }
    if (tagEnd != lastCounterTagEnd_) {
        std::optional<std::size_t> endTagMatch = matchEmptyContent(tagEnd, "</counter>");
        lastCounterTagEnd_ = tagEnd;
        lastCounterEndTagMatch_ = endTagMatch;
    }
    if (lastCounterEndTagMatch_) {
        return lastCounterEndTagMatch_;
    }
    if (tagEnd > contentStart && text_[tagEnd - 1] == '/') {
        return tagEnd + 1;
    }
    return std::nullopt;
}

std::size_t JacocoReportScanner::scanNameTag(std::size_t position) {
    if (text_[position] == '>') {
        bool sourceFile = state_ == EScanState::SOURCEFILE_TAG;
        state_ = EScanState::BETWEEN_TAGS;
        if (sourceFile) {
            handleSourceFile(lastName_);
        }
        return position + 1;
    }
    if (std::size_t length = matchWord(text_, position, "name=\""); length != NO_MATCH) {
        std::size_t valueStart = position + length;
        std::size_t closingQuote = quote_.find(text_, valueStart);
        if (closingQuote == std::string_view::npos) {
            needText(text_.size(), 1);
        }
        if (closingQuote != std::string_view::npos && closingQuote > valueStart) {
            std::string value = XmlNameUnescaper::unescape(text_.substr(valueStart, closingQuote - valueStart));
            (state_ == EScanState::PACKAGE_TAG ? currentPackage_ : lastName_) = std::move(value);
            return closingQuote + 1;
        }
    }
    // Anything else inside the tag is passed over, line breaks included.
    return position + 1;
}

std::size_t JacocoReportScanner::scanLineTag(std::size_t position) {
    char character = text_[position];
    std::optional<std::size_t> lineEnd;
    if (xmlSpaceAt(position) != NO_MATCH) {
        return matchLineAttribute(position).value_or(position + 1);
    }
    if (character == '/' && position + 1 < text_.size() && text_[position + 1] == '>') {
        lineEnd = position + 2;
    } else if (character == '>') {
        lineEnd = matchEmptyContent(position, "</line>");
    }
    if (!lineEnd) {
        // Anything else inside the tag is passed over, line breaks included.
        return position + 1;
    }
    state_ = EScanState::BETWEEN_TAGS;
    handleLine(lineNumber_, hasCoveredInstructions_, hasMissedInstructions_, hasMissedBranches_);
    return *lineEnd;
}

std::optional<std::size_t> JacocoReportScanner::matchLineAttribute(std::size_t blank) {
    std::size_t name = blank + 1;
    std::string_view digits;
    auto valueAfter = [&](std::string_view attribute) -> std::optional<std::size_t> {
        std::size_t length = matchWord(text_, name, attribute);
        return length == NO_MATCH ? std::nullopt : matchDigitValue(name + length, digits);
    };
    if (auto end = valueAfter("nr")) {
        // A number beyond the line range is refused: a wrapped number would name another line.
        lineNumber_ = quorvane::formats::common::ReportLineNumbers::parse(
            digits, quorvane::formats::common::ReportLineNumbers::attributePlace("line", "nr"));
        return end;
    }
    // A count is above 0 when one of its digits is, leading zeros or not.
    if (auto end = valueAfter("ci")) {
        hasCoveredInstructions_ = hasNonZeroDigit(digits);
        return end;
    }
    if (auto end = valueAfter("mi")) {
        hasMissedInstructions_ = hasNonZeroDigit(digits);
        return end;
    }
    if (auto end = valueAfter("mb")) {
        hasMissedBranches_ = hasNonZeroDigit(digits);
        return end;
    }
    // Covered branches tell nothing the instruction counts do not.
    return valueAfter("cb");
}

std::optional<std::size_t> JacocoReportScanner::matchDigitValue(std::size_t position, std::string_view& digits) const {
    if (matchWord(text_, position, "=\"") == NO_MATCH) {
        return std::nullopt;
    }
    std::size_t start = position + 2;
    std::size_t end = start;
    while (end < text_.size() && text_[end] >= '0' && text_[end] <= '9') {
        ++end;
    }
    if (end >= text_.size()) {
        needText(end, 1);
    }
    if (end == start || end >= text_.size() || text_[end] != '"') {
        return std::nullopt;
    }
    digits = text_.substr(start, end - start);
    return end + 1;
}

std::optional<std::size_t> JacocoReportScanner::matchEmptyContent(std::size_t position, std::string_view endTag) const {
    // A run of white space that waited for more text is not walked again.
    std::size_t cursor = spaceRun_.start == position ? spaceRun_.end : position + 1;
    while (std::size_t length = matchWhitespace(text_, cursor)) {
        cursor += length;
    }
    spaceRun_ = {position, cursor};
    needText(cursor, LOOKAHEAD);
    std::size_t length = matchWord(text_, cursor, endTag);
    if (length == NO_MATCH) {
        return std::nullopt;
    }
    return cursor + length;
}

}  // namespace quorvane::formats::jacoco
