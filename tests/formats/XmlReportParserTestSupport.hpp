#pragma once

#include <string>

#include "formats/LineParserTestSupport.hpp"
#include "foundation/text/StringUtils.hpp"
#include "support/LogCapture.hpp"

namespace quorvane::formats::testing {

using quorvane::tests::support::LogCapture;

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
    return quorvane::foundation::text::StringUtils::bytesToString(readFile(folder / name));
}

}  // namespace quorvane::formats::testing
