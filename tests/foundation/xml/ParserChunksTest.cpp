#include "foundation/xml/ParserChunks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/xml/DefaultHandler.hpp"
#include "foundation/xml/InputSource.hpp"
#include "foundation/xml/XMLUtils.hpp"
#include "foundation/xml/XmlExceptions.hpp"

namespace {

using quorvane::foundation::xml::DefaultHandler;
using quorvane::foundation::xml::InputSource;
using quorvane::foundation::xml::ParserChunks;
using quorvane::foundation::xml::SAXParseException;
using quorvane::foundation::xml::XMLUtils;

TEST(ParserChunksTest, PassesTheTextOnInBoundedChunksWhereNoBracketOfASectionEndIsCutOff) {
    for (std::string text : {"<a>]]]]x]</a>]", "]]]]]]]", "<r>x]]>y</r>", "]"}) {
        for (std::size_t piece = 1; piece <= text.size(); ++piece) {
            ParserChunks chunks(4);
            std::vector<std::string> passed;
            auto parse = [&](std::string_view chunk) { passed.emplace_back(chunk); };
            for (std::size_t at = 0; at < text.size(); at += piece) {
                chunks.take(std::string_view(text).substr(at, piece), parse);
            }
            std::size_t beforeEnd = passed.size();
            chunks.finish(parse);
            std::string joined;
            for (std::size_t i = 0; i < passed.size(); ++i) {
                EXPECT_LE(passed[i].size(), 4U) << text;
                EXPECT_FALSE(passed[i].empty()) << text;
                joined += passed[i];
                if (i < beforeEnd && passed[i].back() == ']') {
                    // Only a bracket that two more follow, which alone cannot begin a "]]>".
                    EXPECT_EQ(text.substr(joined.size(), 2), "]]") << text << " in pieces of " << piece;
                }
            }
            EXPECT_EQ(joined, text) << "in pieces of " << piece;
        }
    }
}

TEST(ParserChunksTest, AMisplacedSectionEndIsRefusedWhereverThePiecesAreCut) {
    // Character data that the parser reads before its end has arrived: after enough
    // markup, and beyond ASCII.
    std::string text = "<r>";
    for (int i = 0; i < 200; ++i) {
        text += "<a x=\"1\"/>\n";
    }
    for (int i = 0; i < 100; ++i) {
        text += "\xef\xbf\xbd";
    }
    text += "70]]>>\n</r>";
    DefaultHandler handler;
    EXPECT_THROW(XMLUtils::createSAXParser(false).parse(InputSource::ofView(text), handler), SAXParseException);
    for (std::size_t piece = 1; piece <= text.size(); piece += piece < 64 ? 1 : 97) {
        InputSource pieces = InputSource::ofPieces([&](const InputSource::Feed& feed) {
            for (std::size_t at = 0; at < text.size(); at += piece) {
                feed(std::string_view(text).substr(at, piece));
            }
        });
        EXPECT_THROW(XMLUtils::createSAXParser(false).parse(pieces, handler), SAXParseException) << piece;
    }
}

}  // namespace
