#pragma once

#include <string>
#include <string_view>

namespace quorvane::cli::shell {

/** Addresses of the tool's reference pages, named in help footers and option texts. */
class DocumentationPages {
public:
    DocumentationPages() = delete;

    static constexpr std::string_view ROOT = "https://docs.quorvane.com/reference/quorvane-build/";
    static constexpr std::string_view COVERAGE_COMPACT =
        "https://docs.quorvane.com/reference/quorvane-build/coverage-compact/";
    static constexpr std::string_view COVERAGE_TESTWISE =
        "https://docs.quorvane.com/reference/quorvane-build/coverage-testwise/";
    static constexpr std::string_view COVERAGE_RAW_TESTWISE =
        "https://docs.quorvane.com/reference/quorvane-build/coverage-raw-testwise/";
    static constexpr std::string_view BINARYSIZE_EXTRACT =
        "https://docs.quorvane.com/reference/quorvane-build/binarysize-extract/";

    /** The footer of a command's help: "Refer to <" + address + "> for further information." */
    static std::string footer(std::string_view address) {
        return "Refer to <" + std::string(address) + "> for further information.";
    }
};

}  // namespace quorvane::cli::shell
