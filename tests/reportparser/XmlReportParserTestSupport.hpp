#pragma once

#include <memory>
#include <sstream>
#include <string>

#include <spdlog/sinks/ostream_sink.h>

#include "lib/commons/logging/LoggerFactory.hpp"
#include "lib/commons/string/StringUtils.hpp"
#include "reportparser/LineParserTestSupport.hpp"

namespace quorvane::reportparser::testing {

/** Collects what one named logger logs while the capture lives, one "level message" entry a line. */
class LogCapture {
public:
    explicit LogCapture(const std::string& loggerName)
        : logger_(halvenot::lib::commons::logging::LoggerFactory::getLogger(loggerName)),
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

private:
    std::ostringstream text_;
    std::shared_ptr<spdlog::logger> logger_;
    std::shared_ptr<spdlog::sinks::ostream_sink_st> sink_;
    spdlog::level::level_enum level_;
};

/** The line coverage of one path as describe() writes it ("F=... P=... N=..."), or "absent". */
inline std::string coverageOf(const CoverageInfoRetriever& retriever, const std::string& path) {
    const LineCoverageInfo* info = retriever.getAllLineCoverage().find(path);
    if (info == nullptr) {
        return "absent";
    }
    return "F=" + info->getFullyCoveredLines().toString() + " P=" + info->getPartiallyCoveredLines().toString() +
           " N=" + info->getUncoveredLines().toString();
}

/** A report of the third-party corpus, decoded as the commands read report files. */
inline std::string readCorpusReport(const std::filesystem::path& folder, const std::string& name) {
    return halvenot::lib::commons::string::StringUtils::bytesToString(readFile(folder / name));
}

}  // namespace quorvane::reportparser::testing
