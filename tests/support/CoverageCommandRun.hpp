#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/ProcessRunner.hpp"

namespace quorvane::tests::support {

/** Runs `coverage <command> -o OUTPUT` with `-i` for each input, then the extra arguments. */
ProcessResult runCoverageCommand(const std::string& command, const std::filesystem::path& output,
                                 const std::vector<std::filesystem::path>& inputs,
                                 const std::vector<std::string>& extra = {});

/** Runs `coverage compact -f FORMAT -o OUTPUT` with `-i` for each input, then the extra arguments. */
ProcessResult runCompact(const std::string& format, const std::filesystem::path& output,
                         const std::vector<std::filesystem::path>& inputs, const std::vector<std::string>& extra = {});

/**
 * What `coverage compact` writes for the inputs (into a temporary folder of its own), or, for a run
 * that fails or prints anything on standard error, "status N: " and that standard error, so that a
 * table of expected documents shows why a case went wrong.
 */
std::string compacted(const std::string& format, const std::vector<std::filesystem::path>& inputs,
                      const std::vector<std::string>& extra = {"-u"});

}  // namespace quorvane::tests::support
