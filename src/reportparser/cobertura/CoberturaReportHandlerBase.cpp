/*
 * Answers the XML parser's request for the DTD of a Cobertura report from a bundled resource, so
 * that parsing does not depend on the outside. The system identifier is matched against one
 * address pattern, whose version part only decides whether a warning is logged. Identifiers that
 * do not match go to the base class.
 */
#include "reportparser/cobertura/CoberturaReportHandlerBase.hpp"

#include <array>
#include <string_view>

#include "lib/commons/logging/LoggerFactory.hpp"
#include "lib/commons/resources/Resource.hpp"
#include "lib/commons/string/StringUtils.hpp"
#include "reportparser/utils/DecimalNumberParser.hpp"

namespace quorvane::reportparser::cobertura {

using halvenot::lib::commons::xml::InputSource;

namespace {

constexpr int FIRST_SUPPORTED_DTD_VERSION = 3;
constexpr std::string_view DTD_RESOURCE = "cobertura-report.dtd";

}  // namespace

spdlog::logger& CoberturaReportHandlerBase::logger() {
    // Created on the first call and kept for the life of the process; C++ makes this
    // initialisation thread-safe.
    static const std::shared_ptr<spdlog::logger> LOGGER = halvenot::lib::commons::logging::LoggerFactory::getLogger(
        "quorvane.reportparser.cobertura.CoberturaReportHandlerBase");
    return *LOGGER;
}

const utils::LinePattern& CoberturaReportHandlerBase::coberturaDtdIdPattern() {
    static const utils::LinePattern COBERTURA_DTD_ID_PATTERN(
        "http://cobertura\\.sourceforge\\.net/xml/coverage-([0-9]+)\\.dtd");
    return COBERTURA_DTD_ID_PATTERN;
}

std::optional<InputSource> CoberturaReportHandlerBase::resolveEntity(const std::optional<std::string>& publicId,
                                                                     const std::optional<std::string>& systemId) {
    std::array<std::string_view, 1> version;
    // A missing identifier is tested first, since the match dereferences it. The match covers the
    // whole text, so an address with anything before or after the pattern goes to the base class.
    if (!systemId || !coberturaDtdIdPattern().fullMatch(*systemId, version)) {
        return OfflineSaxHandlerBase::resolveEntity(publicId, systemId);
    }
    // Compared as numbers, not as text: "04" becomes 4 and passes quietly, while "02" becomes 2
    // and is warned about. The old version is still answered with the same DTD as the others.
    if (utils::DecimalNumberParser::parseInt32(version[0]) < FIRST_SUPPORTED_DTD_VERSION) {
        logger().warn(
            "Upload with old Cobertura DTD (version {}). Quorvane supports Cobertura since version 03. Still trying "
            "to parse the report.",
            version[0]);
    }
    auto stream = halvenot::lib::commons::resources::Resource::of<CoberturaReportHandlerBase>(DTD_RESOURCE)
                      .getAsStream();
    return InputSource::ofText(halvenot::lib::commons::string::StringUtils::fromInputStream(*stream));
}

}  // namespace quorvane::reportparser::cobertura
