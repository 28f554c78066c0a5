#pragma once

#include "foundation/xml/XmlExceptions.hpp"

namespace quorvane::formats::ctc {

/** A CTC++ report whose probes lack what the coverage needs; raised by the handler to stop the parse. */
HALVENOT_THROWABLE_TYPE(InvalidCtcCoverageFileException, quorvane::foundation::xml::SAXException);

}  // namespace quorvane::formats::ctc
