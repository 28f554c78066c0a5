#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "model/DecisionProbe.hpp"
#include "model/SimpleStatementCoverageProbe.hpp"

namespace quorvane::formats::ctc {

/**
 * The coverage probes of one CTC++ report, held in bulk. A report makes a probe for most
 * of its probe elements, millions in a large one; an allocation with a reference count of
 * its own for each would take more memory than the report's text. The probes handed out
 * share the store's reference count instead, and any of them keeps the whole store alive.
 * Not safe for use by several threads at once.
 */
class ProbeStore : public std::enable_shared_from_this<ProbeStore> {
public:
    static std::shared_ptr<ProbeStore> create() { return std::shared_ptr<ProbeStore>(new ProbeStore()); }

    std::shared_ptr<quorvane::model::SimpleStatementCoverageProbe> statement(int line, std::int64_t executionCount) {
        return held(statements_.emplace_back(line, executionCount));
    }

    std::shared_ptr<quorvane::model::DecisionProbe> decision(int line, std::int64_t trueExecutionCount,
                                                             std::int64_t falseExecutionCount) {
        return held(decisions_.emplace_back(line, trueExecutionCount, falseExecutionCount));
    }

private:
    ProbeStore() = default;

    template <class Probe>
    std::shared_ptr<Probe> held(Probe& probe) {
        return std::shared_ptr<Probe>(shared_from_this(), &probe);
    }

    // A deque never moves what it holds, so the probes handed out stay where they are.
    std::deque<quorvane::model::SimpleStatementCoverageProbe> statements_;
    std::deque<quorvane::model::DecisionProbe> decisions_;
};

}  // namespace quorvane::formats::ctc
