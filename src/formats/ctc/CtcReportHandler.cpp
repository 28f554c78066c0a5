#include "formats/ctc/CtcReportHandler.hpp"

#include <spdlog/logger.h>

#include "formats/ctc/CtcReportHelper.hpp"
#include "formats/ctc/InvalidCtcCoverageFileException.hpp"
#include "foundation/errors/BraskAssert.hpp"
#include "foundation/lines/CompactLines.hpp"
#include "foundation/logging/NamedLogger.hpp"
#include "foundation/text/LinePattern.hpp"
#include "foundation/text/StringUtils.hpp"
#include "model/DecisionProbeConfiguration.hpp"
#include "model/McDcCondition.hpp"

namespace quorvane::formats::ctc {

using quorvane::model::CoverageInfoRetriever;
using quorvane::model::CoverageProbeBase;
using quorvane::model::DecisionProbe;
using quorvane::model::DecisionProbeConfiguration;
using quorvane::model::ELineCoverage;
using quorvane::model::LineCoverageInfo;
using quorvane::model::McDcCondition;
using quorvane::foundation::lines::CompactLines;
using quorvane::foundation::text::StringUtils;
using EExecutionInfo = ProbeInfo::EExecutionInfo;

namespace {

constexpr auto& logger = quorvane::foundation::logging::namedLogger<"quorvane.reportparser.ctc.CtcReportHandler">;

// `#line 12 "path"` in the description of a linedir probe.
const quorvane::foundation::text::LinePattern& linedirPattern() {
    using quorvane::foundation::text::LinePattern;
    static const LinePattern LINEDIR_PATTERN(R"re(#line\s+\d+\s+"(.*)")re", LinePattern::ECharacterClasses::TEXT);
    return LINEDIR_PATTERN;
}

constexpr std::string_view CONST_PREFIX = "const_";
constexpr std::string_view MULTI_CONDITION_PREFIX = "multi_cond_";

// Below this many lines a range is recorded line by line; longer ones as whole sets.
constexpr long long SINGLE_LINE_LIMIT = 64;

std::string orNull(const std::optional<std::string>& text) { return text.value_or("null"); }

std::optional<std::string> optionalText(std::optional<std::string_view> text) {
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

}  // namespace

CtcReportHandler::CtcReportHandler(CoverageInfoRetriever& coverageInfoRetriever, std::string coverageReportLocation)
    : coverageReportLocation_(std::move(coverageReportLocation)), coverageInfoRetriever_(coverageInfoRetriever) {}

void CtcReportHandler::startElement(std::string_view, std::string_view, std::string_view qName,
                                    const Attributes& attributes) {
    if (qName == "file") {
        auto name = attributes.getValue("name");
        if (name) {
            switchSourceFile(std::string(*name));
        } else {
            // Probes after a file element without a name have no file to go to; they are refused.
            currentSourceFileName_.reset();
            currentLineCoverage_ = nullptr;
            currentProbeCoverage_ = nullptr;
            processedLines_.clear();
            coverageProbesByLine_.clear();
        }
    } else if (qName == "function") {
        startFunction(attributes);
    } else if (qName == "probe") {
        processProbeElement(ProbeAttributes::of(attributes));
    }
}

void CtcReportHandler::startFunction(const Attributes& attributes) {
    branchedProbeInfoWithNestingInformation_.clear();
    methodName_ = optionalText(attributes.getValue("name"));
    assertEmptyProbeStack();
}

void CtcReportHandler::switchSourceFile(std::string path) {
    currentLineCoverage_ = &coverageInfoRetriever_.getOrCreateLineCoverageInfo(path);
    currentProbeCoverage_ = nullptr;
    currentSourceFileName_ = std::move(path);
    processedLines_.clear();
    coverageProbesByLine_.clear();
}

void CtcReportHandler::handleSourceSwitch(const ProbeAttributes& attributes, std::string_view rawType) {
    if (CtcReportHelper::isLinedir(rawType)) {
        assertEmptyProbeStack();
    }
    auto description = attributes.descr;
    auto linedir = description ? linedirPattern().match(*description) : std::nullopt;
    if (!linedir) {
        if (CtcReportHelper::isLinedirInFunction(rawType)) {
            // Staying in the previous file would file the probes that follow under the wrong source.
            throw InvalidCtcCoverageFileException(contextText() + ", Probe Type = " + std::string(rawType) +
                                                  "] The linedir description " +
                                                  (description ? "'" + std::string(*description) + "'" : "null") +
                                                  " names no file: it must read #line <number> \"<path>\".");
        }
        logger().error("Found linedir probe with unsupported pattern: {}", description.value_or("null"));
        return;
    }
    switchSourceFile(std::string(linedir->text(1)));
}

void CtcReportHandler::processProbeElement(const ProbeAttributes& attributes) {
    auto rawType = attributes.type;
    if (!rawType) {
        throw InvalidCtcCoverageFileException(contextText() + ", Probe Type = null] The probe type" +
                                              " information is not provided.");
    }
    if (CtcReportHelper::isLinedirInFunction(*rawType) || CtcReportHelper::isLinedir(*rawType)) {
        handleSourceSwitch(attributes, *rawType);
        return;
    }
    std::string_view type = StringUtils::stripPrefix(*rawType, CONST_PREFIX);
    if (!currentSourceFileName_) {
        throw InvalidCtcCoverageFileException(contextText() + ", Probe Type = " + std::string(type) +
                                              "] The source file" + " information is not provided.");
    }
    // A probe without a place makes no coverage probe; the line pass below tells why it fails.
    std::optional<int> line = CtcReportHelper::getLine(attributes.line);
    if (line) {
        processProbeForProbeBasedCoverage(attributes, *line, type);
    }
    std::optional<ProbeInfo> probe = createProbeInfo(attributes, line, type);
    if (!probe) {
        return;
    }
    if (CtcReportHelper::isCaseOrCaseDefault(probe->getType()) && isCaseOnTopOfStack() &&
        probe->getExecutedWithTrueValue() == EExecutionInfo::NOT_EXECUTED) {
        // A case label right below another one that never ran adds nothing the first one does not.
        return;
    }
    if (isBlockEndProbeType(probe->getType())) {
        processBlockEndProbeType(*probe);
    } else if (CtcReportHelper::isNoEndBlockConstruct(probe->getType())) {
        updateLineCoverage(probe->getLineNumber(), determineLineCoverage(*probe));
    } else {
        probeStack_.push_back(std::move(*probe));
    }
}

std::optional<ProbeInfo> CtcReportHandler::createProbeInfo(const ProbeAttributes& attributes, std::optional<int> line,
                                                           std::string_view type) {
    if (CtcReportHelper::isIgnoredProbeType(type)) {
        return std::nullopt;
    }
    EExecutionInfo executedWithTrueValue = CtcReportHelper::getExecutionInfo(attributes.count1);
    EExecutionInfo executedWithFalseValue = CtcReportHelper::getExecutionInfo(attributes.count2);
    auto context = [&] { return contextText() + ", Probe Type = " + std::string(type) + "] "; };
    if (!line) {
        throw InvalidCtcCoverageFileException(context() + "The line number" + " information is not provided.");
    }
    int nesting = CtcReportHelper::getInteger(attributes.nesting, -1);
    if (nesting == -1) {
        throw InvalidCtcCoverageFileException(context() + "The nesting depth" + " information is not provided.");
    }
    if (CtcReportHelper::isReturnOrBreak(type) && isCaseOnTopOfStack() &&
        static_cast<long long>(probeStack_.back().getNestingDepth()) + 1 == nesting) {
        // The return or break ends the case it stands in, not a construct nested deeper.
        --nesting;
    }
    return ProbeInfo(executedWithTrueValue, executedWithFalseValue, *line, nesting, std::string(type));
}

bool CtcReportHandler::isCaseOnTopOfStack() const {
    return !probeStack_.empty() && CtcReportHelper::isCaseOrCaseDefault(probeStack_.back().getType());
}

bool CtcReportHandler::isBlockEndProbeType(std::string_view type) const {
    if (probeStack_.empty()) {
        return false;
    }
    return CtcReportHelper::isBlockEnd(type) || (CtcReportHelper::isReturnOrBreak(type) && isCaseOnTopOfStack());
}

void CtcReportHandler::processBlockEndProbeType(const ProbeInfo& end) {
    while (!probeStack_.empty() && end.getNestingDepth() <= probeStack_.back().getNestingDepth()) {
        ProbeInfo start = std::move(probeStack_.back());
        probeStack_.pop_back();
        if (CtcReportHelper::isBranch(start.getType())) {
            branchedProbeInfoWithNestingInformation_.insert_or_assign(start.getNestingDepth(), start);
        }
        if (start.getType().find("if") != std::string::npos) {
            // The condition's own line tells whether both ways were taken.
            updateLineCoverage(start.getLineNumber(), CtcReportHelper::determineLineCoverageForLoopAndBranchConstruct(
                                                          start.getExecutedWithTrueValue(),
                                                          start.getExecutedWithFalseValue(), start.getType()));
        }
        updateLineRangeCoverage(start.getLineNumber(), end.getLineNumber(), determineLineCoverage(start));
    }
}

ELineCoverage CtcReportHandler::determineLineCoverage(const ProbeInfo& probe) const {
    if (CtcReportHelper::isElse(probe.getType())) {
        return determineLinecoverageForElseConstruct(probe);
    }
    if (CtcReportHelper::isTernary(probe.getType())) {
        return CtcReportHelper::determineLineCoverageForLoopAndBranchConstruct(
            probe.getExecutedWithTrueValue(), probe.getExecutedWithFalseValue(), "ternary");
    }
    return probe.getExecutedWithTrueValue() == EExecutionInfo::NOT_EXECUTED ? ELineCoverage::NOT_COVERED
                                                                            : ELineCoverage::FULLY_COVERED;
}

ELineCoverage CtcReportHandler::determineLinecoverageForElseConstruct(const ProbeInfo& probe) const {
    auto branch = branchedProbeInfoWithNestingInformation_.find(probe.getNestingDepth());
    if (branch == branchedProbeInfoWithNestingInformation_.end()) {
        logger().info(
            "Missing branch probe for 'if' statement for {} in {}. This can happen due to skipped 'if' part. "
            "Coverage will be missing.",
            probe.toString(), orNull(currentSourceFileName_));
        return ELineCoverage::NOT_COVERED;
    }
    return branch->second.getExecutedWithFalseValue() == EExecutionInfo::EXECUTED ? ELineCoverage::FULLY_COVERED
                                                                                  : ELineCoverage::NOT_COVERED;
}

void CtcReportHandler::updateLineCoverage(int line, ELineCoverage coverage) {
    if (processedLines_.add(line)) {
        currentLineCoverage_->addLineCoverage(line, coverage);
    }
}

void CtcReportHandler::updateLineRangeCoverage(int firstLine, int lastLine, ELineCoverage coverage) {
    if (firstLine > lastLine) {
        return;
    }
    // Only the lines without a verdict yet are recorded, so an enclosing construct costs
    // the lines its inner ones left, however far it reaches.
    processedLines_.addRange(firstLine, lastLine, [&](int gapFirst, int gapLast) {
        if (static_cast<long long>(gapLast) - gapFirst < SINGLE_LINE_LIMIT) {
            for (long long line = gapFirst; line <= gapLast; ++line) {
                currentLineCoverage_->addLineCoverage(static_cast<int>(line), coverage);
            }
            return;
        }
        CompactLines gap;
        gap.addRange(gapFirst, gapLast);
        currentLineCoverage_->addLineCoverage(gap, coverage);
    });
}

void CtcReportHandler::assertEmptyProbeStack() const {
    if (probeStack_.empty()) {
        return;
    }
    std::vector<std::string> stackText;
    stackText.reserve(probeStack_.size());
    for (const ProbeInfo& probe : probeStack_) {
        stackText.push_back(probe.toString());
    }
    quorvane::foundation::errors::BraskAssert::isTrue(
        false, contextText() + "] branch construct stack [[" + StringUtils::concat(stackText, ", ") +
                   "]] must be empty. ");
}

std::string CtcReportHandler::contextText() const {
    return "For [Report File = " + coverageReportLocation_ + ", Source File Name = " +
           orNull(currentSourceFileName_) + ", Method Name = " + orNull(methodName_);
}

void CtcReportHandler::processProbeForProbeBasedCoverage(const ProbeAttributes& attributes, int line,
                                                         std::string_view type) {
    if (type == "function" || type == "lambda" || type == "return") {
        addProbe(line, probeStore_->statement(line, CtcReportHelper::getExecutionCounter(attributes.count1, 0)));
    } else if (type == "if" || type == "for" || type == "else_if" || type == "while" || type == "do" ||
               type == "expr_andor") {
        addProbe(line, probeStore_->decision(line, CtcReportHelper::getExecutionCounter(attributes.count1, 0),
                                             CtcReportHelper::getExecutionCounter(attributes.count2, 0)));
    } else if (type == "mcdc") {
        processMcDcProbe(attributes, line);
    } else if (type.starts_with(MULTI_CONDITION_PREFIX)) {
        processMultiConditionProbe(attributes, line, type);
    }
}

void CtcReportHandler::addProbe(int line, std::shared_ptr<CoverageProbeBase> probe) {
    if (currentProbeCoverage_ == nullptr) {
        currentProbeCoverage_ = &coverageInfoRetriever_.getOrCreateProbeCoverageInfo(*currentSourceFileName_);
    }
    currentProbeCoverage_->addProbe(probe);
    coverageProbesByLine_.insert_or_assign(line, std::move(probe));
}

DecisionProbe* CtcReportHandler::getDecisionProbe(int line) const {
    auto found = coverageProbesByLine_.find(line);
    auto* decision = found == coverageProbesByLine_.end() ? nullptr : dynamic_cast<DecisionProbe*>(found->second.get());
    if (decision == nullptr) {
        logger().error("Expected decision probe for line {} for {} > {} but was: {}", line,
                       orNull(currentSourceFileName_), orNull(methodName_),
                       found == coverageProbesByLine_.end() ? std::string("null") : found->second->toString());
    }
    return decision;
}

void CtcReportHandler::processMcDcProbe(const ProbeAttributes& attributes, int line) {
    DecisionProbe* decision = getDecisionProbe(line);
    if (decision == nullptr) {
        return;
    }
    std::int64_t alarmed = CtcReportHelper::getExecutionCounter(attributes.alarmed, 0);
    decision->addCondition(McDcCondition(alarmed == 0, optionalText(attributes.descr)));
}

void CtcReportHandler::processMultiConditionProbe(const ProbeAttributes& attributes, int line,
                                                  std::string_view type) {
    DecisionProbe* decision = getDecisionProbe(line);
    if (decision == nullptr) {
        return;
    }
    bool decisionValue = StringUtils::stripPrefix(type, MULTI_CONDITION_PREFIX) == "t";
    std::int64_t executionCount =
        CtcReportHelper::getExecutionCounter(decisionValue ? attributes.count1 : attributes.count2, 0);
    decision->addConfiguration(
        DecisionProbeConfiguration(decisionValue, executionCount, optionalText(attributes.descr)));
}

}  // namespace quorvane::formats::ctc
