#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace quorvane::foundation::xml {

/**
 * One input of a parse: a text read as characters (UTF-8), so an encoding named in
 * the XML declaration plays no part. A view keeps no copy (the caller keeps the text
 * alive for the parse); an owned text is held by the source itself; a source of pieces
 * hands its text on piece by piece as it is read (a large file), anew at each parse.
 */
class InputSource {
public:
    /** Takes one piece of the text; the piece lives only for the call. */
    using Feed = std::function<void(std::string_view)>;
    /** Hands the whole text to the feed, piece by piece. */
    using Pieces = std::function<void(const Feed&)>;

    /** A source over the caller's text, which must outlive every parse of it. */
    static InputSource ofView(std::string_view text) { return InputSource(Content(std::in_place_index<0>, text)); }
    /** A source that holds its own text. */
    static InputSource ofText(std::string text) { return InputSource(Content(std::in_place_index<1>, std::move(text))); }
    /** A source whose text `pieces` hands on when the parse reads it. */
    static InputSource ofPieces(Pieces pieces) { return InputSource(Content(std::in_place_index<2>, std::move(pieces))); }
    /** A source of no characters at all. */
    static InputSource empty() { return ofView({}); }

    /** Whether the text is at hand as one string (not a source of pieces). */
    bool isWhole() const { return content_.index() != 2; }

    /** The whole text; empty for a source of pieces (see isWhole). */
    std::string_view getCharacterStream() const {
        switch (content_.index()) {
            case 0:
                return std::get<0>(content_);
            case 1:
                return std::get<1>(content_);
            default:
                return {};
        }
    }

    /** Hands the text to `feed`: the whole text at once, or the pieces of a source of pieces. */
    void forEachPiece(const Feed& feed) const {
        if (isWhole()) {
            feed(getCharacterStream());
        } else {
            std::get<2>(content_)(feed);
        }
    }

private:
    using Content = std::variant<std::string_view, std::string, Pieces>;
    explicit InputSource(Content content) : content_(std::move(content)) {}

    Content content_;
};

}  // namespace quorvane::foundation::xml
