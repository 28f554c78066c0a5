#pragma once

#include "build/cli/commandline/ICommand.hpp"
#include "build/cli/coverage/commands/ReportOptionsMixin.hpp"
#include "build/cli/coverage/commands/TestwiseOptionMixin.hpp"

namespace quorvane::build::cli::coverage::commands {

/**
 * `coverage testwise`: converts the reports of every test below the input directories
 * into one testwise coverage report. Nothing is written unless every test was converted.
 */
class TestwiseCommand : public commandline::ICommand {
public:
    void declareOptions(commandline::CommandOptions& options) override;
    int call() override;

    ReportOptionsMixin reportOptions;
    TestwiseOptionMixin testwiseOptions;
    bool includeCoverableLines = false;
};

}  // namespace quorvane::build::cli::coverage::commands
