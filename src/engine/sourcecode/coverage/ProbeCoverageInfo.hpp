#pragma once

#include <memory>
#include <vector>

#include "engine/sourcecode/coverage/CoverageProbeBase.hpp"

namespace halvenot::engine::sourcecode::coverage {

/** The coverage probes of one source path, in the order they were added. */
class ProbeCoverageInfo {
public:
    using Probes = std::vector<std::shared_ptr<CoverageProbeBase>>;

    void addProbe(std::shared_ptr<CoverageProbeBase> probe) { probes_.push_back(std::move(probe)); }
    /** A read-only view of the live list. */
    const Probes& getProbes() const { return probes_; }
    /** Replaces the content by the given probes (copied; safe when given this list itself). */
    void setProbes(const Probes& probes) {
        Probes copy = probes;
        probes_ = std::move(copy);
    }

private:
    Probes probes_;
};

}  // namespace halvenot::engine::sourcecode::coverage
