#include "cli/coverage/ReportFileParsing.hpp"

#include <exception>
#include <new>

#include "cli/coverage/ReportFileException.hpp"
#include "cli/logging/UserLogUtils.hpp"
#include "foundation/io/FileSystemUtils.hpp"
#include "foundation/reflect/EnumTraits.hpp"

namespace quorvane::cli::coverage {

bool ReportFileParsing::parseReportFile(quorvane::formats::CoverageReportParserBase& parser,
                                        const std::filesystem::path& path,
                                        quorvane::model::CoverageInfoRetriever& retriever) {
    const std::size_t requestsBefore = retriever.getRequestCount();
    try {
        parser.parseCoverageReportFile(path, retriever);
    } catch (const quorvane::foundation::errors::Throwable& failure) {
        // Assertion failures of the parsers are failures of this report as well.
        throw ReportFileException::of(path, failure);
    } catch (const std::bad_alloc&) {
        throw;  // said plainly where the run ends
    } catch (const std::exception& failure) {
        // A library's own error: still this report's failure.
        throw ReportFileException::of(path, quorvane::foundation::errors::RuntimeException(failure.what()));
    }
    return retriever.getRequestCount() != requestsBefore;
}

std::string ReportFileParsing::readReportFile(const std::filesystem::path& path) {
    try {
        return quorvane::foundation::io::FileSystemUtils::readFile(path);
    } catch (const quorvane::foundation::errors::Throwable& failure) {
        throw ReportFileException::of(path, failure);
    }
}

void ReportFileParsing::notifyFailure(const ReportFileException& failure) {
    quorvane::cli::logging::UserLogUtils::notifyErrorWithStackTrace(
        ReportFileException::describe(failure), failure.getCause() != nullptr ? *failure.getCause() : failure);
}

std::string ReportFileParsing::noCoverageWarning(const std::filesystem::path& path,
                                                 quorvane::formats::ECoverageFormat format) {
    return "No coverage found in " + path.string() + ": it may not be a " +
           std::string(quorvane::foundation::reflect::enumName(format)) + " report.";
}

}  // namespace quorvane::cli::coverage
