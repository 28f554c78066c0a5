#pragma once

#include <cstddef>
#include <string_view>

#include "json/JsonOutlineScanner.hpp"

namespace quorvane::formats::compact {

/**
 * The part that every scanner of entries for EntryBatches shares: it follows the outline
 * of the document (JsonOutlineScanner), which must be an object, and hands each token
 * after its opening brace to `Derived::onToken(token, text)`, which says what it means: a
 * step to answer, or NEED_TEXT to go on. The entry of an ENTRY step is the whole value the
 * outline answered last.
 */
template <class Derived>
class OutlineEntryScanner {
public:
    using EToken = quorvane::json::JsonOutlineScanner::EToken;

    enum class EStep {
        /** The text so far is used up; call again with more. */
        NEED_TEXT,
        /** An entry ended: it spans entryBegin() to entryEnd(). */
        ENTRY,
        /** A list of entries ended (entries on both sides of this are not neighbours in one list). */
        LIST_END,
        /** The document's closing brace was reached; what follows it is never read. */
        DONE,
        /** The text is not of the followed shape (from here on, every call answers this). */
        UNSUPPORTED,
    };

    /**
     * Scans on from where the last call stopped. `text` is the text given before, possibly
     * with more appended and with a prefix dropped, which discard() must have been told.
     */
    EStep next(std::string_view text) {
        while (!refused_ && !finished_) {
            EToken token = outline_.next(text);
            if (token == EToken::NEED_TEXT) {
                return EStep::NEED_TEXT;
            }
            EStep step = EStep::NEED_TEXT;
            if (token == EToken::UNSUPPORTED || (!started_ && token != EToken::OBJECT_START)) {
                step = refuse();
            } else if (!started_) {
                started_ = true;
            } else {
                step = static_cast<Derived&>(*this).onToken(token, text);
            }
            if (step != EStep::NEED_TEXT) {
                return step;
            }
        }
        return refused_ ? EStep::UNSUPPORTED : EStep::DONE;
    }

    /** The caller dropped `count` bytes from the front of the text, none of them still needed. */
    void discard(std::size_t count) { outline_.discard(count); }

    /** Where the last entry found begins and ends (one past its closing bracket), in the current text. */
    std::size_t entryBegin() const { return outline_.tokenBegin(); }
    std::size_t entryEnd() const { return outline_.tokenEnd(); }
    /** The start of the text still needed. */
    std::size_t keepFrom() const { return outline_.keepFrom(); }

protected:
    EStep refuse() {
        refused_ = true;
        return EStep::UNSUPPORTED;
    }
    EStep finish() {
        finished_ = true;
        return EStep::DONE;
    }
    bool finished() const { return finished_; }
    /** The text of the last token. */
    std::string_view tokenText(std::string_view text) const {
        return text.substr(outline_.tokenBegin(), outline_.tokenEnd() - outline_.tokenBegin());
    }
    /** Right after an opening token: its container is to be one entry. */
    void takeWhole() { outline_.takeWhole(); }

private:
    quorvane::json::JsonOutlineScanner outline_;
    bool started_ = false;
    bool refused_ = false;
    bool finished_ = false;
};

}  // namespace quorvane::formats::compact
