#include "reportparser/CoverageReportParserBase.hpp"

#include "lib/commons/logging/LoggerFactory.hpp"

namespace quorvane::reportparser {

spdlog::logger& CoverageReportParserBase::logger() {
    static const std::shared_ptr<spdlog::logger> LOGGER =
        halvenot::lib::commons::logging::LoggerFactory::getLogger("quorvane.reportparser.CoverageReportParserBase");
    return *LOGGER;
}

}  // namespace quorvane::reportparser
