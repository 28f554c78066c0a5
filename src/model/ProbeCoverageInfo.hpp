#pragma once

#include <memory>
#include <vector>

#include "model/CoverageProbeBase.hpp"
#include "foundation/collections/CollectionUtils.hpp"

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
    }

private:
    Probes probes_;
};

}  // namespace quorvane::model
