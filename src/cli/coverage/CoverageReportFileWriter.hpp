#pragma once

#include <filesystem>

#include "foundation/io/AtomicFileWriter.hpp"
#include "foundation/io/FileSystemUtils.hpp"
#include "json/JsonMapper.hpp"
#include "json/JsonOptions.hpp"

namespace quorvane::cli::coverage {

/**
 * Writes the coverage reports of the commands (the compact and the testwise report) as
 * compact UTF-8 JSON: the described members in order, absent ones left out, every line
 * set a range string. Missing parent directories are created. The file appears only when
 * complete and never replaces one that appeared meanwhile; the command itself refuses an
 * existing output before it starts.
 */
class CoverageReportFileWriter {
public:
    CoverageReportFileWriter() = delete;

    template <class Report>
    static void writeReportToFile(const std::filesystem::path& file, const Report& report) {
        quorvane::foundation::io::FileSystemUtils::ensureParentDirectoryExists(file);
        quorvane::foundation::io::AtomicFileWriter output(file);
        mapper().writeValue(output, report);
        output.commit();
    }

private:
    static const quorvane::json::JsonMapper& mapper() {
        static constexpr quorvane::json::JsonMapper MAPPER(
            quorvane::json::JsonOptions::reportWriter());
        return MAPPER;
    }
};

}  // namespace quorvane::cli::coverage
