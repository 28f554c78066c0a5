#pragma once

namespace quorvane::cli::shell {

/**
 * Ends the run at once with a status, from anywhere inside a command.
 *
 * `exit` throws an ExitRequest that the process entry turns into the exit status. Unwinding
 * runs every destructor on the way, so unfinished output files (temporary files of an
 * uncommitted writer) are removed and nothing after the call runs. ExitRequest derives from
 * no exception type: handlers for Exception or std::exception never take it. Code that
 * catches everything (`catch (...)`) must rethrow, and `exit` must not be called from a
 * destructor or a noexcept function.
 */
class ExitHelper {
public:
    ExitHelper() = delete;

    /** The request to end the process with `status`. */
    class ExitRequest {
    public:
        explicit ExitRequest(int status) : status_(status) {}
        int getStatus() const { return status_; }

    private:
        int status_;
    };

    [[noreturn]] static void exit(int status);
};

}  // namespace quorvane::cli::shell
