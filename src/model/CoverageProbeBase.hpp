#pragma once

#include <string>

#include "foundation/reflect/RecordDescription.hpp"

namespace quorvane::model {

class DecisionProbe;
class SimpleStatementCoverageProbe;

/**
 * A measuring point in a source file beyond plain line coverage. In JSON a probe is an
 * object whose "type" property names its kind ("decision" or "statement").
 */
class CoverageProbeBase {
public:
    explicit CoverageProbeBase(int line) : line_(line) {}
    virtual ~CoverageProbeBase() = default;

    virtual std::string toString() const = 0;
    int getLine() const { return line_; }

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<CoverageProbeBase>("CoverageProbeBase", "halvenot.engine.sourcecode.coverage")
            .withFields(field<&CoverageProbeBase::line_>("line"))
            .withSubtypes("type", subtype<DecisionProbe>("decision"), subtype<SimpleStatementCoverageProbe>("statement"));
    }

protected:
    CoverageProbeBase(const CoverageProbeBase&) = default;
    CoverageProbeBase(CoverageProbeBase&&) noexcept = default;
    CoverageProbeBase& operator=(const CoverageProbeBase&) = default;
    CoverageProbeBase& operator=(CoverageProbeBase&&) noexcept = default;

    int line_;
};

}  // namespace quorvane::model

// The subtypes, so that every user of the base can read and write them.
#include "model/DecisionProbe.hpp"
#include "model/SimpleStatementCoverageProbe.hpp"
