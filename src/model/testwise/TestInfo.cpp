#include "model/testwise/TestInfo.hpp"

namespace quorvane::model::testwise {

TestInfo::TestInfo(std::optional<std::string> uniformPath, std::optional<std::vector<std::string>> testLocations,
                   std::optional<std::vector<TestParameter>> parameters, std::optional<std::string> content,
                   std::optional<double> duration, std::optional<ETestExecutionResult> result,
                   std::optional<std::string> message, std::optional<std::string> readableName,
                   std::optional<std::string> hash, std::optional<Coverage> coverage,
                   std::optional<std::map<std::string, std::string>> properties,
                   std::optional<std::string> externalLink, std::optional<std::vector<std::string>> associatedSpecItems)
    : uniformPath(std::move(uniformPath)),
      testLocations(std::move(testLocations)),
      parameters(std::move(parameters)),
      content(std::move(content)),
      duration(duration),
      result(result),
      message(std::move(message)),
      readableName(std::move(readableName)),
      hash(std::move(hash)),
      coverage(std::move(coverage)),
      properties(std::move(properties)),
      externalLink(std::move(externalLink)),
      associatedSpecItems(std::move(associatedSpecItems)) {}

TestInfo::TestInfo(const TestInfo& other, std::optional<double> duration, std::optional<ETestExecutionResult> result,
                   std::optional<Coverage> coverage, std::optional<std::string> content)
    : TestInfo(other.uniformPath, other.testLocations, other.parameters, content ? std::move(content) : other.content,
               duration, result, other.message, other.readableName, other.hash,
               coverage ? std::move(coverage) : copyCoverage(other.coverage), other.properties, other.externalLink,
               other.associatedSpecItems) {}

std::optional<TestInfo::Coverage> TestInfo::copyCoverage(const std::optional<Coverage>& coverage) {
    if (!coverage) {
        return std::nullopt;
    }
    Coverage copy;
    for (const auto& [file, lines] : *coverage) {
        copy.emplace(file, lines.copy());
    }
    return copy;
}

}  // namespace quorvane::model::testwise
