#include "build/cli/binarysize/BinaryInfoParserBase.hpp"

namespace quorvane::build::cli::binarysize {

BinaryInfoParserBase::BinaryInfoParserBase(CharacterSource& source) : source_(source), reader_(source) {
    hasNextLine_ = reader_.readLine(nextLine_);
}

void BinaryInfoParserBase::close() {
    reader_.close();
}

bool BinaryInfoParserBase::peek(const LinePattern& pattern) const {
    return hasNextLine_ && pattern.matches(nextLine_);
}

std::optional<LineMatch> BinaryInfoParserBase::accept(const LinePattern& pattern, const Predicate& predicate) {
    if (!hasNextLine_) {
        return std::nullopt;
    }
    auto match = pattern.match(nextLine_);
    if (!match || !predicate(*match)) {
        return std::nullopt;
    }
    return consume(*match);
}

std::optional<LineMatch> BinaryInfoParserBase::accept(const LinePattern& pattern) {
    if (!hasNextLine_) {
        return std::nullopt;
    }
    auto match = pattern.match(nextLine_);
    if (!match) {
        return std::nullopt;
    }
    return consume(*match);
}

std::optional<LineMatch> BinaryInfoParserBase::consume(LineMatch match) {
    // The match keeps offsets only, so it can move over to the consumed line's buffer.
    consumedLine_.swap(nextLine_);
    match.line_ = consumedLine_;
    advance();
    return match;
}

void BinaryInfoParserBase::advance() {
    if (!hasNextLine_) {
        return;
    }
    ++consumedLines_;
    hasNextLine_ = reader_.readLine(nextLine_);
}

}  // namespace quorvane::build::cli::binarysize
