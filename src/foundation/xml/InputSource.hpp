#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace quorvane::foundation::xml {

/**
 * One input of a parse: a text read as characters (UTF-8), so an encoding named in
 * the XML declaration plays no part. A view keeps no copy (the caller keeps the text
 * alive for the parse); an owned text is held by the source itself.
 */
class InputSource {
public:
    /** A source over the caller's text, which must outlive every parse of it. */
    static InputSource ofView(std::string_view text) { return InputSource(Content(std::in_place_index<0>, text)); }
    /** A source that holds its own text. */
    static InputSource ofText(std::string text) { return InputSource(Content(std::in_place_index<1>, std::move(text))); }
    /** A source of no characters at all. */
    static InputSource empty() { return ofView({}); }

    std::string_view getCharacterStream() const {
        return content_.index() == 0 ? std::get<0>(content_) : std::string_view(std::get<1>(content_));
    }

private:
    using Content = std::variant<std::string_view, std::string>;
    explicit InputSource(Content content) : content_(std::move(content)) {}

    Content content_;
};

}  // namespace quorvane::foundation::xml
