#pragma once

#include <memory>
#include <sstream>
#include <string>

#include <spdlog/logger.h>
#include <spdlog/sinks/ostream_sink.h>

#include "foundation/logging/LoggerFactory.hpp"

namespace quorvane::tests::support {

/**
 * Collects, one "level message" line each, what a named logger logs while the capture
 * lives, at every level; the logger's own sinks and level come back afterwards.
 */
class LogCapture {
public:
    explicit LogCapture(const std::string& loggerName)
        : logger_(quorvane::foundation::logging::LoggerFactory::getLogger(loggerName)),
          sink_(std::make_shared<spdlog::sinks::ostream_sink_st>(text_)),
          level_(logger_->level()) {
        sink_->set_pattern("%l %v");
        logger_->sinks().push_back(sink_);
        logger_->set_level(spdlog::level::trace);
    }
    ~LogCapture() {
        logger_->sinks().pop_back();
        logger_->set_level(level_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const { return text_.str(); }

    /** The logger all report parsers share. */
    static constexpr const char* REPORT_PARSER_LOGGER = "quorvane.reportparser.CoverageReportParserBase";

private:
    std::ostringstream text_;
    std::shared_ptr<spdlog::logger> logger_;
    std::shared_ptr<spdlog::sinks::ostream_sink_st> sink_;
    spdlog::level::level_enum level_;
};

}  // namespace quorvane::tests::support
