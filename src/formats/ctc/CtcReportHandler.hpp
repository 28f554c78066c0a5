#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/ctc/ProbeAttributes.hpp"
#include "formats/ctc/ProbeInfo.hpp"
#include "formats/ctc/ProbeStore.hpp"
#include "formats/ctc/ProcessedLines.hpp"
#include "foundation/xml/DefaultHandler.hpp"
#include "model/CoverageInfoRetriever.hpp"
#include "model/CoverageProbeBase.hpp"
#include "model/DecisionProbe.hpp"
#include "model/ELineCoverage.hpp"
#include "model/LineCoverageInfo.hpp"

namespace quorvane::formats::ctc {

/**
 * Replays the probes of one CTC++ report. Each probe first feeds the probe pass, which
 * builds statement and decision probes with their MC/DC conditions and configurations;
 * then the line pass pushes constructs that open on a stack and, when a later probe closes
 * them, gives every line from the construct to the closing probe the construct's verdict.
 * Inner constructs close first, and within one visit of a file the first verdict of a line
 * wins, so a line carries the verdict of the innermost construct around it. Only start
 * tags are read; constructs still open at the end of the report record nothing.
 */
class CtcReportHandler : public quorvane::foundation::xml::DefaultHandler {
public:
    CtcReportHandler(quorvane::model::CoverageInfoRetriever& coverageInfoRetriever,
                     std::string coverageReportLocation);

    void startElement(std::string_view uri, std::string_view localName, std::string_view qName,
                      const quorvane::foundation::xml::Attributes& attributes) override;

private:
    using Attributes = quorvane::foundation::xml::Attributes;
    using ELineCoverage = quorvane::model::ELineCoverage;

    void startFunction(const Attributes& attributes);
    void switchSourceFile(std::string path);
    void handleSourceSwitch(const ProbeAttributes& attributes, std::string_view rawType);
    void processProbeElement(const ProbeAttributes& attributes);
    std::optional<ProbeInfo> createProbeInfo(const ProbeAttributes& attributes, std::optional<int> line,
                                             std::string_view type);
    void processBlockEndProbeType(const ProbeInfo& end);
    bool isBlockEndProbeType(std::string_view type) const;
    bool isCaseOnTopOfStack() const;
    ELineCoverage determineLineCoverage(const ProbeInfo& probe) const;
    ELineCoverage determineLinecoverageForElseConstruct(const ProbeInfo& probe) const;
    void updateLineCoverage(int line, ELineCoverage coverage);
    void updateLineRangeCoverage(int firstLine, int lastLine, ELineCoverage coverage);
    void assertEmptyProbeStack() const;

    // The probe pass.
    void processProbeForProbeBasedCoverage(const ProbeAttributes& attributes, int line, std::string_view type);
    void addProbe(int line, std::shared_ptr<quorvane::model::CoverageProbeBase> probe);
    quorvane::model::DecisionProbe* getDecisionProbe(int line) const;
    void processMcDcProbe(const ProbeAttributes& attributes, int line);
    void processMultiConditionProbe(const ProbeAttributes& attributes, int line, std::string_view type);

    /** "For [Report File = ..., Source File Name = ..., Method Name = ..." as messages begin. */
    std::string contextText() const;
    /** The coverage of the current file; an InvalidCtcCoverageFileException when no file was named yet. */
    quorvane::model::LineCoverageInfo& currentLineCoverage(std::string_view probeType);

    std::optional<std::string> currentSourceFileName_;
    std::optional<std::string> methodName_;
    std::string coverageReportLocation_;
    std::unordered_map<int, std::shared_ptr<quorvane::model::CoverageProbeBase>>
        coverageProbesByLine_;
    quorvane::model::CoverageInfoRetriever& coverageInfoRetriever_;
    quorvane::model::LineCoverageInfo* currentLineCoverage_ = nullptr;
    // The probes of the current file, looked up at its first probe; entries never move.
    quorvane::model::ProbeCoverageInfo* currentProbeCoverage_ = nullptr;
    std::vector<ProbeInfo> probeStack_;
    ProcessedLines processedLines_;
    std::unordered_map<int, ProbeInfo> branchedProbeInfoWithNestingInformation_;
    std::shared_ptr<ProbeStore> probeStore_ = ProbeStore::create();
};

}  // namespace quorvane::formats::ctc
