#pragma once

#include <filesystem>
#include <string>

#include "cli/coverage/ReportFileException.hpp"
#include "formats/CoverageReportParserBase.hpp"
#include "formats/ECoverageFormat.hpp"
#include "model/CoverageInfoRetriever.hpp"

namespace quorvane::cli::coverage {

/**
 * The step in which a coverage command hands one report file to its parser. It keeps no
 * state of its own: what it touches is the parser, the file and the registry it is given.
 */
class ReportFileParsing {
public:
    ReportFileParsing() = delete;

    /**
     * Adds the coverage of the report file to the registry. Any failure of reading or
     * parsing it ends as a ReportFileException that names the file, with the failure as
     * cause. Answers whether the parser took any source file from the report.
     */
    static bool parseReportFile(quorvane::formats::CoverageReportParserBase& parser, const std::filesystem::path& path,
                                quorvane::model::CoverageInfoRetriever& retriever);

    /** The text of a report file packed unparsed; a failure to read it is a ReportFileException naming it. */
    static std::string readReportFile(const std::filesystem::path& path);

    /**
     * Tells the user why the run ends: the message naming the file and the failure's
     * description on standard error; the trace follows with --stacktrace.
     */
    static void notifyFailure(const ReportFileException& failure);

    /** The warning for a report file of which its parser took no source file. */
    static std::string noCoverageWarning(const std::filesystem::path& path, quorvane::formats::ECoverageFormat format);
};

}  // namespace quorvane::cli::coverage
