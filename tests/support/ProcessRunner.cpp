/*
 * Runs a child process with its three standard streams connected to pipes and gathers what it
 * writes. The parent forks, drops the pipe ends that belong to the child, then loops over poll to
 * feed input and collect output until both output pipes reach their end or the time limit passes.
 * After that it waits for the child and turns the wait status into a plain number.
 */
#include "support/ProcessRunner.hpp"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvane::tests::support {

namespace {

/** A pipe whose ends close themselves. */
struct Pipe {
    // A value of -1 marks an end as closed; the loop in run relies on this to know which streams
    // are still open.
    int fds[2] = {-1, -1};

    Pipe() {
        // Close-on-exec keeps the original descriptors out of the new program. Otherwise the child
        // would hold the write end of its own standard input and never see that input end.
        if (pipe2(fds, O_CLOEXEC) != 0) {
            throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        }
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int readEnd() const { return fds[0]; }
    int writeEnd() const { return fds[1]; }
    void closeRead() { closeEnd(0); }
    void closeWrite() { closeEnd(1); }

private:
    void closeEnd(int index) {
        if (fds[index] >= 0) {
            close(fds[index]);
            fds[index] = -1;
        }
    }
};

// Never returns: a failed chdir or execv ends the child with 127, which run then reports as the
// status.
[[noreturn]] void execChild(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                            const ProcessOptions& options, Pipe& input, Pipe& out, Pipe& err) {
    // Only async-signal-safe calls between fork and exec.
    dup2(input.readEnd(), STDIN_FILENO);
    // The copies made by dup2 do not inherit close-on-exec, so the standard streams survive execv.
    dup2(out.writeEnd(), STDOUT_FILENO);
    // When merging, nothing holds the write end of the error pipe after execv, so the parent sees
    // its end at once and result.err stays empty.
    dup2(options.mergeErrorIntoOutput ? out.writeEnd() : err.writeEnd(), STDERR_FILENO);
    if (options.workingDirectory && chdir(options.workingDirectory->c_str()) != 0) {
        // _exit skips the exit handlers and stdio buffers copied from the parent, which would
        // otherwise run or be flushed twice.
        _exit(127);
    }
    std::vector<char*> argv;
    std::string program = executable.string();
    argv.push_back(program.data());
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // A relative executable path is resolved here, after chdir, and thus against the child's
    // working directory.
    execv(program.c_str(), argv.data());
    _exit(127);
}

// An exit with 3 gives 3; a death by SIGKILL, signal 9, gives 137.
int decodeStatus(int waitStatus) {
    if (WIFEXITED(waitStatus)) {
        return WEXITSTATUS(waitStatus);
    }
    if (WIFSIGNALED(waitStatus)) {
        return 128 + WTERMSIG(waitStatus);
    }
    return -1;
}

}  // namespace

ProcessResult ProcessRunner::run(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                                 const ProcessOptions& options) {
    Pipe input;
    Pipe out;
    Pipe err;
    pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (child == 0) {
        execChild(executable, arguments, options, input, out, err);
    }
    // The parent must give up its copies of the write ends, or the reads below would never reach
    // the end of the output.
    input.closeRead();
    out.closeWrite();
    err.closeWrite();

    ProcessResult result;
    std::size_t written = 0;
    if (options.input.empty()) {
        input.closeWrite();
    } else {
        // A blocking write of a large input could stall the parent while the child waits for its
        // own output to be drained.
        fcntl(input.writeEnd(), F_SETFL, O_NONBLOCK);
    }
    auto deadline = std::chrono::steady_clock::now() + options.timeLimit;
    std::array<char, 65536> buffer{};
    // Reads both streams and feeds the input at the same time, so that a child that fills
    // one pipe never blocks the other.
    while (out.readEnd() >= 0 || err.readEnd() >= 0) {
        std::array<pollfd, 3> polled{};
        nfds_t count = 0;
        for (int fd : {out.readEnd(), err.readEnd()}) {
            if (fd >= 0) {
                polled[count++] = pollfd{fd, POLLIN, 0};
            }
        }
        if (input.writeEnd() >= 0) {
            polled[count++] = pollfd{input.writeEnd(), POLLOUT, 0};
        }
        // The cast cuts off fractions, so less than one millisecond left already counts as
        // expired.
        auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (remaining.count() <= 0) {
            kill(child, SIGKILL);
            result.timedOut = true;
            break;
        }
        int ready = poll(polled.data(), count, static_cast<int>(remaining.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        for (nfds_t i = 0; i < count; ++i) {
            if (polled[i].revents == 0) {
                continue;
            }
            if (polled[i].fd == input.writeEnd()) {
                ssize_t n = write(input.writeEnd(), options.input.data() + written, options.input.size() - written);
                // A pipe may take only part of the input; written remembers the offset from which
                // the next round goes on.
                if (n > 0) {
                    written += static_cast<std::size_t>(n);
                }
                if (n < 0 || written == options.input.size()) {
                    input.closeWrite();
                }
                continue;
            }
            // Has to be settled before the read, because closing an end resets its descriptor to
            // -1.
            bool isOut = polled[i].fd == out.readEnd();
            ssize_t n = read(polled[i].fd, buffer.data(), buffer.size());
            if (n > 0) {
                (isOut ? result.out : result.err).append(buffer.data(), static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                isOut ? out.closeRead() : err.closeRead();
            }
        }
    }
    int waitStatus = 0;
    // Also reaps a child killed for exceeding the limit; an interrupted wait is simply repeated.
    while (waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    result.status = decodeStatus(waitStatus);
    return result;
}

ProcessResult ProcessRunner::runTool(const std::vector<std::string>& arguments, const ProcessOptions& options) {
    return run(QUORVANE_BUILD_EXECUTABLE, arguments, options);
}

}  // namespace quorvane::tests::support
