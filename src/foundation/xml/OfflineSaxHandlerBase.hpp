#pragma once

#include "foundation/xml/DefaultHandler.hpp"

namespace quorvane::foundation::xml {

/**
 * Base of event handlers for reports that may name external entities or DTDs: every
 * external entity expands to nothing, so a parse never depends on, nor reveals, a
 * file or address the report names.
 */
class OfflineSaxHandlerBase : public DefaultHandler {
public:
    /** Empty input for any pair of identifiers, absent ones included. */
    std::optional<InputSource> resolveEntity(const std::optional<std::string>& publicId,
                                             const std::optional<std::string>& systemId) override;
};

}  // namespace quorvane::foundation::xml
