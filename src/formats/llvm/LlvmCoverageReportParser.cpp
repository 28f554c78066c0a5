#include "formats/llvm/LlvmCoverageReportParser.hpp"

#include <memory>
#include <vector>

#include "formats/ReportParserException.hpp"
#include "formats/compact/ReportFileJsonSource.hpp"
#include "formats/llvm/LlvmEntryScanner.hpp"
#include "foundation/io/FileInputStream.hpp"
#include "foundation/io/FileSystemUtils.hpp"
#include "foundation/text/StringUtils.hpp"
#include "json/JsonSerializationException.hpp"
#include "json/JsonUtils.hpp"
#include "json/NullableFieldValidator.hpp"

namespace quorvane::formats::llvm {

using quorvane::json::JsonSerializationException;
using quorvane::json::JsonUtils;
using quorvane::json::NullableFieldValidator;
using quorvane::model::CoverageInfoRetriever;
using quorvane::foundation::reflect::enumValues;
using quorvane::foundation::text::StringUtils;

namespace {

constexpr std::string_view EXPORT_TYPE = "llvm.coverage.json.export";
constexpr const char* UNREADABLE = "Unable to parse LLVM Coverage JSON report";

}  // namespace

std::string_view LlvmCoverageReportParser::getVersionString(ELlvmCoverageReportVersion version) {
    switch (version) {
        case ELlvmCoverageReportVersion::VERSION_2_0_0:
            return "2.0.0";
        case ELlvmCoverageReportVersion::VERSION_2_0_1:
            break;
    }
    return "2.0.1";
}

void LlvmCoverageReportParser::parseCoverageReport(std::string_view reportContent, CoverageInfoRetriever& retriever) {
    parse(reportContent, [&] { return JsonUtils::deserializeFromJson<LlvmCoverageJsonVersionAndType>(reportContent); },
          retriever);
}

void LlvmCoverageReportParser::parseCoverageReportPieces(const quorvane::formats::common::ReportFilePieces& report,
                                                         CoverageInfoRetriever& retriever) {
    {
        quorvane::foundation::io::FileInputStream stream(report.file());
        auto reader = quorvane::foundation::io::FileSystemUtils::streamReader(
            stream, quorvane::foundation::io::ETextEncoding::UTF_8);
        if (tryReadInParallel([&reader](std::string& text) { return reader.read(text); }, retriever)) {
            return;
        }
    }
    quorvane::formats::compact::ReportFileJsonSource source(report.file());
    parse(
        source,
        [&] {
            quorvane::formats::compact::ReportFileJsonSource again(report.file());
            return JsonUtils::deserializeFromJson<LlvmCoverageJsonVersionAndType>(again);
        },
        retriever);
}

bool LlvmCoverageReportParser::tryReadInParallel(const EntryBatches::TextSource& source,
                                                 CoverageInfoRetriever& retriever, std::size_t workers,
                                                 std::size_t batchBytes) {
    using Entries = std::vector<std::optional<LlvmFileCoverage>>;
    using Coverage = std::unique_ptr<CoverageInfoRetriever>;
    auto readBatch = [](EntryBatches::Batch&& batch) -> std::optional<Coverage> {
        auto coverage = std::make_unique<CoverageInfoRetriever>(true);
        if (batch.kind == LlvmEntryScanner::UNUSED_VALUE) {
            // Only checked, as the whole read checks a member it does not use.
            JsonUtils::deserializeFromJson<LlvmCoverageJsonVersionAndType>("{\"unused\":" + batch.text + "}");
            return coverage;
        }
        std::optional<Entries> entries = JsonUtils::deserializeFromJson<Entries>(batch.text);
        std::string().swap(batch.text);
        if (!entries) {
            return std::nullopt;
        }
        for (const auto& entry : *entries) {
            if (!entry) {
                return std::nullopt;
            }
            NullableFieldValidator::ensureAllFieldsNonNull(*entry);
            parseFileCoverage(*entry, *coverage);
        }
        return coverage;
    };
    // Nothing reaches the registry before type and version, often written last, are known.
    CoverageInfoRetriever read(true);
    LlvmEntryScanner scanner;
    if (!EntryBatches::readInOrder(source, scanner, workers, batchBytes, readBatch,
                                   [&read](Coverage&& coverage) { read.addLater(std::move(*coverage)); })) {
        return false;
    }
    LlvmCoverageJsonVersionAndType versionAndType{scanner.version(), scanner.type()};
    checkTypeAndVersion(versionAndType);
    retriever.addLater(std::move(read));
    return true;
}

template <class Input, class ReadVersionAndType>
void LlvmCoverageReportParser::parse(Input& input, ReadVersionAndType&& readVersionAndType,
                                     CoverageInfoRetriever& retriever) {
    std::optional<LlvmCoverageJson> report;
    LlvmCoverageJsonVersionAndType versionAndType;
    try {
        report = JsonUtils::deserializeFromJson<LlvmCoverageJson>(input);
        if (!report) {
            throw JsonSerializationException("The report is the JSON literal null, not an object");
        }
        versionAndType = {report->version, report->type};
        NullableFieldValidator::ensureAllFieldsNonNull(versionAndType);
    } catch (const JsonSerializationException& failure) {
        // What the document is comes first: one of another type or version is named as
        // such, even when the rest of it does not fit an export. Only a failed read pays
        // for reading the two members again.
        std::optional<LlvmCoverageJsonVersionAndType> header;
        try {
            header = readVersionAndType();
            if (header) {
                NullableFieldValidator::ensureAllFieldsNonNull(*header);
            }
        } catch (const JsonSerializationException&) {
            header.reset();
        }
        if (header) {
            checkTypeAndVersion(*header);
        }
        throw ReportParserException(UNREADABLE, failure);
    }
    checkTypeAndVersion(versionAndType);
    try {
        // Without the text as query: an export may be gigabytes long.
        NullableFieldValidator::ensureAllFieldsNonNull(*report);
    } catch (const JsonSerializationException& failure) {
        throw ReportParserException(UNREADABLE, failure);
    }
    parseVersion2Report(*report, retriever);
}

LlvmCoverageReportParser::ELlvmCoverageReportVersion LlvmCoverageReportParser::checkTypeAndVersion(
    const LlvmCoverageJsonVersionAndType& versionAndType) {
    if (*versionAndType.type != EXPORT_TYPE) {
        throw ReportParserException("Unsupported LLVM Coverage Report Type: " + *versionAndType.type +
                                    ". Expected '" + std::string(EXPORT_TYPE) + "'.");
    }
    std::vector<std::string_view> supported;
    for (ELlvmCoverageReportVersion version : enumValues<ELlvmCoverageReportVersion>()) {
        if (getVersionString(version) == *versionAndType.version) {
            return version;
        }
        supported.push_back(getVersionString(version));
    }
    throw ReportParserException("Unsupported LLVM Coverage Report Version: " + *versionAndType.version +
                                ". Supported: " + StringUtils::concat(supported, ", "));
}

void LlvmCoverageReportParser::parseVersion2Report(const LlvmCoverageJson& report, CoverageInfoRetriever& retriever) {
    for (const auto& data : *report.data) {
        parseCoverageData(*data, retriever);
    }
}

void LlvmCoverageReportParser::parseCoverageData(const LlvmCoverageData& data, CoverageInfoRetriever& retriever) {
    for (const auto& file : *data.coveragePerFile) {
        parseFileCoverage(*file, retriever);
    }
}

void LlvmCoverageReportParser::parseFileCoverage(const LlvmFileCoverage& file, CoverageInfoRetriever& retriever) {
    auto& info = retriever.getOrCreateLineCoverageInfo(*file.filename);
    const auto branchLines = file.branches.addTo(info, file.segments.getCoveredLines());
    file.segments.addTo(info, branchLines);
}

}  // namespace quorvane::formats::llvm
