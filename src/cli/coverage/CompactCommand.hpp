#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/coverage/ReportOptionsMixin.hpp"
#include "cli/shell/ICommand.hpp"
#include "formats/ECoverageFormat.hpp"
#include "model/CoverageInfoRetriever.hpp"

namespace quorvane::cli::coverage {

/**
 * `coverage compact`: reads reports of one format, merges them per source path and
 * writes one compact coverage file. Nothing is written unless every report was parsed.
 */
class CompactCommand : public quorvane::cli::shell::ICommand {
public:
    void declareOptions(quorvane::cli::shell::CommandOptions& options) override;
    int call() override;

    /**
     * The report files of the input paths, in command-line order: a named regular file
     * (or link to one) as it is, for a directory every regular file below it whose own
     * name is not a system file name. Other kinds of entries (pipes, sockets, devices)
     * are never taken. A path that does not exist ends the process with status 1.
     */
    static std::vector<std::filesystem::path> retrieveFilesFromPathNames(const std::vector<std::string>& pathNames);

    /**
     * All files parsed into one registry, as one parser reading them in order would: on
     * several threads where the format's reports are read apart, each report into a
     * registry of its own, merged in order. The first failing file of the list fails the
     * call with a ReportFileException naming that file.
     */
    static std::unique_ptr<quorvane::model::CoverageInfoRetriever> parseCoverageReports(
        const std::vector<std::filesystem::path>& files, quorvane::formats::ECoverageFormat format);

    std::optional<quorvane::formats::ECoverageFormat> format;
    ReportOptionsMixin reportOptions;
    std::vector<std::string> inputPathNames;
    bool includeUncoveredLines = false;
};

}  // namespace quorvane::cli::coverage
