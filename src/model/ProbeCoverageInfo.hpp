#pragma once

#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/collections/CollectionUtils.hpp"
#include "model/CoverageProbeBase.hpp"

namespace quorvane::model {

/** The coverage probes of one source path, in the order they were added. */
class ProbeCoverageInfo {
public:
    using Probes = std::vector<std::shared_ptr<CoverageProbeBase>>;

    void addProbe(std::shared_ptr<CoverageProbeBase> probe) { probes_.push_back(std::move(probe)); }

    /** A read-only view of the live list: it shows later additions and refuses changes. */
    quorvane::foundation::collections::UnmodifiableList<Probes> getProbes() const {
        return quorvane::foundation::collections::CollectionUtils::asUnmodifiable(probes_);
    }

    /** Replaces the content by the given probes, in their order; the probes are copied first, so any range works, this list's own view included. */
    template <class Range>
    void setProbes(const Range& probes) {
        Probes copy(probes.begin(), probes.end());
        probes_ = std::move(copy);
        replaced_ = true;
    }

    /**
     * Lends the probes out: the list is empty until they come back through restoreProbes.
     * Moving them spares a reference count change per probe, which a writer of millions
     * of probes on several threads would pay for.
     */
    Probes takeProbes() { return std::exchange(probes_, {}); }
    void restoreProbes(Probes&& probes) { probes_ = std::move(probes); }

    /**
     * Adds what a list filled later holds, as if it had been filled here: its probes
     * replace these when it was replaced as a whole, else they follow them.
     */
    void addLater(ProbeCoverageInfo&& later) {
        if (later.replaced_) {
            probes_ = std::move(later.probes_);
            replaced_ = true;
        } else {
            probes_.insert(probes_.end(), std::make_move_iterator(later.probes_.begin()),
                           std::make_move_iterator(later.probes_.end()));
        }
    }

private:
    Probes probes_;
    // Whether setProbes was used: what came before it no longer counts.
    bool replaced_ = false;
};

}  // namespace quorvane::model
