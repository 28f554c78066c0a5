#include "support/CoverageCommandRun.hpp"

#include "foundation/io/FileSystemUtils.hpp"
#include "support/TemporaryDirectory.hpp"

namespace quorvane::tests::support {

ProcessResult runCoverageCommand(const std::string& command, const std::filesystem::path& output,
                                 const std::vector<std::filesystem::path>& inputs,
                                 const std::vector<std::string>& extra) {
    std::vector<std::string> arguments = {"coverage", command, "-o", output.string()};
    for (const std::filesystem::path& input : inputs) {
        arguments.insert(arguments.end(), {"-i", input.string()});
    }
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return ProcessRunner::runTool(arguments);
}

ProcessResult runCompact(const std::string& format, const std::filesystem::path& output,
                         const std::vector<std::filesystem::path>& inputs, const std::vector<std::string>& extra) {
    std::vector<std::string> arguments = {"-f", format};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return runCoverageCommand("compact", output, inputs, arguments);
}

std::string compacted(const std::string& format, const std::vector<std::filesystem::path>& inputs,
                      const std::vector<std::string>& extra) {
    TemporaryDirectory directory;
    const std::filesystem::path output = directory.path() / "compact.json";
    ProcessResult result = runCompact(format, output, inputs, extra);
    if (result.status != 0 || !result.err.empty()) {
        return "status " + std::to_string(result.status) + ": " + result.err;
    }
    return quorvane::foundation::io::FileSystemUtils::readFileBinary(output);
}

}  // namespace quorvane::tests::support
