#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/logging/QuorvaneBuildLoggerContextFactory.hpp"
#include "cli/shell/ExitHelper.hpp"
#include "cli/shell/RootCommand.hpp"
#include "foundation/errors/Throwable.hpp"
#include "foundation/text/UnicodeUtils.hpp"

namespace {

/** Reports an error that no command handled (assertion failures among them); status 1. */
int reportUncaught(const std::string& description) {
    std::cout.flush();
    std::cerr << "Uncaught error: " << description << '\n';
    std::cerr.flush();
    return 1;
}

}  // namespace

/**
 * The process entry: nothing escapes it. The run ends through ExitHelper's exit request,
 * which unwinds the stack first, so destructors run and unfinished output files vanish.
 */
int main(int argc, char** argv) {
    try {
        quorvane::cli::logging::QuorvaneBuildLoggerContextFactory::install();
        std::vector<std::string> arguments;
        for (int i = 1; i < argc; ++i) {
            // Every text inside the program is valid UTF-8, the arguments included.
            arguments.push_back(quorvane::foundation::text::UnicodeUtils::sanitizeUtf8(argv[i]));
        }
        quorvane::cli::shell::RootCommand::main(arguments);
    } catch (const quorvane::cli::shell::ExitHelper::ExitRequest& request) {
        std::cout.flush();
        std::cerr.flush();
        return request.getStatus();
    } catch (const std::bad_alloc&) {
        // Said plainly: the library's own text ("std::bad_alloc") tells a user nothing.
        return reportUncaught("Out of memory: the input needs more memory than is available to the process.");
    } catch (const quorvane::foundation::errors::Throwable& error) {
        return reportUncaught(error.stackTrace());
    } catch (const std::exception& error) {
        return reportUncaught(error.what());
    } catch (...) {
        return reportUncaught("an error of unknown type");
    }
    return 1;
}
