#pragma once

#include <string>

namespace halvenot::engine::sourcecode::coverage {

/** A measuring point in a source file beyond plain line coverage. */
class CoverageProbeBase {
public:
    explicit CoverageProbeBase(int line) : line_(line) {}
    virtual ~CoverageProbeBase() = default;

    virtual std::string toString() const = 0;
    int getLine() const { return line_; }

protected:
    int line_;
};

}  // namespace halvenot::engine::sourcecode::coverage
