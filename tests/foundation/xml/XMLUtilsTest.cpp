#include "foundation/xml/XMLUtils.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/errors/Exceptions.hpp"
#include "foundation/xml/LibXmlSession.hpp"
#include "foundation/xml/OfflineSaxHandlerBase.hpp"

namespace {

using quorvane::foundation::errors::IllegalArgumentException;
using quorvane::foundation::xml::Attributes;
using quorvane::foundation::xml::DefaultHandler;
using quorvane::foundation::xml::InputSource;
using quorvane::foundation::xml::LibXmlSession;
using quorvane::foundation::xml::OfflineSaxHandlerBase;
using quorvane::foundation::xml::SAXParseException;
using quorvane::foundation::xml::Transformer;
using quorvane::foundation::xml::XMLUtils;

const std::filesystem::path FIXTURES = std::filesystem::path(QUORVANE_SOURCE_DIR) / "tests" / "fixtures" / "XML";

std::string readFixture(const std::string& name) {
    std::ifstream in(FIXTURES / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/** The fixture naming a real local file as external DTD and entities. */
std::string externalEntityDocument() {
    std::string text = readFixture("external-entity.xml");
    const std::string placeholder = "@SECRET_URI@";
    const std::string uri = "file://" + (FIXTURES / "secret-content.txt").string();
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at)) {
        text.replace(at, placeholder.size(), uri);
    }
    return text;
}

/** Writes every event as text: <qName local|uri a=v>, </qName>, and character data. */
template <class Base>
class RecordingHandler : public Base {
public:
    void startElement(std::string_view uri, std::string_view localName, std::string_view qName,
                      const Attributes& attributes) override {
        events.append("<").append(qName).append(" ").append(localName).append("|").append(uri);
        for (std::size_t i = 0; i < attributes.getLength(); ++i) {
            events.append(" ").append(attributes.getQName(i)).append("=").append(attributes.getValue(i));
        }
        events.append(">");
    }
    void endElement(std::string_view, std::string_view, std::string_view qName) override {
        events.append("</").append(qName).append(">");
    }
    void characters(std::string_view text) override { events += text; }

    std::string events;
};

std::string eventsOf(const std::string& xml) {
    RecordingHandler<OfflineSaxHandlerBase> handler;
    XMLUtils::parseSAX(xml, handler);
    return handler.events;
}

template <class Handler = OfflineSaxHandlerBase>
std::string parseFailure(const std::string& xml) {
    Handler handler;
    try {
        XMLUtils::parseSAX(xml, handler);
    } catch (const SAXParseException& e) {
        return e.getMessage().value_or("");
    }
    return "no error";
}

TEST(XMLUtilsTest, DeliversElementsWithNamesAsWrittenAttributesAndText) {
    EXPECT_EQ(eventsOf("<?xml version='1.0'?><p:r xmlns:p='urn:p' p:a='1' b='x &amp; y'>t<![CDATA[<c>]]><e/></p:r>"),
              "<p:r r|urn:p p:a=1 b=x & y>t<c><e e|></e></p:r>");
    // Internal entities expand in content and in attribute values, every time they are used.
    EXPECT_EQ(eventsOf("<!DOCTYPE r [<!ENTITY i 'in<b/>'><!ENTITY t 'plain'>]><r a='&t;'>&i;-&i;</r>"),
              "<r r| a=plain>in<b b|></b>-in<b b|></b></r>");
}

TEST(XMLUtilsTest, ReadsTheTextAsCharactersWhateverTheDeclarationSays) {
    for (const char* encoding : {"ISO-8859-1", "UTF-16", "US-ASCII"}) {
        std::string xml = std::string("<?xml version='1.0' encoding='") + encoding + "'?><r>\xC3\xA4</r>";
        EXPECT_EQ(eventsOf(xml), "<r r|>\xC3\xA4</r>") << encoding;
    }
}

TEST(XMLUtilsTest, AttributesAreLookedUpByQualifiedName) {
    struct Lookup : OfflineSaxHandlerBase {
        void startElement(std::string_view, std::string_view, std::string_view, const Attributes& attributes) override {
            found = std::string(attributes.getValue("x:id").value_or("none")) + "," +
                    std::string(attributes.getValue("id").value_or("none")) + "," +
                    std::string(attributes.getValue("empty").value_or("none"));
        }
        std::string found;
    } handler;
    XMLUtils::parseSAX("<r xmlns:x='urn:x' x:id='7' empty=''/>", handler);
    EXPECT_EQ(handler.found, "7,none,");
}

TEST(XMLUtilsTest, ExternalEntitiesAndDtdsAreNeverRead) {
    const std::string xml = externalEntityDocument();
    ASSERT_NE(xml.find("secret-content.txt"), std::string::npos);

    // The offline handler answers every external entity with nothing.
    EXPECT_EQ(eventsOf(xml), "<report report|>beforeafter</report>");

    // A DOM parse expands them to nothing as well.
    std::string written = XMLUtils::transformDocumentToString(XMLUtils::parse(XMLUtils::toInputSource(xml)), Transformer());
    EXPECT_EQ(written.find("SECRET-CONTENT"), std::string::npos) << written;
    EXPECT_NE(written.find("<report>beforeafter</report>"), std::string::npos) << written;

    // A handler that answers nothing gets the reference refused, the file still unread.
    EXPECT_NE(parseFailure<DefaultHandler>(xml).find("is refused"), std::string::npos);
    // A document type declaration naming an external DTD alone needs no answer.
    EXPECT_EQ(parseFailure<DefaultHandler>("<!DOCTYPE r SYSTEM 'file:///etc/passwd'><r/>"), "no error");
}

TEST(XMLUtilsTest, HandlersMayAnswerEntitiesThemselves) {
    struct Answering : RecordingHandler<DefaultHandler> {
        std::optional<InputSource> resolveEntity(const std::optional<std::string>& publicId,
                                                 const std::optional<std::string>& systemId) override {
            requests += publicId.value_or("null") + "|" + systemId.value_or("null") + ";";
            return InputSource::ofText("<i>answer</i>");
        }
        std::string requests;
    };
    const std::string xml = "<!DOCTYPE r [<!ENTITY e PUBLIC 'pub' 'sys.xml'>]><r>&e;&e;</r>";
    Answering handler;
    XMLUtils::parseSAX(xml, handler);
    EXPECT_EQ(handler.events, "<r r|><i i|>answer</i><i i|>answer</i></r>");
    EXPECT_EQ(handler.requests, "pub|sys.xml;");
    // A validating parse asks once too, and delivers the content at every use.
    Answering validated;
    XMLUtils::createSAXParser(true).parse(XMLUtils::toInputSource(xml), validated);
    EXPECT_EQ(validated.requests, "pub|sys.xml;");
    EXPECT_EQ(validated.events, handler.events);
}

TEST(XMLUtilsTest, RefusesMalformedAndHostileDocuments) {
    const std::string laughs = readFixture("billion-laughs.xml");
    // One entity used again and again: each use is cheap, together they are not.
    std::string quadratic = "<!DOCTYPE r [<!ENTITY a '" + std::string(1000, 'x') + "'>]><r>";
    for (int i = 0; i < 70000; ++i) {
        quadratic += "&a;";
    }
    quadratic += "</r>";
    const std::string cases[] = {
        "",
        "   ",
        "<r><a></r>",
        "<a:r/>",                                           // unbound element prefix
        "<r a:b='1'/>",                                     // unbound attribute prefix
        "<r>&undefined;</r>",
        "<!DOCTYPE r [<!ENTITY e SYSTEM 'x'>]><r a='&e;'/>",  // external entity in an attribute value
        "<!DOCTYPE r [<!ENTITY a '&b;'><!ENTITY b '&a;'>]><r>&a;</r>",
        laughs,
    };
    for (const std::string& xml : cases) {
        EXPECT_NE(parseFailure(xml), "no error") << xml;
        EXPECT_THROW(XMLUtils::parse(XMLUtils::toInputSource(xml)), SAXParseException) << xml;
    }
    EXPECT_NE(parseFailure(quadratic).find("expands entities more than 64000 times"), std::string::npos);
    EXPECT_NE(parseFailure("<r>\n<a:b/></r>").find("(line 2, column"), std::string::npos);
}

TEST(XMLUtilsTest, EntitiesThatExpandTooFarAreNoLoopUnlessTheyReferToThemselves) {
    std::string laughs = readFixture("billion-laughs.xml");
    std::string inAttribute = laughs;
    std::size_t content = inAttribute.rfind("&lol9;");
    ASSERT_NE(content, std::string::npos);
    std::string wideAndDeep = "<!DOCTYPE r [<!ENTITY a0 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'>";
    for (int i = 1; i <= 8; ++i) {
        std::string previous = "&a" + std::to_string(i - 1) + ";";
        wideAndDeep += "<!ENTITY a" + std::to_string(i) + " '" + previous + previous + previous + previous + previous +
                       previous + previous + previous + "'>";
    }
    wideAndDeep += "]><r>&a8;</r>";
    struct Case {
        std::string xml;
        const char* message;
    };
    const Case cases[] = {
        {laughs, "The document expands entities beyond the limit on entity expansion"},
        {"<!DOCTYPE r [<!ENTITY a 'x'><!ENTITY b '&a;&a;'><!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'>"
         "<!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'><!ENTITY e '&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;'>"
         "<!ENTITY f '&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;'><!ENTITY g '&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;'>"
         "<!ENTITY h '&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;'>]><r a='&h;'/>",
         "The document expands entities beyond the limit on entity expansion"},
        {wideAndDeep, "The document expands entities beyond the limit on entity expansion"},
        {"<!DOCTYPE r [<!ENTITY a '&b;'><!ENTITY b '&a;'>]><r>&a;</r>", "Detected an entity reference loop"},
        {"<!DOCTYPE r [<!ENTITY a 'x&b;'><!ENTITY b 'y&c;'><!ENTITY c '&a;'>]><r>&a;</r>",
         "Detected an entity reference loop"},
    };
    for (const Case& testCase : cases) {
        std::string failure = parseFailure(testCase.xml);
        EXPECT_EQ(failure.substr(0, failure.find(" (line")), testCase.message) << testCase.xml;
    }
}

TEST(XMLUtilsTest, SaysWhyADocumentEndsTooEarly) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "The document has no root element (line 1, column 1)"},
        {"  \n", "The document has no root element (line 2, column 1)"},
        {"<?xml version=\"1.0\"?><!-- nothing -->", "The document has no root element (line 1, column 38)"},
        {"no markup", "Start tag expected, '<' not found: the text is not an XML document (line 1, column 1)"},
        {"<r><a>text", "The document ends inside element 'a': it is cut short or not closed (line 1, column 11)"},
        {"<r/>junk", "Extra content at the end of the document (line 1, column 5)"},
    };
    for (const auto& [xml, message] : cases) {
        EXPECT_EQ(parseFailure(xml), message) << xml;
    }
    EXPECT_EQ(parseFailure(std::string(300, '<') + "r>").find("XML_PARSE_HUGE"), std::string::npos);
}

TEST(XMLUtilsTest, AStartTagCutByTheEndOfTheTextNeverReachesTheHandler) {
    // libxml2 reports such a tag with the attributes read so far before refusing it.
    for (const char* xml : {"<r><line num=\"1\" ", "<r><line num=\"1\"", "<r><line"}) {
        RecordingHandler<OfflineSaxHandlerBase> handler;
        EXPECT_THROW(XMLUtils::parseSAX(xml, handler), SAXParseException) << xml;
        EXPECT_EQ(handler.events, "<r r|>") << xml;
    }
}

TEST(XMLUtilsTest, HandlerExceptionsEndTheParseUnchanged) {
    struct Throwing : OfflineSaxHandlerBase {
        void startElement(std::string_view, std::string_view localName, std::string_view, const Attributes&) override {
            ++elements;
            if (localName == "stop") {
                throw IllegalArgumentException("stopped here");
            }
        }
        int elements = 0;
    } handler;
    try {
        XMLUtils::parseSAX("<r><stop/><after/><after/></r>", handler);
        FAIL() << "no exception";
    } catch (const IllegalArgumentException& e) {
        EXPECT_EQ(e.getMessage(), "stopped here");
    }
    EXPECT_EQ(handler.elements, 2);
}

TEST(XMLUtilsTest, ReadsInputsLongerThanOneChunkAndDeepNesting) {
    struct Counting : OfflineSaxHandlerBase {
        void startElement(std::string_view, std::string_view, std::string_view, const Attributes& attributes) override {
            ++elements;
            lines += attributes.getValue("num").value_or("").size();
        }
        void characters(std::string_view text) override { characterCount += text.size(); }
        std::size_t elements = 0, lines = 0, characterCount = 0;
    };
    std::string xml = "<report>";
    const std::string line = "<line num=\"123\" type=\"stmt\">x</line>";
    const std::size_t count = 3 * LibXmlSession::CHUNK_SIZE / line.size();
    for (std::size_t i = 0; i < count; ++i) {
        xml += line;
    }
    xml += "</report>";
    Counting handler;
    XMLUtils::parseSAX(xml, handler);
    EXPECT_EQ(handler.elements, count + 1);
    EXPECT_EQ(handler.lines, 3 * count);
    EXPECT_EQ(handler.characterCount, count);

    const int depth = 200000;
    std::string deep;
    for (int i = 0; i < depth; ++i) {
        deep += "<a>";
    }
    for (int i = 0; i < depth; ++i) {
        deep += "</a>";
    }
    Counting nested;
    XMLUtils::parseSAX(deep, nested);
    EXPECT_EQ(nested.elements, static_cast<std::size_t>(depth));
}

TEST(XMLUtilsTest, AddInternalDtdReplacesTheDocumentTypeDeclaration) {
    const std::string dtd = "<!-- layout -->\n<!DOCTYPE r [<!ELEMENT r (#PCDATA)>]>";
    struct Case {
        const char* xml;
        const char* expected;
    };
    const Case cases[] = {
        {"<r>x</r>", "<!-- layout -->\n<!DOCTYPE r [<!ELEMENT r (#PCDATA)>]>\n<r>x</r>\n"},
        {"<?xml version='1.0'?><!--c--><?pi d?><r/>",
         "<!--c-->\n<?pi d?>\n<!-- layout -->\n<!DOCTYPE r [<!ELEMENT r (#PCDATA)>]>\n<r/>\n"},
        {"<!DOCTYPE r [<!ELEMENT r ANY>]><r/><!--after-->",
         "<!-- layout -->\n<!DOCTYPE r [<!ELEMENT r (#PCDATA)>]>\n<r/>\n<!--after-->\n"},
        {"<!DOCTYPE r SYSTEM 'other.dtd'><r/>", "<!-- layout -->\n<!DOCTYPE r [<!ELEMENT r (#PCDATA)>]>\n<r/>\n"},
        // Look-alike text in a comment is not a declaration.
        {"<!-- <!DOCTYPE x> --><r/>", "<!-- <!DOCTYPE x> -->\n<!-- layout -->\n<!DOCTYPE r [<!ELEMENT r (#PCDATA)>]>\n<r/>\n"},
    };
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    for (const Case& c : cases) {
        EXPECT_EQ(XMLUtils::addInternalDtd(c.xml, dtd), declaration + c.expected) << c.xml;
    }
    // The text goes in literally, replacement-pattern characters included.
    const std::string special = "<!DOCTYPE r [<!-- $1 \\1 $& -->]>";
    EXPECT_NE(XMLUtils::addInternalDtd("<r/>", special).find(special + "\n<r/>"), std::string::npos);
}

TEST(XMLUtilsTest, ValidatesAgainstTheGivenDtd) {
    const std::string dtd =
        "<!-- report layout -->\n"
        "<!DOCTYPE Root [\n"
        "  <!ELEMENT Root (File*)>\n"
        "  <!ATTLIST Root Version CDATA #REQUIRED>\n"
        "  <!ELEMENT File EMPTY>\n"
        "  <!ATTLIST File Index CDATA #REQUIRED Name CDATA #REQUIRED>\n"
        "]>";
    struct Case {
        const char* xml;
        bool valid;
    };
    const Case cases[] = {
        {"<Root Version='1'><File Index='1' Name='a.cs'/></Root>", true},
        {"<!DOCTYPE Root SYSTEM 'elsewhere.dtd'><Root Version='1'/>", true},
        {"<!-- <!DOCTYPE Root [<!ELEMENT Root ANY>]> --><Root Version='1'/>", true},
        {"<Root Version='1'><File Index='1'/></Root>", false},              // missing required attribute
        {"<Root Version='1'><Statement/></Root>", false},                   // undeclared element
        {"<Root Version='1' Extra='x'/>", false},                           // undeclared attribute
        {"<Other Version='1'/>", false},                                    // another root element
        {"<!DOCTYPE Root [<!ELEMENT Root ANY>]><Root/>", false},            // own declarations do not count
        {"<Root Version='1'>\n <!--c--> <File Index='1' Name='a'/><?pi x?>\n</Root>", true},
        {"<Root Version='1'><File Index='1' Name='a'><!--c--></File></Root>", false},  // EMPTY holds nothing
        {"<Root Version='1'><![CDATA[ ]]></Root>", false},                  // no CDATA in element content
        {"<Root Version='1'><File Index='1' Name='a'/>x</Root>", false},
        // The content reads its entities as under its own declaration, at every use.
        {"<!DOCTYPE Root [<!ENTITY f '<File Index=\"1\" Name=\"a\"/>'>]><Root Version='1'>&f;&f;</Root>", true},
        {"<!DOCTYPE Root [<!ENTITY f '<File Index=\"1\"/>'>]><Root Version='1'><File Index='1' Name='a'/>&f;</Root>",
         false},
        {"<!DOCTYPE Root SYSTEM 'elsewhere.dtd'><Root Version='&v;'>&unknown;</Root>", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XMLUtils::validateAgainstDTD(c.xml, dtd), c.valid) << c.xml;
    }
    EXPECT_THROW(XMLUtils::validateAgainstDTD("<Root", dtd), SAXParseException);
    EXPECT_THROW(XMLUtils::validateAgainstDTD("<Root Version='1'>&unknown;</Root>", dtd), SAXParseException);
    EXPECT_THROW(XMLUtils::validateAgainstDTD("<Root Version='1'/>", "<!DOCTYPE Root [<!ELEMENT Root>]>"),
                 SAXParseException);
    const std::string external = "<!DOCTYPE Root SYSTEM 'file://" + (FIXTURES / "secret-content.txt").string() + "' []>";
    EXPECT_THROW(XMLUtils::validateAgainstDTD("<Root/>", external), SAXParseException);
}

TEST(XMLUtilsTest, ValidationStreamsIdentifiersAndLargeDocuments) {
    const std::string dtd =
        "<!DOCTYPE r [<!ELEMENT r ((e | f)*, last)><!ELEMENT e EMPTY><!ELEMENT f EMPTY><!ELEMENT last EMPTY>"
        "<!ATTLIST e id ID #REQUIRED ref IDREF #IMPLIED><!ATTLIST f n CDATA #REQUIRED>]>";
    struct Case {
        const char* xml;
        bool valid;
    };
    const Case cases[] = {
        {"<r><e id='a' ref='b'/><e id='b' ref='a'/><last/></r>", true},  // a reference may come before its target
        {"<r><e id='a' ref='z'/><last/></r>", false},
        {"<r><e id='a'/><e id='a'/><last/></r>", false},
        {"<!DOCTYPE r [<!ENTITY one '<e id=\"x\"/>'>]><r>&one;<e id='y' ref='x'/><last/></r>", true},
        {"<!DOCTYPE r [<!ENTITY one '<e id=\"x\"/>'>]><r>&one;&one;<last/></r>", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XMLUtils::validateAgainstDTD(c.xml, dtd), c.valid) << c.xml;
    }

    // Several chunks of elements, each freed once read: what comes last still decides.
    std::string large = "<r><e id='first'/>";
    while (large.size() < 3 * LibXmlSession::CHUNK_SIZE) {
        large += "<f n='1'/>\n";
    }
    EXPECT_TRUE(XMLUtils::validateAgainstDTD(large + "<e id='last' ref='first'/><last/></r>", dtd));
    EXPECT_FALSE(XMLUtils::validateAgainstDTD(large + "<last/><f n='late'/></r>", dtd));
    EXPECT_FALSE(XMLUtils::validateAgainstDTD(large + "<e id='first'/><last/></r>", dtd));
    EXPECT_FALSE(XMLUtils::validateAgainstDTD(large + "<f/><last/></r>", dtd));
}

TEST(XMLUtilsTest, ValidationReportsProblemsAtTheirPlaceInTheDocument) {
    const std::string dtd = "<!-- three\nline\ncomment -->\n<!DOCTYPE r [<!ELEMENT r ANY>]>";
    auto failure = [&](const std::string& xml) {
        try {
            XMLUtils::validateAgainstDTD(xml, dtd);
        } catch (const SAXParseException& e) {
            return e.getMessage().value_or("");
        }
        return std::string("no error");
    };
    EXPECT_EQ(failure("<r>\n<a></r>"), "Opening and ending tag mismatch: a line 2 and r (line 2, column 8)");
    EXPECT_EQ(failure("<!DOCTYPE r [\n<!ENTITY x 'y'>\n]>\n<r>\n<a></r>"),
              "Opening and ending tag mismatch: a line 5 and r (line 5, column 8)");
    EXPECT_EQ(failure("<!-- \xC3\xA4 --><r><b:c/></r>"),
              "Namespace prefix b on c is not defined (line 1, column 18)");
}

TEST(XMLUtilsTest, TransformerWritesTheRequestedDoctype) {
    auto document = XMLUtils::parse(XMLUtils::toInputSource("<!DOCTYPE x [<!ELEMENT x ANY>]><p:x xmlns:p='urn:p'/>"));
    Transformer transformer;
    transformer.setOutputProperty(Transformer::DOCTYPE_SYSTEM, "");
    EXPECT_EQ(XMLUtils::transformDocumentToString(document, transformer),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE p:x SYSTEM \"\">\n<p:x xmlns:p=\"urn:p\"/>\n");
    EXPECT_THROW(transformer.setOutputProperty("indent", "yes"), IllegalArgumentException);
}

}  // namespace
