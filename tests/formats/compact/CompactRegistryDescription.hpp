#pragma once

#include <string>

#include "model/CoverageInfoRetriever.hpp"

namespace quorvane::formats::testing {

/** "path:fully|partially|uncovered|probe lines" per known path, in the order they became known. */
inline std::string describeCompactRegistry(const quorvane::model::CoverageInfoRetriever& retriever) {
    std::string text;
    for (const auto& [path, info] : retriever.getAllLineCoverage()) {
        text += text.empty() ? "" : ";";
        text.append(path).append(":");
        text += info.getFullyCoveredLines().toString() + "|" +
                info.getPartiallyCoveredLines().toString() + "|" + info.getUncoveredLines().toString() + "|";
        if (const auto* probes = retriever.getAllProbeCoverage().find(path)) {
            for (const auto& probe : probes->getProbes()) {
                text += std::to_string(probe->getLine()) + " ";
            }
        }
    }
    return text;
}

}  // namespace quorvane::formats::testing
