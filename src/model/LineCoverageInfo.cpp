#include "model/LineCoverageInfo.hpp"

namespace quorvane::model {

using quorvane::foundation::lines::CompactLines;

CompactLines LineCoverageInfo::getCoveredLines() const {
    CompactLines covered = partiallyCoveredLines_.copy();
    covered.addAll(fullyCoveredLines_);
    return covered;
}

CompactLines LineCoverageInfo::getAllCoverableLines() const {
    CompactLines coverable = getCoveredLines();
    coverable.addAll(uncoveredLines_);
    return coverable;
}

int LineCoverageInfo::getCoveredLineCount() const {
    return fullyCoveredLines_.size() + partiallyCoveredLines_.size();
}

void LineCoverageInfo::addLineCoverage(int line, ELineCoverage coverage) {
    if (fullyCoveredLines_.contains(line)) {
        return;
    }
    if (partiallyCoveredLines_.contains(line)) {
        if (coverage == ELineCoverage::FULLY_COVERED) {
            partiallyCoveredLines_.remove(line);
            fullyCoveredLines_.add(line);
        }
        return;
    }
    uncoveredLines_.remove(line);
    setLineCoverage(line, coverage);
}

void LineCoverageInfo::addLineCoverage(const CompactLines& lines, ELineCoverage coverage) {
    switch (coverage) {
        case ELineCoverage::FULLY_COVERED:
            fullyCoveredLines_.addAll(lines);
            partiallyCoveredLines_.removeAll(lines);
            uncoveredLines_.removeAll(lines);
            break;
        case ELineCoverage::PARTIALLY_COVERED:
            partiallyCoveredLines_.addAll(lines);
            partiallyCoveredLines_.removeAll(fullyCoveredLines_);
            uncoveredLines_.removeAll(lines);
            break;
        case ELineCoverage::NOT_COVERED:
            uncoveredLines_.addAll(lines);
            uncoveredLines_.removeAll(fullyCoveredLines_);
            uncoveredLines_.removeAll(partiallyCoveredLines_);
            break;
    }
}

void LineCoverageInfo::addLineCoverage(const std::vector<int>& lines, ELineCoverage coverage) {
    CompactLines set(lines);
    addLineCoverage(set, coverage);
}

void LineCoverageInfo::addRangeCoverage(int start, int end, ELineCoverage coverage) {
    if (start > end) {
        return;
    }
    if (start < 0) {
        addLineCoverage(start, coverage);  // fails with the line set's index error
    }
    CompactLines range;
    range.addRange(start, end);
    addLineCoverage(range, coverage);
}

void LineCoverageInfo::addAll(const LineCoverageInfo& other) {
    addLineCoverage(other.fullyCoveredLines_, ELineCoverage::FULLY_COVERED);
    addLineCoverage(other.partiallyCoveredLines_, ELineCoverage::PARTIALLY_COVERED);
    addLineCoverage(other.uncoveredLines_, ELineCoverage::NOT_COVERED);
}

void LineCoverageInfo::setLineCoverage(int line, ELineCoverage coverage) {
    switch (coverage) {
        case ELineCoverage::FULLY_COVERED:
            fullyCoveredLines_.add(line);
            break;
        case ELineCoverage::PARTIALLY_COVERED:
            partiallyCoveredLines_.add(line);
            break;
        case ELineCoverage::NOT_COVERED:
            uncoveredLines_.add(line);
            break;
    }
}

}  // namespace quorvane::model
