#include "reportparser/parser/CoverageReportParserFactory.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "lib/commons/enums/EnumTraits.hpp"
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

namespace {

using namespace quorvane::reportparser;
using parser::CoverageReportParserFactory;
using parser::ECoverageFormat;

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
        {"QUORVANE_COMPACT_COVERAGE", typeid(parser::QuorvaneCompactCoverageReportParser)},
        {"CTC", typeid(ctc::CtcReportParser)},
        {"GCOV", typeid(gcov::GcovReportParser)},
        {"DOT_COVER", typeid(parser::DotCoverReportParser)},
        {"GOLANG_COVERAGE", typeid(parser::GolangCoverageReportParser)},
        {"IEC_COVERAGE", typeid(parser::IecCoverageReportParser)},
        {"JACOCO", typeid(jacoco::JaCoCoReportParser)},
        {"LAUTERBACH_TRACE32", typeid(parser::LauterbachTrace32CoverageReportParser)},
        {"LCOV", typeid(lcov::LcovReportParser)},
        {"LLVM", typeid(llvm::LlvmCoverageReportParser)},
        {"SIMPLE", typeid(parser::SimpleCoverageReportParser)},
        {"VS_COVERAGE", typeid(parser::VsCoverageReportParser)},
        {"XCODE", typeid(parser::XcodeCoverageReportParser)},
        {"JLINK_CSV", typeid(jlink::JLinkCsvCoverageReportParser)},
    };
    const auto formats = halvenot::lib::commons::enums::enumValues<ECoverageFormat>();
    ASSERT_EQ(formats.size(), std::size(table));
    for (std::size_t i = 0; i < formats.size(); ++i) {
        EXPECT_EQ(halvenot::lib::commons::enums::enumName(formats[i]), table[i].name);
        auto first = CoverageReportParserFactory::createParser(formats[i]);
        auto second = CoverageReportParserFactory::createParser(formats[i]);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(std::type_index(typeid(*first)), table[i].parser) << table[i].name;
        EXPECT_NE(first.get(), second.get()) << table[i].name;
    }
    // Folder names are matched exactly; only the command line ignores letter case.
    EXPECT_EQ(halvenot::lib::commons::enums::findEnumByName<ECoverageFormat>("jacoco"), std::nullopt);
    EXPECT_EQ(halvenot::lib::commons::enums::findEnumByName<ECoverageFormat>("JACOCO"), ECoverageFormat::JACOCO);
}

}  // namespace
