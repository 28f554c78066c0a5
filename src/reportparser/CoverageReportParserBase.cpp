/*
 * Supplies the default way to read a report file: load all its bytes, decode them to text and hand
 * that to the derived parser's parseCoverageReport().
 */
#include "reportparser/CoverageReportParserBase.hpp"

#include "lib/commons/filesystem/FileSystemUtils.hpp"
#include "lib/commons/logging/LoggerFactory.hpp"
#include "lib/commons/string/StringUtils.hpp"

namespace quorvane::reportparser {

spdlog::logger& CoverageReportParserBase::logger() {
    static const std::shared_ptr<spdlog::logger> LOGGER =
        halvenot::lib::commons::logging::LoggerFactory::getLogger("quorvane.reportparser.CoverageReportParserBase");
    return *LOGGER;
}

void CoverageReportParserBase::parseCoverageReportFile(
    const std::filesystem::path& file, halvenot::engine::sourcecode::coverage::CoverageInfoRetriever& retriever) {
    using halvenot::lib::commons::filesystem::FileSystemUtils;
    using halvenot::lib::commons::string::StringUtils;
    std::string text = StringUtils::bytesToString(FileSystemUtils::readFileBinary(file));
    // The parser receives a view into the local string, so it must copy whatever it keeps after
    // returning.
    parseCoverageReport(text, retriever);
}

}  // namespace quorvane::reportparser
