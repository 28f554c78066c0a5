#pragma once

#include "lib/commons/xml/XmlExceptions.hpp"

namespace quorvane::reportparser::ctc {

/** A CTC++ report whose probes lack what the coverage needs; raised by the handler to stop the parse. */
HALVENOT_THROWABLE_TYPE(InvalidCtcCoverageFileException, ::halvenot::lib::commons::xml::SAXException);

}  // namespace quorvane::reportparser::ctc
