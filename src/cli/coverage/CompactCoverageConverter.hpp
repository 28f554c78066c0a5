#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/compact/QuorvaneCompactCoverageReport.hpp"
#include "json/JsonCodec.hpp"
#include "model/CoverageInfoRetriever.hpp"

namespace quorvane::cli::coverage {

/**
 * Turns collected coverage into the compact report: every path with line coverage or
 * probes, in ascending UTF-16 order of the path. Without uncovered lines asked for, a
 * path is kept only when it has a covered line or a probe, and uncovered lines are
 * never written.
 *
 * The conversion takes the line sets over instead of copying them: the registry is used
 * up (its paths stay, their line sets are empty afterwards), so that the coverage of a
 * large run is held once.
 */
class CompactCoverageConverter {
public:
    using CoverageInfoRetriever = quorvane::model::CoverageInfoRetriever;
    using QuorvaneCompactCoverageReport = quorvane::formats::compact::QuorvaneCompactCoverageReport;
    using CompactCoverageFileInfo = QuorvaneCompactCoverageReport::CompactCoverageFileInfo;

    /**
     * One path of the report: its text, where the registry holds it, and the scratch of
     * the sort. Small, because there is one for every path while the registry is full;
     * the text is at hand because the sort reads it in every round.
     */
    struct PathCoverage {
        static constexpr std::uint32_t LONG_PATH = UINT32_MAX;
        static constexpr std::uint32_t PROBES_ONLY = std::uint32_t{1} << 31;

        std::uint64_t sortKey;
        const char* text;     // the registry's key
        std::uint32_t size;   // of the text, or LONG_PATH from 4 GiB on (the registry's key has it)
        std::uint32_t entry;  // position in the line table, or PROBES_ONLY plus the position in the probe table
    };

    /**
     * The compact report as it is written: the same document as convertToCompactReport()
     * gives, but each entry is made from the registry only when it is written, and its line
     * sets return to the registry right after, so that the report is never held whole
     * beside the registry. The registry must stay unchanged while the report is written.
     */
    class ReportStream {
    public:
        /** The entries in report order, made as they are written. */
        class Entries {
        public:
            using value_type = CompactCoverageFileInfo;

            std::size_t size() const { return paths_.size(); }

            /**
             * Writes the entries as one JSON array, each as the codec writes an entry
             * under these options. They are made and formatted in batches on a few worker
             * threads (on the calling thread where no thread can be had) and written in
             * order; every worker has finished when this returns or throws.
             */
            void write(quorvane::json::JsonWriter& writer,
                       const quorvane::json::JsonOptions& options,
                       quorvane::foundation::reflect::EValueForm form) const;

        private:
            friend class CompactCoverageConverter;
            CoverageInfoRetriever* retriever_ = nullptr;
            std::vector<PathCoverage> paths_;
            bool includeUncoveredLines_ = false;
        };

        /** Written as the report it stands for, under its names. */
        static constexpr auto describeRecord() {
            using namespace quorvane::foundation::reflect;
            return record<ReportStream>("QuorvaneCompactCoverageReport", "quorvane.reportparser.model")
                .withFields(field<&ReportStream::version_>("version").nullable(),
                            field<&ReportStream::fileCoverageInfos_>("fileCoverageInfos").json("coverage"));
        }

    private:
        friend class CompactCoverageConverter;
        std::optional<int> version_ = 1;
        Entries fileCoverageInfos_;
    };

    CompactCoverageConverter() = delete;

    static QuorvaneCompactCoverageReport convertToCompactReport(CoverageInfoRetriever&& retriever,
                                                                bool includeUncoveredLines);

    /**
     * The report of the registry, to be written once; the registry must outlive it. Only
     * the order of the paths is made up front.
     */
    static ReportStream streamCompactReport(CoverageInfoRetriever& retriever, bool includeUncoveredLines);

    /** The entry of one path, its line sets taken from the registry. */
    static CompactCoverageFileInfo createFileInfo(const std::string& path, CoverageInfoRetriever& retriever,
                                                  bool includeUncoveredLines);

    /** A covered (fully or partially) line or at least one probe. */
    static bool hasCoverageInformation(const CoverageInfoRetriever& retriever, const std::string& path);
};

}  // namespace quorvane::cli::coverage

namespace quorvane::json {

/** The streamed entries write themselves: made and formatted in parallel, written in order. */
template <>
struct JsonValueCodec<quorvane::cli::coverage::CompactCoverageConverter::ReportStream::Entries> {
    using Entries = quorvane::cli::coverage::CompactCoverageConverter::ReportStream::Entries;

    static void write(JsonWriter& writer, const Entries& entries, const JsonOptions& options, EValueForm form) {
        entries.write(writer, options, form);
    }
};

}  // namespace quorvane::json
