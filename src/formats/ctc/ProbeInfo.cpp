#include "formats/ctc/ProbeInfo.hpp"

#include "foundation/errors/Exceptions.hpp"

namespace quorvane::formats::ctc {

ProbeInfo::EExecutionInfo ProbeInfo::fromInt(std::int64_t value) {
    if (value == -1) {
        return EExecutionInfo::NO_INFORMATION;
    }
    if (value == 0) {
        return EExecutionInfo::NOT_EXECUTED;
    }
    if (value > 0) {
        return EExecutionInfo::EXECUTED;
    }
    throw quorvane::foundation::errors::IllegalArgumentException("Unexpected value: " + std::to_string(value));
}

}  // namespace quorvane::formats::ctc
