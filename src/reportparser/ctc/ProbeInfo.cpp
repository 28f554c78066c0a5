/*
 * Maps a probe counter to an execution state; -1 is tested apart from other negatives because
 * CtcReportHelper passes it for an absent counter.
 */
#include "reportparser/ctc/ProbeInfo.hpp"

#include "lib/commons/error/Exceptions.hpp"

namespace quorvane::reportparser::ctc {

ProbeInfo::EExecutionInfo ProbeInfo::fromInt(int value) {
    if (value == -1) {
        return EExecutionInfo::NO_INFORMATION;
    }
    if (value == 0) {
        return EExecutionInfo::NOT_EXECUTED;
    }
    if (value > 0) {
        return EExecutionInfo::EXECUTED;
    }
    throw halvenot::lib::commons::error::IllegalArgumentException("Unexpected value: " + std::to_string(value));
}

}  // namespace quorvane::reportparser::ctc
