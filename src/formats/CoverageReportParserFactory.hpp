#pragma once

#include <memory>

#include "formats/CoverageReportParserBase.hpp"
#include "formats/ECoverageFormat.hpp"

namespace quorvane::formats {

/** Makes a new parser, in its initial state, for a report format. */
class CoverageReportParserFactory {
public:
    CoverageReportParserFactory() = delete;

    /** A new parser; a format without a parser is an AssertionError "Missing factory for report format X". */
    static std::unique_ptr<CoverageReportParserBase> createParser(ECoverageFormat format);
};

}  // namespace quorvane::formats
