#include "foundation/xml/DocumentTypeReplacement.hpp"

#include <gtest/gtest.h>

#include <string>

#include "foundation/xml/XmlExceptions.hpp"

namespace {

using quorvane::foundation::xml::DocumentTypeReplacement;
using quorvane::foundation::xml::SAXParseException;

std::string joined(const DocumentTypeReplacement& replacement) {
    std::string text;
    for (std::string_view piece : replacement.pieces()) {
        text.append(piece).append("|");
    }
    return text;
}

TEST(DocumentTypeReplacementTest, PutsTheDeclarationRightBeforeTheRootInPlaceOfTheDocumentsOwn) {
    const std::string doctype = "<!DOCTYPE r [<!ELEMENT r EMPTY>]>";
    struct Case {
        const char* xml;
        const char* expected;
    };
    const Case cases[] = {
        {"<r/>", "||<!DOCTYPE r [<!ELEMENT r EMPTY>]>|<r/>|"},
        {"<?xml version='1.0'?>\n<r>\n</r>", "<?xml version='1.0'?>\n||<!DOCTYPE r [<!ELEMENT r EMPTY>]>|<r>\n</r>|"},
        {"<?xml version='1.0'?><!--a--><!DOCTYPE r [<!ENTITY x '>'><!-- ]> --><?p ]>?>]> <!--b--> <r/>",
         "<?xml version='1.0'?><!--a-->| <!--b--> |<!DOCTYPE r [<!ELEMENT r EMPTY>]>|<r/>|"},
        {"<!DOCTYPE r SYSTEM \"<!DOCTYPE x>\"><?pi <!DOCTYPE y>?>\n<r/>",
         "|<?pi <!DOCTYPE y>?>\n|<!DOCTYPE r [<!ELEMENT r EMPTY>]>|<r/>|"},
        {"<!-- <!DOCTYPE x [ ]> --><r><![CDATA[<!DOCTYPE y>]]></r>",
         "<!-- <!DOCTYPE x [ ]> -->||<!DOCTYPE r [<!ELEMENT r EMPTY>]>|<r><![CDATA[<!DOCTYPE y>]]></r>|"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(joined(DocumentTypeReplacement(c.xml, doctype)), c.expected) << c.xml;
    }
    for (const char* bad : {"", "<!-- only a comment -->", "<!DOCTYPE r [<!ELEMENT r>]><r/>", "<?xml?><r/>"}) {
        EXPECT_THROW(DocumentTypeReplacement(bad, doctype), SAXParseException) << bad;
    }
}

TEST(DocumentTypeReplacementTest, TranslatesPlacesBackIntoTheDocument) {
    // Three lines of declaration in place of one; the root starts in column 9 of line 2.
    DocumentTypeReplacement replacement("<!--x-->\n<!--y--><r>\n<a/></r>", "<!DOCTYPE r [\n<!ELEMENT r ANY>\n]>");
    EXPECT_EQ(replacement.documentPosition(5, 4), std::make_pair(3, 4));   // after the root's first line
    EXPECT_EQ(replacement.documentPosition(4, 5), std::make_pair(2, 11));  // on it, after the declaration
    EXPECT_EQ(replacement.documentPosition(4, 0), std::make_pair(2, 0));
    EXPECT_EQ(replacement.documentPosition(3, 1), std::make_pair(3, 1));   // in the declaration: as read
}

}  // namespace
