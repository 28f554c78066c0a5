#include "foundation/xml/OfflineSaxHandlerBase.hpp"

namespace quorvane::foundation::xml {

std::optional<InputSource> OfflineSaxHandlerBase::resolveEntity(const std::optional<std::string>&,
                                                                const std::optional<std::string>&) {
    return InputSource::empty();
}

}  // namespace quorvane::foundation::xml
