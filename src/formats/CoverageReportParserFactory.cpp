#include "formats/CoverageReportParserFactory.hpp"

#include <functional>
#include <map>
#include <string>

#include "formats/clover/CloverReportParser.hpp"
#include "formats/cobertura/CoberturaReportParser.hpp"
#include "formats/compact/QuorvaneCompactCoverageReportParser.hpp"
#include "formats/ctc/CtcReportParser.hpp"
#include "formats/dotcover/DotCoverReportParser.hpp"
#include "formats/gcov/GcovReportParser.hpp"
#include "formats/golang/GolangCoverageReportParser.hpp"
#include "formats/iec/IecCoverageReportParser.hpp"
#include "formats/jacoco/JaCoCoReportParser.hpp"
#include "formats/jlink/JLinkCsvCoverageReportParser.hpp"
#include "formats/lcov/LcovReportParser.hpp"
#include "formats/llvm/LlvmCoverageReportParser.hpp"
#include "formats/simple/SimpleCoverageReportParser.hpp"
#include "formats/trace32/LauterbachTrace32CoverageReportParser.hpp"
#include "formats/vs/VsCoverageReportParser.hpp"
#include "formats/xcode/XcodeCoverageReportParser.hpp"
#include "foundation/errors/BraskAssert.hpp"

namespace quorvane::formats {

namespace {

using Creator = std::function<std::unique_ptr<CoverageReportParserBase>()>;

template <class Parser>
Creator creatorOf() {
    return [] { return std::make_unique<Parser>(); };
}

const std::map<ECoverageFormat, Creator>& factories() {
    // One row per format that has a parser.
    static const std::map<ECoverageFormat, Creator> FACTORIES = {
        {ECoverageFormat::CLOVER, creatorOf<clover::CloverReportParser>()},
        {ECoverageFormat::COBERTURA, creatorOf<cobertura::CoberturaReportParser>()},
        {ECoverageFormat::DOT_COVER, creatorOf<dotcover::DotCoverReportParser>()},
        {ECoverageFormat::JACOCO, creatorOf<jacoco::JaCoCoReportParser>()},
        {ECoverageFormat::CTC, creatorOf<ctc::CtcReportParser>()},
        {ECoverageFormat::GCOV, creatorOf<gcov::GcovReportParser>()},
        {ECoverageFormat::GOLANG_COVERAGE, creatorOf<golang::GolangCoverageReportParser>()},
        {ECoverageFormat::IEC_COVERAGE, creatorOf<iec::IecCoverageReportParser>()},
        {ECoverageFormat::LAUTERBACH_TRACE32, creatorOf<trace32::LauterbachTrace32CoverageReportParser>()},
        {ECoverageFormat::LCOV, creatorOf<lcov::LcovReportParser>()},
        {ECoverageFormat::LLVM, creatorOf<llvm::LlvmCoverageReportParser>()},
        {ECoverageFormat::QUORVANE_COMPACT_COVERAGE, creatorOf<compact::QuorvaneCompactCoverageReportParser>()},
        {ECoverageFormat::SIMPLE, creatorOf<simple::SimpleCoverageReportParser>()},
        {ECoverageFormat::VS_COVERAGE, creatorOf<vs::VsCoverageReportParser>()},
        {ECoverageFormat::XCODE, creatorOf<xcode::XcodeCoverageReportParser>()},
        {ECoverageFormat::JLINK_CSV, creatorOf<jlink::JLinkCsvCoverageReportParser>()},
    };
    return FACTORIES;
}

}  // namespace

std::unique_ptr<CoverageReportParserBase> CoverageReportParserFactory::createParser(ECoverageFormat format) {
    const auto& table = factories();
    auto found = table.find(format);
    if (found == table.end()) {
        quorvane::foundation::errors::BraskAssert::fail(
            "Missing factory for report format " + std::string(quorvane::foundation::reflect::enumName(format)));
    }
    return found->second();
}

}  // namespace quorvane::formats
