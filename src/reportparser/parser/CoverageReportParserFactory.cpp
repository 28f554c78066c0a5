/*
 * Turns a coverage format into a newly built parser through a lookup table of creator functions.
 * The table is built on the first request and shared by later ones, while parsers are created per
 * call and owned by the caller. A request goes from createParser to the table and on to the stored
 * creator, which allocates the concrete parser and returns it as its base class. Supporting
 * another format takes an enum constant and a row in the table; without the row, the request ends
 * in the assertion.
 */
#include "reportparser/parser/CoverageReportParserFactory.hpp"

#include <functional>
#include <map>
#include <string>

#include "lib/commons/assertion/BraskAssert.hpp"
#include "reportparser/clover/CloverReportParser.hpp"
#include "reportparser/cobertura/CoberturaReportParser.hpp"
#include "reportparser/ctc/CtcReportParser.hpp"
#include "reportparser/gcov/GcovReportParser.hpp"
#include "reportparser/jacoco/JaCoCoReportParser.hpp"
#include "reportparser/jlink/JLinkCsvCoverageReportParser.hpp"
#include "reportparser/lcov/LcovReportParser.hpp"
#include "reportparser/llvm/LlvmCoverageReportParser.hpp"
#include "reportparser/parser/DotCoverReportParser.hpp"
#include "reportparser/parser/GolangCoverageReportParser.hpp"
#include "reportparser/parser/IecCoverageReportParser.hpp"
#include "reportparser/parser/LauterbachTrace32CoverageReportParser.hpp"
#include "reportparser/parser/QuorvaneCompactCoverageReportParser.hpp"
#include "reportparser/parser/SimpleCoverageReportParser.hpp"
#include "reportparser/parser/VsCoverageReportParser.hpp"
#include "reportparser/parser/XcodeCoverageReportParser.hpp"

namespace quorvane::reportparser::parser {

namespace {

using Creator = std::function<std::unique_ptr<CoverageReportParserBase>()>;

// Parser has to be default-constructible and derived from CoverageReportParserBase. No parser is
// built here, only once the returned creator is called.
template <class Parser>
Creator creatorOf() {
    return [] { return std::make_unique<Parser>(); };
}

// The function-local static is built once, even if several threads make the first call together,
// and does not depend on the initialisation order of other globals. If a format were listed twice,
// just one of its rows would be kept, without an error.
const std::map<ECoverageFormat, Creator>& factories() {
    // One row per format that has a parser.
    static const std::map<ECoverageFormat, Creator> FACTORIES = {
        {ECoverageFormat::CLOVER, creatorOf<clover::CloverReportParser>()},
        {ECoverageFormat::COBERTURA, creatorOf<cobertura::CoberturaReportParser>()},
        {ECoverageFormat::DOT_COVER, creatorOf<DotCoverReportParser>()},
        {ECoverageFormat::JACOCO, creatorOf<jacoco::JaCoCoReportParser>()},
        {ECoverageFormat::CTC, creatorOf<ctc::CtcReportParser>()},
        {ECoverageFormat::GCOV, creatorOf<gcov::GcovReportParser>()},
        {ECoverageFormat::GOLANG_COVERAGE, creatorOf<GolangCoverageReportParser>()},
        {ECoverageFormat::IEC_COVERAGE, creatorOf<IecCoverageReportParser>()},
        {ECoverageFormat::LAUTERBACH_TRACE32, creatorOf<LauterbachTrace32CoverageReportParser>()},
        {ECoverageFormat::LCOV, creatorOf<lcov::LcovReportParser>()},
        {ECoverageFormat::LLVM, creatorOf<llvm::LlvmCoverageReportParser>()},
        {ECoverageFormat::QUORVANE_COMPACT_COVERAGE, creatorOf<QuorvaneCompactCoverageReportParser>()},
        {ECoverageFormat::SIMPLE, creatorOf<SimpleCoverageReportParser>()},
        {ECoverageFormat::VS_COVERAGE, creatorOf<VsCoverageReportParser>()},
        {ECoverageFormat::XCODE, creatorOf<XcodeCoverageReportParser>()},
        {ECoverageFormat::JLINK_CSV, creatorOf<jlink::JLinkCsvCoverageReportParser>()},
    };
    return FACTORIES;
}

}  // namespace

std::unique_ptr<CoverageReportParserBase> CoverageReportParserFactory::createParser(ECoverageFormat format) {
    const auto& table = factories();
    auto found = table.find(format);
    if (found == table.end()) {
        // The iterator is dereferenced right after this block, so the code relies on fail not
        // returning.
        halvenot::lib::commons::assertion::BraskAssert::fail(
            "Missing factory for report format " + std::string(halvenot::lib::commons::enums::enumName(format)));
    }
    // Runs the creator anew, so two requests for LCOV give two separate parsers.
    return found->second();
}

}  // namespace quorvane::reportparser::parser
