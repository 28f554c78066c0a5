#pragma once

#include <filesystem>
#include <string>

#include "foundation/errors/Exceptions.hpp"

namespace quorvane::cli::coverage {

/**
 * A report file that could not be read or parsed. Its message names the file; the failure
 * of the parser, whatever its kind (assertion failures included), is its cause, so among a
 * thousand reports the bad one can be found and its own description is kept whole.
 */
class ReportFileException
    : public quorvane::foundation::errors::ThrowableType<ReportFileException, quorvane::foundation::errors::Exception> {
public:
    using ThrowableType::ThrowableType;
    static constexpr std::string_view TYPE_NAME = "ReportFileException";

    /** The failure of the report file `path`, with that failure as cause. */
    static ReportFileException of(const std::filesystem::path& path, const quorvane::foundation::errors::Throwable& failure);

    /**
     * What a user is told of a failure, without throw sites: for a report file the message
     * naming it and the description of the parser's failure, otherwise the failure's text
     * form; each further cause follows on a line "Caused by: " of its own.
     */
    static std::string describe(const quorvane::foundation::errors::Throwable& failure);
};

}  // namespace quorvane::cli::coverage
