#pragma once

#include "cli/coverage/ReportOptionsMixin.hpp"
#include "cli/coverage/TestwiseOptionMixin.hpp"
#include "cli/shell/ICommand.hpp"

namespace quorvane::cli::coverage {

/**
 * `coverage testwise`: converts the reports of every test below the input directories
 * into one testwise coverage report. Nothing is written unless every test was converted.
 */
class TestwiseCommand : public quorvane::cli::shell::ICommand {
public:
    void declareOptions(quorvane::cli::shell::CommandOptions& options) override;
    int call() override;

    ReportOptionsMixin reportOptions;
    TestwiseOptionMixin testwiseOptions;
    bool includeCoverableLines = false;
};

}  // namespace quorvane::cli::coverage
