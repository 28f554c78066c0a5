#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "binarysize/Utf8LineReader.hpp"
#include "foundation/io/InputStream.hpp"
#include "foundation/text/LineMatchCache.hpp"
#include "foundation/text/LinePattern.hpp"

namespace quorvane::binarysize {

using quorvane::foundation::text::LineMatch;
using quorvane::foundation::text::LineMatchCache;
using quorvane::foundation::text::LinePattern;

/**
 * Base of the line-oriented binary-size parsers: owns the input, holds exactly one line
 * of look-ahead and offers the operations from which the derived parsers build their
 * grammars. Every line of the input passes through the look-ahead once, in order; the
 * input is only read forward.
 */
class BinaryInfoParserBase {
public:
    using Predicate = std::function<bool(const LineMatch&)>;

    virtual ~BinaryInfoParserBase() = default;

    BinaryInfoParserBase(const BinaryInfoParserBase&) = delete;
    BinaryInfoParserBase& operator=(const BinaryInfoParserBase&) = delete;

    /** Closes the input; the parser must not be used afterwards. */
    void close();

protected:
    /** The line shapes of map files and DWARF dumps are written with RE2's own character classes. */
    static constexpr LinePattern::ECharacterClasses LINE_CLASSES = LinePattern::ECharacterClasses::RE2;

    /**
     * Reads the first line into the look-ahead at once; I/O errors propagate. The name
     * (the file path, say) stands for the input in messages.
     */
    BinaryInfoParserBase(quorvane::foundation::io::InputStream& input, std::string inputName);

    bool isEof() const { return !hasNextLine_; }

    /** Whether the look-ahead line exists and the pattern matches the whole of it; consumes nothing. */
    bool peek(const LinePattern& pattern) const;

    /**
     * Consumes the look-ahead line when the pattern matches the whole of it and the
     * predicate accepts the match; answers the match of the consumed line, valid until
     * the next call of accept. Otherwise answers null and keeps the line.
     */
    const LineMatch* accept(const LinePattern& pattern, const Predicate& predicate);
    const LineMatch* accept(const LinePattern& pattern);
    /** The same with the pattern of the cache, answered from the cache for lines seen before. */
    const LineMatch* accept(LineMatchCache& cache);

    /** Consumes the look-ahead line, whatever it holds; does nothing at the end of the input. */
    void advance();

    /** 1-based number of the line consumed last; 0 before any line was consumed. */
    std::uint64_t getCurrentLine() const { return consumedLines_; }

    /** The look-ahead line (empty when the input is exhausted). */
    const std::string& nextLine() const { return nextLine_; }

    /** How messages name the input. */
    const std::string& inputName() const { return inputName_; }

private:
    const LineMatch* consumeMatched();
    bool matchNextLine(const LinePattern& pattern);

    std::string inputName_;
    Utf8LineReader reader_;
    std::string nextLine_;
    bool nextLineAscii_ = true;
    std::string consumedLine_;
    LineMatch match_;
    // The last pattern tried on the look-ahead line and whether it matched (match_ then holds
    // the match): a line refused only by a predicate is often offered the same pattern again.
    const LinePattern* triedPattern_ = nullptr;
    bool triedMatched_ = false;
    bool hasNextLine_ = false;
    std::uint64_t consumedLines_ = 0;
};

}  // namespace quorvane::binarysize
