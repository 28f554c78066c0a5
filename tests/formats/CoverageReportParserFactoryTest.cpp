#include "formats/CoverageReportParserFactory.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <typeindex>
#include <typeinfo>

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
#include "foundation/reflect/EnumTraits.hpp"

namespace {

using namespace quorvane::formats;

// The names are the formats' external names (command line, folder names, listings), in
// declaration order, and each format gets its own parser, a new one on every call.
TEST(CoverageReportParserFactoryTest, EveryFormatHasItsNameAndItsOwnParser) {
    struct Row {
        std::string_view name;
        std::type_index parser;
    };
    const Row table[] = {
        {"CLOVER", typeid(clover::CloverReportParser)},
        {"COBERTURA", typeid(cobertura::CoberturaReportParser)},
        {"QUORVANE_COMPACT_COVERAGE", typeid(compact::QuorvaneCompactCoverageReportParser)},
        {"CTC", typeid(ctc::CtcReportParser)},
        {"GCOV", typeid(gcov::GcovReportParser)},
        {"DOT_COVER", typeid(dotcover::DotCoverReportParser)},
        {"GOLANG_COVERAGE", typeid(golang::GolangCoverageReportParser)},
        {"IEC_COVERAGE", typeid(iec::IecCoverageReportParser)},
        {"JACOCO", typeid(jacoco::JaCoCoReportParser)},
        {"LAUTERBACH_TRACE32", typeid(trace32::LauterbachTrace32CoverageReportParser)},
        {"LCOV", typeid(lcov::LcovReportParser)},
        {"LLVM", typeid(llvm::LlvmCoverageReportParser)},
        {"SIMPLE", typeid(simple::SimpleCoverageReportParser)},
        {"VS_COVERAGE", typeid(vs::VsCoverageReportParser)},
        {"XCODE", typeid(xcode::XcodeCoverageReportParser)},
        {"JLINK_CSV", typeid(jlink::JLinkCsvCoverageReportParser)},
    };
    const auto formats = quorvane::foundation::reflect::enumValues<ECoverageFormat>();
    ASSERT_EQ(formats.size(), std::size(table));
    for (std::size_t i = 0; i < formats.size(); ++i) {
        EXPECT_EQ(quorvane::foundation::reflect::enumName(formats[i]), table[i].name);
        auto first = CoverageReportParserFactory::createParser(formats[i]);
        auto second = CoverageReportParserFactory::createParser(formats[i]);
        ASSERT_NE(first, nullptr);
        const auto& parser = *first;
        EXPECT_EQ(std::type_index(typeid(parser)), table[i].parser) << table[i].name;
        EXPECT_NE(first.get(), second.get()) << table[i].name;
    }
    // Folder names are matched exactly; only the command line ignores letter case.
    EXPECT_EQ(quorvane::foundation::reflect::findEnumByName<ECoverageFormat>("jacoco"), std::nullopt);
    EXPECT_EQ(quorvane::foundation::reflect::findEnumByName<ECoverageFormat>("JACOCO"), ECoverageFormat::JACOCO);
}

}  // namespace
