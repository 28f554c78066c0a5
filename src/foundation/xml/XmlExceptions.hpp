#pragma once

#include <source_location>
#include <string>
#include <string_view>

#include "foundation/errors/Exceptions.hpp"

/** Failures of the XML layer: parsing, parser set-up and writing documents back to text. */
namespace quorvane::foundation::xml {

/** A failure of a parse that an event handler or the parser raised. */
HALVENOT_THROWABLE_TYPE(SAXException, quorvane::foundation::errors::Exception);

/** A parser that could not be set up. */
HALVENOT_THROWABLE_TYPE(ParserConfigurationException, quorvane::foundation::errors::Exception);

/** A document that could not be written back to text. */
HALVENOT_THROWABLE_TYPE(TransformerException, quorvane::foundation::errors::Exception);

/**
 * A problem the parser found at a place in the input: its message is the parser's
 * description followed by " (line L, column C)" when the place is known.
 */
class SAXParseException : public quorvane::foundation::errors::ThrowableType<SAXParseException, SAXException> {
public:
    static constexpr std::string_view TYPE_NAME = "SAXParseException";

    SAXParseException(const std::string& description, int lineNumber, int columnNumber,
                      std::source_location site = std::source_location::current())
        : ThrowableType(withPosition(description, lineNumber, columnNumber), site),
          lineNumber_(lineNumber),
          columnNumber_(columnNumber) {}

    /** The line of the problem, counted from 1; 0 when unknown. */
    int getLineNumber() const { return lineNumber_; }
    /** The column of the problem, counted from 1; 0 when unknown. */
    int getColumnNumber() const { return columnNumber_; }

private:
    static std::string withPosition(const std::string& description, int lineNumber, int columnNumber) {
        if (lineNumber <= 0) {
            return description;
        }
        return description + " (line " + std::to_string(lineNumber) + ", column " + std::to_string(columnNumber) + ")";
    }

    int lineNumber_;
    int columnNumber_;
};

}  // namespace quorvane::foundation::xml
