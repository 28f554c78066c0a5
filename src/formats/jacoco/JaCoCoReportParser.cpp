#include "formats/jacoco/JaCoCoReportParser.hpp"

#include <exception>
#include <optional>
#include <string>

#include "formats/ReportParserException.hpp"
#include "formats/common/ReportFilePieces.hpp"
#include "formats/jacoco/JacocoReportScanner.hpp"
#include "foundation/errors/Exceptions.hpp"
#include "foundation/text/StringUtils.hpp"
#include "foundation/text/UnicodeUtils.hpp"
#include "model/ELineCoverage.hpp"

namespace quorvane::formats::jacoco {

using quorvane::model::CoverageInfoRetriever;
using quorvane::model::ELineCoverage;
using quorvane::model::LineCoverageInfo;
using quorvane::foundation::text::StringUtils;
using quorvane::foundation::text::UnicodeUtils;

namespace {

// Characters (UTF-16 code units) at the start that must hold "<report".
constexpr std::size_t REPORT_TAG_SEARCH_LENGTH = 200;
constexpr int QUOTED_START_LENGTH = 100;
// Bytes that hold the UTF-16 units the start check reads, whatever the characters.
constexpr std::size_t START_LENGTH = 4 * REPORT_TAG_SEARCH_LENGTH;
// White space, comments and processing instructions after the end tag that a report read in
// pieces may have; a report read whole may have any amount.
constexpr std::size_t TAIL_LENGTH = 2 * quorvane::formats::common::ReportFilePieces::PIECE_SIZE;

/** The bytes of the longest start of the text that has at most `units` UTF-16 code units. */
std::string_view startWithUtf16Units(std::string_view text, std::size_t units) {
    std::size_t position = 0;
    std::size_t counted = 0;
    while (position < text.size()) {
        std::size_t next = position;
        counted += UnicodeUtils::utf16Units(UnicodeUtils::decode(text, next));
        if (counted > units) {
            break;
        }
        position = next;
    }
    return text.substr(0, position);
}

constexpr std::string_view XML_BLANKS = " \t\r\n";

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) {
        return false;
    }
    std::string_view end = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char a = end[i];
        char b = suffix[i];
        if (a != b && !(a >= 'A' && a <= 'Z' && a - 'A' + 'a' == b)) {
            return false;
        }
    }
    return true;
}

/** The text without the white space, comments and processing instructions at its end. */
std::string_view withoutTrailingMisc(std::string_view text) {
    constexpr std::string_view COMMENT_START = "<!--";
    constexpr std::string_view COMMENT_END = "-->";
    constexpr std::string_view INSTRUCTION_START = "<?";
    constexpr std::string_view INSTRUCTION_END = "?>";
    for (;;) {
        text = text.substr(0, text.find_last_not_of(XML_BLANKS) + 1);
        std::string_view start;
        std::size_t shortest = 0;
        if (text.ends_with(COMMENT_END)) {
            start = COMMENT_START;
            shortest = COMMENT_START.size() + COMMENT_END.size();
        } else if (text.ends_with(INSTRUCTION_END)) {
            start = INSTRUCTION_START;
            shortest = INSTRUCTION_START.size() + 1 + INSTRUCTION_END.size();  // a target of one character at least
        } else {
            return text;
        }
        std::size_t open = text.size() < shortest ? std::string_view::npos : text.rfind(start, text.size() - shortest);
        if (open == std::string_view::npos) {
            return text;
        }
        text = text.substr(0, open);
    }
}

/**
 * Whether the text ends with the end tag of the report, or is closed by a self-closing
 * report tag, before white space, comments and processing instructions.
 */
bool endsTheReport(std::string_view text) {
    text = withoutTrailingMisc(text);
    std::size_t last = text.find_last_not_of(XML_BLANKS);
    if (last == std::string_view::npos || text[last] != '>') {
        return false;
    }
    std::string_view tag = text.substr(0, last);
    tag = tag.substr(0, tag.find_last_not_of(XML_BLANKS) + 1);  // an end tag may hold blanks before '>'
    if (!tag.ends_with('/')) {
        return endsWithIgnoringCase(tag, "</report");
    }
    std::size_t open = tag.rfind('<');
    if (open == std::string_view::npos) {
        return false;
    }
    std::string_view start = tag.substr(open, tag.size() - 1 - open);  // "<report" and its attributes
    return endsWithIgnoringCase(start.substr(0, std::min<std::size_t>(start.size(), 7)), "<report") &&
           (start.size() == 7 || XML_BLANKS.find(start[7]) != std::string_view::npos);
}

}  // namespace

/** Turns what the scanner recognises into line coverage of the registry. */
class JaCoCoReportParser::Parser : public JacocoReportScanner {
public:
    explicit Parser(CoverageInfoRetriever& retriever) : lineCoverageInfoRetriever_(retriever) {}

protected:
    void handleSourceFile(const std::optional<std::string>& name) override {
        if (!name) {
            // Filing its lines under some made-up name would state coverage of no real file.
            throw ReportParserException("Found a sourcefile element without a name in JaCoCo report");
        }
        const std::optional<std::string>& package = getCurrentPackage();
        std::string path = !package || StringUtils::isEmpty(*package) ? *name : *package + "/" + *name;
        currentLineCoverage_ = &lineCoverageInfoRetriever_.getOrCreateLineCoverageInfo(path);
    }

    void handleLine(int lineNumber, bool hasCoveredInstructions, bool hasMissedInstructions,
                    bool hasMissedBranches) override {
        bool missed = hasMissedInstructions || hasMissedBranches;
        if (!hasCoveredInstructions && !missed) {
            return;
        }
        ELineCoverage coverage = !hasCoveredInstructions ? ELineCoverage::NOT_COVERED
                                 : missed                ? ELineCoverage::PARTIALLY_COVERED
                                                         : ELineCoverage::FULLY_COVERED;
        if (currentLineCoverage_ == nullptr) {
            throw quorvane::foundation::errors::NullReferenceException(
                "Found a line element before any sourcefile element in JaCoCo report");
        }
        if (lineNumber < 0) {
            // No "nr" of digits was read, so there is no line to record the counters for.
            throw ReportParserException("Found a line element without a line number (attribute 'nr') in JaCoCo report");
        }
        currentLineCoverage_->addLineCoverage(lineNumber, coverage);
    }

private:
    CoverageInfoRetriever& lineCoverageInfoRetriever_;
    // Owned by the registry; none before the first source file.
    LineCoverageInfo* currentLineCoverage_ = nullptr;
};

void JaCoCoReportParser::checkValidReport(std::string_view reportContent) {
    if (startWithUtf16Units(reportContent, REPORT_TAG_SEARCH_LENGTH).find("<report") == std::string_view::npos) {
        throw ReportParserException("Error parsing JaCoCo coverage report. Content starting with '" +
                                    StringUtils::truncateWithEllipsis(reportContent, QUOTED_START_LENGTH) + "'");
    }
}

void JaCoCoReportParser::checkCompleteReport(std::string_view reportContent) {
    if (!endsTheReport(reportContent)) {
        throw ReportParserException(
            "Error parsing JaCoCo coverage report. The report does not end with its end tag </report>: it is cut "
            "short or not a complete report");
    }
}

void JaCoCoReportParser::parseCoverageReport(std::string_view reportContent, CoverageInfoRetriever& retriever) {
    checkValidReport(reportContent);
    checkCompleteReport(reportContent);
    Parser(retriever).parse(reportContent);
}

void JaCoCoReportParser::parseCoverageReportPieces(const quorvane::formats::common::ReportFilePieces& report,
                                                   CoverageInfoRetriever& retriever) {
    // The checks of the whole text come first there; here the end is known last. A failure
    // of the scan waits for the end check, so the report fails as the whole text would.
    Parser parser(retriever);
    std::exception_ptr scanFailure;
    auto scan = [&](std::string_view text) {
        if (!scanFailure) {
            try {
                parser.scan(text);
            } catch (...) {
                scanFailure = std::current_exception();
            }
        }
    };
    std::string start;  // gathered until the start check has what it reads
    bool started = false;
    std::string end;  // the last TAIL_LENGTH bytes and more, for the end check
    report.forEachFixedSizePiece([&](std::string_view piece) {
        end.append(piece);
        if (end.size() >= 2 * TAIL_LENGTH) {
            end.erase(0, end.size() - TAIL_LENGTH);
        }
        if (started) {
            scan(piece);
            return;
        }
        start.append(piece);
        if (start.size() >= START_LENGTH) {
            checkValidReport(start);
            started = true;
            scan(start);
            std::string().swap(start);
        }
    });
    if (!started) {
        checkValidReport(start);
        scan(start);
    }
    checkCompleteReport(end);
    if (scanFailure) {
        std::rethrow_exception(scanFailure);
    }
    parser.finish();
}

}  // namespace quorvane::formats::jacoco
