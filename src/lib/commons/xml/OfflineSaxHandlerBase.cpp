/*
 * Answers every request for an external entity with empty input; both parameters stay unnamed
 * because neither affects the answer.
 */
#include "lib/commons/xml/OfflineSaxHandlerBase.hpp"

namespace halvenot::lib::commons::xml {

std::optional<InputSource> OfflineSaxHandlerBase::resolveEntity(const std::optional<std::string>&,
                                                                const std::optional<std::string>&) {
    return InputSource::empty();
}

}  // namespace halvenot::lib::commons::xml
