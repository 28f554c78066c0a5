#include "formats/cobertura/CoberturaReportHandlerBase.hpp"

#include <string_view>

#include "foundation/logging/NamedLogger.hpp"
#include "foundation/resources/Resource.hpp"
#include "foundation/text/DecimalNumberParser.hpp"
#include "foundation/text/StringUtils.hpp"

namespace quorvane::formats::cobertura {

using quorvane::foundation::xml::InputSource;

namespace {

constexpr int FIRST_SUPPORTED_DTD_VERSION = 3;
constexpr std::string_view DTD_RESOURCE = "cobertura-report.dtd";

}  // namespace

spdlog::logger& CoberturaReportHandlerBase::logger() {
    return quorvane::foundation::logging::namedLogger<"quorvane.reportparser.cobertura.CoberturaReportHandlerBase">();
}

const quorvane::foundation::text::LinePattern& CoberturaReportHandlerBase::coberturaDtdIdPattern() {
    static const quorvane::foundation::text::LinePattern COBERTURA_DTD_ID_PATTERN(
        R"(http://cobertura\.sourceforge\.net/xml/coverage-([0-9]+)\.dtd)",
        quorvane::foundation::text::LinePattern::ECharacterClasses::TEXT);
    return COBERTURA_DTD_ID_PATTERN;
}

std::optional<InputSource> CoberturaReportHandlerBase::resolveEntity(const std::optional<std::string>& publicId,
                                                                     const std::optional<std::string>& systemId) {
    auto dtdId = systemId ? coberturaDtdIdPattern().match(*systemId) : std::nullopt;
    if (!dtdId) {
        return OfflineSaxHandlerBase::resolveEntity(publicId, systemId);
    }
    if (quorvane::foundation::text::DecimalNumberParser::parseInt32(dtdId->text(1)) < FIRST_SUPPORTED_DTD_VERSION) {
        logger().warn(
            "Upload with old Cobertura DTD (version {}). Quorvane supports Cobertura since version 03. Still trying "
            "to parse the report.",
            dtdId->text(1));
    }
    auto stream = quorvane::foundation::resources::Resource::of<CoberturaReportHandlerBase>(DTD_RESOURCE)
                      .getAsStream();
    return InputSource::ofText(quorvane::foundation::text::StringUtils::fromInputStream(*stream));
}

}  // namespace quorvane::formats::cobertura
