#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/CoverageReportParserBase.hpp"
#include "formats/compact/EntryBatches.hpp"
#include "formats/llvm/LlvmBranchCoverage.hpp"
#include "formats/llvm/LlvmSegmentCoverage.hpp"
#include "foundation/reflect/EnumTraits.hpp"
#include "foundation/reflect/RecordDescription.hpp"

namespace quorvane::formats::llvm {

/**
 * Reads the JSON export of LLVM source-based coverage ("llvm.coverage.json.export",
 * versions 2.0.0 and 2.0.1) into line coverage per source file: the lines a branch record
 * spans follow the branch, every other line the region segments. No probes.
 *
 * The document is read in one streaming pass, a large file piece by piece with its file
 * entries read on several threads, and the segments and branches of each file entry are
 * folded into line sets as they are read, so neither the text nor its records are ever
 * held whole. Type and version, often written last, and
 * every required value are checked before anything is added to the registry. Holds no
 * state between reports.
 */
class LlvmCoverageReportParser : public CoverageReportParserBase {
public:
    /** The export versions read, all alike. */
    enum class ELlvmCoverageReportVersion { VERSION_2_0_0, VERSION_2_0_1 };

    static std::string_view getVersionString(ELlvmCoverageReportVersion version);

    /** The two members that say what the document is. */
    struct LlvmCoverageJsonVersionAndType {
        std::optional<std::string> version;
        std::optional<std::string> type;

        static constexpr auto describeRecord() {
            using namespace quorvane::foundation::reflect;
            return record<LlvmCoverageJsonVersionAndType>("LlvmCoverageJsonVersionAndType",
                                                          "quorvane.reportparser.llvm.LlvmCoverageReportParser")
                .withFields(field<&LlvmCoverageJsonVersionAndType::version>("version"),
                            field<&LlvmCoverageJsonVersionAndType::type>("type"));
        }
    };

    /** One file entry: its path and what its branches and segments say. */
    struct LlvmFileCoverage {
        std::optional<std::string> filename;
        LlvmSegmentCoverage segments;
        LlvmBranchCoverage branches;

        static constexpr auto describeRecord() {
            using namespace quorvane::foundation::reflect;
            return record<LlvmFileCoverage>("LlvmFileCoverage", "quorvane.reportparser.llvm.LlvmCoverageReportParser")
                .withFields(field<&LlvmFileCoverage::filename>("filename"),
                            field<&LlvmFileCoverage::segments>("segments"),
                            field<&LlvmFileCoverage::branches>("branches"));
        }
    };

    /** One export unit. */
    struct LlvmCoverageData {
        std::optional<std::vector<std::optional<LlvmFileCoverage>>> coveragePerFile;

        static constexpr auto describeRecord() {
            using namespace quorvane::foundation::reflect;
            return record<LlvmCoverageData>("LlvmCoverageData", "quorvane.reportparser.llvm.LlvmCoverageReportParser")
                .withFields(field<&LlvmCoverageData::coveragePerFile>("coveragePerFile").json("files"));
        }
    };

    /** The whole document. */
    struct LlvmCoverageJson {
        std::optional<std::vector<std::optional<LlvmCoverageData>>> data;
        std::optional<std::string> type;
        std::optional<std::string> version;

        static constexpr auto describeRecord() {
            using namespace quorvane::foundation::reflect;
            return record<LlvmCoverageJson>("LlvmCoverageJson", "quorvane.reportparser.llvm.LlvmCoverageReportParser")
                .withFields(field<&LlvmCoverageJson::data>("data"), field<&LlvmCoverageJson::type>("type"),
                            field<&LlvmCoverageJson::version>("version"));
        }
    };

    void parseCoverageReport(std::string_view reportContent,
                             quorvane::model::CoverageInfoRetriever& retriever) override;
    using EntryBatches = quorvane::formats::compact::EntryBatches;

    /**
     * Reads a large document on several threads (EntryBatches, LlvmEntryScanner), as a
     * report file is read; false, with the registry untouched, when it has to be read the
     * usual way: it is not of the followed shape, or anything in it fails. A document of
     * another type or version is refused as the usual read refuses it.
     */
    static bool tryReadInParallel(const EntryBatches::TextSource& source,
                                  quorvane::model::CoverageInfoRetriever& retriever,
                                  std::size_t workers = EntryBatches::workers(),
                                  std::size_t batchBytes = EntryBatches::BATCH_BYTES);

    /** A large export is read on several threads where it can be, else as the JSON reader pulls it. */
    void parseCoverageReportPieces(const quorvane::formats::common::ReportFilePieces& report,
                                   quorvane::model::CoverageInfoRetriever& retriever) override;

private:
    /** Reads the document from `input`; `readVersionAndType` reads its type and version alone, from the start. */
    template <class Input, class ReadVersionAndType>
    static void parse(Input& input, ReadVersionAndType&& readVersionAndType,
                      quorvane::model::CoverageInfoRetriever& retriever);
    static ELlvmCoverageReportVersion checkTypeAndVersion(const LlvmCoverageJsonVersionAndType& versionAndType);
    static void parseVersion2Report(const LlvmCoverageJson& report,
                                    quorvane::model::CoverageInfoRetriever& retriever);
    static void parseCoverageData(const LlvmCoverageData& data,
                                  quorvane::model::CoverageInfoRetriever& retriever);
    static void parseFileCoverage(const LlvmFileCoverage& file,
                                  quorvane::model::CoverageInfoRetriever& retriever);
};

}  // namespace quorvane::formats::llvm

template <>
struct quorvane::foundation::reflect::EnumTraits<
    quorvane::formats::llvm::LlvmCoverageReportParser::ELlvmCoverageReportVersion> {
    static constexpr std::string_view typeName = "ELlvmCoverageReportVersion";
    static constexpr std::array<std::string_view, 2> names = {"VERSION_2_0_0", "VERSION_2_0_1"};
};
