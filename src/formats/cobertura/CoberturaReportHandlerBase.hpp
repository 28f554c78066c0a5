#pragma once

#include <optional>
#include <string>

#include <spdlog/logger.h>

#include "foundation/text/LinePattern.hpp"
#include "foundation/xml/OfflineSaxHandlerBase.hpp"

namespace quorvane::formats::cobertura {

/**
 * Entity answers for Cobertura reports: the published address of a Cobertura coverage DTD
 * is answered with the DTD the tool carries ("cobertura-report.dtd" beside this type),
 * after a warning for versions before 3; every other external entity with empty input.
 * Nothing is ever read from a file or the network.
 */
class CoberturaReportHandlerBase : public quorvane::foundation::xml::OfflineSaxHandlerBase {
public:
    std::optional<quorvane::foundation::xml::InputSource> resolveEntity(
        const std::optional<std::string>& publicId, const std::optional<std::string>& systemId) override;

protected:
    static spdlog::logger& logger();

private:
    /** The whole system identifier of a Cobertura DTD; group 1 is its version as written. */
    static const quorvane::foundation::text::LinePattern& coberturaDtdIdPattern();
};

}  // namespace quorvane::formats::cobertura
