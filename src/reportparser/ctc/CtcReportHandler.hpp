#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/sourcecode/coverage/CoverageInfoRetriever.hpp"
#include "engine/sourcecode/coverage/CoverageProbeBase.hpp"
#include "engine/sourcecode/coverage/DecisionProbe.hpp"
#include "engine/sourcecode/coverage/ELineCoverage.hpp"
#include "engine/sourcecode/coverage/LineCoverageInfo.hpp"
#include "lib/commons/xml/DefaultHandler.hpp"
#include "reportparser/ctc/ProbeInfo.hpp"
#include "reportparser/ctc/ProcessedLines.hpp"

namespace quorvane::reportparser::ctc {

/**
 * Replays the probes of one CTC++ report. Each probe first feeds the probe pass, which
 * builds statement and decision probes with their MC/DC conditions and configurations;
 * then the line pass pushes constructs that open on a stack and, when a later probe closes
 * them, gives every line from the construct to the closing probe the construct's verdict.
 * Inner constructs close first, and within one visit of a file the first verdict of a line
 * wins, so a line carries the verdict of the innermost construct around it. Only start
 * tags are read; constructs still open at the end of the report record nothing.
 */
class CtcReportHandler : public halvenot::lib::commons::xml::DefaultHandler {
public:
    CtcReportHandler(halvenot::engine::sourcecode::coverage::CoverageInfoRetriever& coverageInfoRetriever,
                     std::string coverageReportLocation);

    void startElement(std::string_view uri, std::string_view localName, std::string_view qName,
                      const halvenot::lib::commons::xml::Attributes& attributes) override;

private:
    using Attributes = halvenot::lib::commons::xml::Attributes;
    using ELineCoverage = halvenot::engine::sourcecode::coverage::ELineCoverage;

    void startFunction(const Attributes& attributes);
    void switchSourceFile(std::string path);
    void handleSourceSwitch(const Attributes& attributes, std::string_view rawType);
    void processProbeElement(const Attributes& attributes);
    std::optional<ProbeInfo> createProbeInfo(const Attributes& attributes, std::string_view type);
    void processBlockEndProbeType(const ProbeInfo& end);
    bool isBlockEndProbeType(std::string_view type) const;
    bool isCaseOnTopOfStack() const;
    ELineCoverage determineLineCoverage(const ProbeInfo& probe) const;
    ELineCoverage determineLinecoverageForElseConstruct(const ProbeInfo& probe) const;
    void updateLineCoverage(int line, ELineCoverage coverage);
    void updateLineRangeCoverage(int firstLine, int lastLine, ELineCoverage coverage);
    void assertEmptyProbeStack() const;

    // The probe pass.
    void processProbeForProbeBasedCoverage(const Attributes& attributes, std::string_view type);
    void addProbe(int line, std::shared_ptr<halvenot::engine::sourcecode::coverage::CoverageProbeBase> probe);
    halvenot::engine::sourcecode::coverage::DecisionProbe* getDecisionProbe(int line) const;
    void processMcDcProbe(const Attributes& attributes, int line);
    void processMultiConditionProbe(const Attributes& attributes, int line, std::string_view type);

    /** "For [Report File = ..., Source File Name = ..., Method Name = ..." as messages begin. */
    std::string contextText() const;
    /** The coverage of the current file; an InvalidCtcCoverageFileException when no file was named yet. */
    halvenot::engine::sourcecode::coverage::LineCoverageInfo& currentLineCoverage(std::string_view probeType);

    std::optional<std::string> currentSourceFileName_;
    std::optional<std::string> methodName_;
    std::string coverageReportLocation_;
    std::unordered_map<int, std::shared_ptr<halvenot::engine::sourcecode::coverage::CoverageProbeBase>>
        coverageProbesByLine_;
    halvenot::engine::sourcecode::coverage::CoverageInfoRetriever& coverageInfoRetriever_;
    halvenot::engine::sourcecode::coverage::LineCoverageInfo* currentLineCoverage_ = nullptr;
    std::vector<ProbeInfo> probeStack_;
    ProcessedLines processedLines_;
    std::unordered_map<int, ProbeInfo> branchedProbeInfoWithNestingInformation_;
};

}  // namespace quorvane::reportparser::ctc
