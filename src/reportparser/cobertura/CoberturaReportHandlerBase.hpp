#pragma once

#include <optional>
#include <string>

#include <spdlog/logger.h>

#include "lib/commons/xml/OfflineSaxHandlerBase.hpp"
#include "reportparser/utils/LinePattern.hpp"

namespace quorvane::reportparser::cobertura {

/**
 * Entity answers for Cobertura reports: the published address of a Cobertura coverage DTD
 * is answered with the DTD the tool carries ("cobertura-report.dtd" beside this type),
 * after a warning for versions before 3; every other external entity with empty input.
 * Nothing is ever read from a file or the network.
 */
class CoberturaReportHandlerBase : public halvenot::lib::commons::xml::OfflineSaxHandlerBase {
public:
    std::optional<halvenot::lib::commons::xml::InputSource> resolveEntity(
        const std::optional<std::string>& publicId, const std::optional<std::string>& systemId) override;

protected:
    static spdlog::logger& logger();

private:
    /** The whole system identifier of a Cobertura DTD; group 1 is its version as written. */
    static const utils::LinePattern& coberturaDtdIdPattern();
};

}  // namespace quorvane::reportparser::cobertura
