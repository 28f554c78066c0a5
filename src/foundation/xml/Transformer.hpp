#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/xml/Document.hpp"

namespace quorvane::foundation::xml {

/**
 * Writes a DOM document back to text (UTF-8, with an XML declaration), unchanged
 * except for the document type declaration when one is asked for.
 */
class Transformer {
public:
    /** Output property: write "<!DOCTYPE root SYSTEM "value">" before the root element instead of the document's own. */
    static constexpr std::string_view DOCTYPE_SYSTEM = "doctype-system";

    /** Sets an output property; an unknown name is an IllegalArgumentException. */
    void setOutputProperty(std::string_view name, std::string value);

    std::string transform(const Document& document) const;

    /**
     * The document with `doctype` (a complete document type declaration, taken
     * literally) in place of its own declaration, right before the root element.
     */
    static std::string writeWithDoctype(const Document& document, std::string_view doctype);

private:
    static std::string write(const Document& document, const std::optional<std::string_view>& doctype);

    std::optional<std::string> doctypeSystem_;
};

}  // namespace quorvane::foundation::xml
