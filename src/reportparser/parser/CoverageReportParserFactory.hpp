#pragma once

#include <memory>

#include "reportparser/CoverageReportParserBase.hpp"
#include "reportparser/parser/ECoverageFormat.hpp"

namespace quorvane::reportparser::parser {

/** Makes a new parser, in its initial state, for a report format. */
class CoverageReportParserFactory {
public:
    CoverageReportParserFactory() = delete;

    /** A new parser; a format without a parser is an AssertionError "Missing factory for report format X". */
    static std::unique_ptr<CoverageReportParserBase> createParser(ECoverageFormat format);
};

}  // namespace quorvane::reportparser::parser
