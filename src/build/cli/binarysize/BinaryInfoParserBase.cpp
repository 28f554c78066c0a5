#include "build/cli/binarysize/BinaryInfoParserBase.hpp"

namespace quorvane::build::cli::binarysize {

BinaryInfoParserBase::BinaryInfoParserBase(halvenot::lib::commons::io::InputStream& input, std::string inputName)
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

const LineMatch* BinaryInfoParserBase::accept(const LinePattern& pattern, const Predicate& predicate) {
    if (!hasNextLine_ || !pattern.match(nextLine_, match_)) {
        return nullptr;
    }
    match_.asciiLine_ = nextLineAscii_;
    if (!predicate(match_)) {
        return nullptr;
    }
    return consumeMatched();
}

const LineMatch* BinaryInfoParserBase::accept(const LinePattern& pattern) {
    if (!hasNextLine_ || !pattern.match(nextLine_, match_)) {
        return nullptr;
    }
    match_.asciiLine_ = nextLineAscii_;
    return consumeMatched();
}

const LineMatch* BinaryInfoParserBase::accept(LineMatchCache& cache) {
    if (!hasNextLine_ || !cache.match(nextLine_, match_)) {
        return nullptr;
    }
    match_.asciiLine_ = nextLineAscii_;
    return consumeMatched();
}

const LineMatch* BinaryInfoParserBase::consumeMatched() {
    // The match keeps offsets only, so it moves over to the consumed line's buffer.
    consumedLine_.swap(nextLine_);
    match_.line_ = consumedLine_;
    advance();
    return &match_;
}

void BinaryInfoParserBase::advance() {
    if (!hasNextLine_) {
        return;
    }
    ++consumedLines_;
    hasNextLine_ = reader_.readLine(nextLine_);
    nextLineAscii_ = reader_.lastLineAscii();
}

}  // namespace quorvane::build::cli::binarysize
