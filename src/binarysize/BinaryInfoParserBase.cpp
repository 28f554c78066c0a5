#include "binarysize/BinaryInfoParserBase.hpp"

namespace quorvane::binarysize {

BinaryInfoParserBase::BinaryInfoParserBase(quorvane::foundation::io::InputStream& input, std::string inputName)
    : inputName_(std::move(inputName)), reader_(input) {
    hasNextLine_ = reader_.readLine(nextLine_);
    nextLineAscii_ = reader_.lastLineAscii();
}

void BinaryInfoParserBase::close() {
    reader_.close();
}

bool BinaryInfoParserBase::peek(const LinePattern& pattern) const {
    return hasNextLine_ && pattern.matches(nextLine_);
}

bool BinaryInfoParserBase::matchNextLine(const LinePattern& pattern) {
    if (triedPattern_ != &pattern) {
        triedPattern_ = &pattern;
        triedMatched_ = pattern.match(nextLine_, match_);
        if (triedMatched_) {
            match_.setAsciiLine(nextLineAscii_);
        }
    }
    return triedMatched_;
}

const LineMatch* BinaryInfoParserBase::accept(const LinePattern& pattern, const Predicate& predicate) {
    if (!hasNextLine_ || !matchNextLine(pattern) || !predicate(match_)) {
        return nullptr;
    }
    return consumeMatched();
}

const LineMatch* BinaryInfoParserBase::accept(const LinePattern& pattern) {
    if (!hasNextLine_ || !matchNextLine(pattern)) {
        return nullptr;
    }
    return consumeMatched();
}

const LineMatch* BinaryInfoParserBase::accept(LineMatchCache& cache) {
    triedPattern_ = nullptr;
    if (!hasNextLine_ || !cache.match(nextLine_, match_)) {
        return nullptr;
    }
    match_.setAsciiLine(nextLineAscii_);
    return consumeMatched();
}

const LineMatch* BinaryInfoParserBase::consumeMatched() {
    // The match keeps offsets only, so it moves over to the consumed line's buffer.
    consumedLine_.swap(nextLine_);
    match_.moveToLine(consumedLine_);
    advance();
    return &match_;
}

void BinaryInfoParserBase::advance() {
    if (!hasNextLine_) {
        return;
    }
    ++consumedLines_;
    triedPattern_ = nullptr;
    hasNextLine_ = reader_.readLine(nextLine_);
    nextLineAscii_ = reader_.lastLineAscii();
}

}  // namespace quorvane::binarysize
