#pragma once

#include <filesystem>

#include "engine/commons/util/JsonMapper.hpp"
#include "engine/commons/util/JsonOptions.hpp"
#include "lib/commons/filesystem/AtomicFileWriter.hpp"
#include "lib/commons/filesystem/FileSystemUtils.hpp"

namespace quorvane::build::cli::coverage::parser {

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
        halvenot::lib::commons::filesystem::FileSystemUtils::ensureParentDirectoryExists(file);
        halvenot::lib::commons::filesystem::AtomicFileWriter output(file);
        mapper().writeValue(output, report);
        output.commit();
    }

private:
    static const halvenot::engine::commons::util::JsonMapper& mapper() {
        static constexpr halvenot::engine::commons::util::JsonMapper MAPPER(
            halvenot::engine::commons::util::JsonOptions::reportWriter());
        return MAPPER;
    }
};

}  // namespace quorvane::build::cli::coverage::parser
