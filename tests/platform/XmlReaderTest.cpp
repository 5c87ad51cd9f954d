// The pull reader of the online services' replies: tags and texts in order, references
// decoded, a document declaring entities refused before any of them expands, and
// hostile replies at the downloads' 4 MB cap refused before the toolkit reads them.

#include "platform/system/XmlReader.h"
#include "tests/support/BulkText.h"
#include "tests/support/HeapPeak.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// Every token read, as "<name", ">name" or the text, until the end or an error.
std::vector<std::string> Tokens(CXmlReader& reader)
{
    std::vector<std::string> tokens;
    for (auto token = reader.ReadNext(); token != CXmlReader::Token::End; token = reader.ReadNext()) {
        if (token == CXmlReader::Token::StartElement)
            tokens.push_back("<" + reader.Name());
        else if (token == CXmlReader::Token::EndElement)
            tokens.push_back(">" + reader.Name());
        else
            tokens.push_back(reader.Text());
    }
    return tokens;
}

} // namespace

TEST(XmlReader, TagsAndTextsComeInOrderWithReferencesDecoded)
{
    CXmlReader reader("<?xml version=\"1.0\"?><!-- c --><a:r xmlns:a=\"urn:x\"><a:i>Caf&#233; &amp; co</a:i></a:r>");
    EXPECT_EQ(Tokens(reader), (std::vector<std::string>{"<r", "<i", "Caf\xE9 & co", ">i", ">r"}));
    EXPECT_FALSE(reader.HasError());
}

// Declared entities would let a reply of a few hundred bytes expand into texts of
// hundreds of kilobytes (every reference to up to 4096 characters): such a document is
// refused, with nothing of its body read.
TEST(XmlReader, ADocumentDeclaringEntitiesIsRefused)
{
    std::string body;
    for (int i = 0; i < 100; ++i)
        body += "&f;";
    CXmlReader reader("<!DOCTYPE r [<!ENTITY e \"0123456789abcdef0123456789abcdef\">"
                      "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]><r>" +
                      body + "</r>");
    EXPECT_TRUE(Tokens(reader).empty());
    EXPECT_TRUE(reader.HasError());
    EXPECT_NE(reader.ErrorText().find("a document type with declarations"), std::string::npos) << reader.ErrorText();

    // A document type without declarations is read as before.
    CXmlReader plain("<!DOCTYPE r><r>x</r>");
    EXPECT_EQ(Tokens(plain), (std::vector<std::string>{"<r", "x", ">r"}));
    EXPECT_FALSE(plain.HasError());
}

namespace {

constexpr size_t kCap = size_t(4) << 20; // the largest reply a download keeps

std::string Attributes(size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += " a" + std::to_string(i) + "=\"\"";
    return text;
}

std::string Times(const std::string& unit, size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += unit;
    return text;
}

// The tokens of "<first>" and then count "<name>".
std::vector<std::string> Opened(const std::string& first, size_t count, const std::string& name)
{
    std::vector<std::string> tokens{"<" + first};
    tokens.insert(tokens.end(), count, "<" + name);
    return tokens;
}

// Text in the EBCDIC code page 037, where '<' is 0x4C: a reader of bytes as ASCII sees
// no markup in it.
std::string Ebcdic(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c >= 'a' && c <= 'i')
            out += static_cast<char>(0x81 + (c - 'a'));
        else if (c >= 'j' && c <= 'r')
            out += static_cast<char>(0x91 + (c - 'j'));
        else if (c >= 's' && c <= 'z')
            out += static_cast<char>(0xA2 + (c - 's'));
        else if (c >= '0' && c <= '9')
            out += static_cast<char>(0xF0 + (c - '0'));
        else
            out += c == '<' ? '\x4C' : c == '>' ? '\x6E' : c == '=' ? '\x7E' : c == '"' ? '\x7F' : '\x40';
    }
    return out;
}

// ASCII text in UTF-16, least significant byte first.
std::string Utf16(const std::string& text)
{
    std::string out(2 * text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i)
        out[2 * i] = text[i];
    return out;
}

} // namespace

// The toolkit's reader takes time in the square of an element's attributes (a 4 MB
// element of attributes took minutes) and memory in the depth of open elements (a 4 MB
// reply of unclosed elements took 258 MB). Each such reply is refused, what stands
// before the refused piece is still read, and the reading takes less memory than a
// quarter of the reply's own size and no more time than a linear pass: a tenth of a
// second in the sanitizer build, bounded at ten so that a loaded machine passes and the
// toolkit's minutes still fail.
TEST(XmlReader, HostileRepliesAreRefusedQuicklyAndInLittleMemory)
{
    const struct
    {
        const char* what;
        std::string xml;
        std::vector<std::string> before; // the tokens read before the refusal
        const char* why;
    } cases[] = {
        {"one element of 4 MB of attributes",
         BulkText(kCap, "<OFX><W2", Numbered(" a", "=\"\""), "/></OFX>"),
         {"<OFX"},
         "markup longer than 4096 bytes"},
        {"one attribute of 4 MB",
         BulkText(kCap, "<OFX a=\"", Repeated("x"), "\"/>"),
         {},
         "markup longer than 4096 bytes"},
        {"an end tag of 4 MB",
         BulkText(kCap, "<OFX></", Repeated("OFX"), ">"),
         {"<OFX"},
         "markup longer than 4096 bytes"},
        {"an instruction of 4 MB",
         BulkText(kCap, "<?p ", Repeated("x>"), "?><r/>"),
         {},
         "markup longer than 4096 bytes"},
        {"a tag cut short after 4 MB",
         BulkText(kCap, "<OFX><W2 a=\"\"", Repeated(" "), ""),
         {"<OFX"},
         "markup longer than 4096 bytes"},
        {"elements of 33 attributes",
         BulkText(kCap, "<OFX>", Repeated("<W2" + Attributes(33) + "/>"), "</OFX>"),
         {"<OFX"},
         "an element with more than 32 attributes"},
        {"unclosed nesting", BulkText(kCap, "", Repeated("<a>"), ""), std::vector<std::string>(64, "<a"),
         "elements nested more than 64 deep"},
        {"empty elements one level past the deepest", BulkText(kCap, "<r>" + Times("<a>", 63), Repeated("<a/>"), ""),
         Opened("r", 63, "a"), "elements nested more than 64 deep"},
        {"deep nesting, closed",
         BulkText(kCap, "", Repeated("<a><b><c><d><e><f><g><h>"), "") + std::string(8, ' '),
         {"<a", "<b", "<c", "<d", "<e", "<f", "<g", "<h", "<a", "<b", "<c", "<d", "<e", "<f", "<g", "<h",
          "<a", "<b", "<c", "<d", "<e", "<f", "<g", "<h", "<a", "<b", "<c", "<d", "<e", "<f", "<g", "<h",
          "<a", "<b", "<c", "<d", "<e", "<f", "<g", "<h", "<a", "<b", "<c", "<d", "<e", "<f", "<g", "<h",
          "<a", "<b", "<c", "<d", "<e", "<f", "<g", "<h", "<a", "<b", "<c", "<d", "<e", "<f", "<g", "<h"},
         "elements nested more than 64 deep"},
        {"namespaces declared level on level",
         BulkText(kCap, "", Repeated("<n xmlns:p0=\"u\" xmlns:p1=\"u\" xmlns:p2=\"u\" xmlns:p3=\"u\" xmlns:p4=\"u\">"),
                  ""),
         std::vector<std::string>(6, "<n"), "more than 32 namespace declarations"},
        {"defaults declared for the element's attributes",
         BulkText(kCap, "<!DOCTYPE r [<!ATTLIST r", Numbered(" a", " CDATA \"x\""), ">]><r/>"),
         {},
         "a document type with declarations"},
        {"attributes in a code page that hides the markup",
         "<?xml version=\"1.0\" encoding=\"IBM037\"?>" + Ebcdic(BulkText(kCap, "<r", Numbered(" a", "=\"\""), "/>")),
         {},
         "the encoding IBM037"},
        {"attributes in UTF-16",
         "\xFF\xFE" + Utf16(BulkText(kCap, "<r", Numbered(" a", "=\"\""), "/>").substr(0, kCap / 2 - 2)),
         {},
         "a NUL character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GE(c.xml.size(), kCap - 64);
        ASSERT_LE(c.xml.size(), kCap + 1024);
        std::vector<std::string> tokens;
        bool error = false;
        std::string errorText;
        const auto start = std::chrono::steady_clock::now();
        const int64_t memory = PeakMemoryGrowth([&] {
            CXmlReader reader(c.xml);
            tokens = Tokens(reader);
            error = reader.HasError();
            errorText = reader.ErrorText();
        });
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::seconds(10));
        EXPECT_LE(memory, static_cast<int64_t>(kCap / 4)) << "bytes held at most";
        EXPECT_EQ(tokens, c.before);
        EXPECT_TRUE(error);
        EXPECT_NE(errorText.find(c.why), std::string::npos) << errorText;
    }
}

// What the replies hold reads as before, up to each limit: markup characters inside
// quoted values, instructions, comments and CDATA; 32 attributes, 64 levels, 32
// namespace declarations in force and a tag of 4096 bytes.
TEST(XmlReader, RepliesWithinTheLimitsReadWhole)
{
    const std::string tag4096 = "<r a=\"" + std::string(CXmlReader::kLongestTag - 9, 'x') + "\"/>";
    ASSERT_EQ(tag4096.size(), CXmlReader::kLongestTag);
    std::string deep, deepTokens;
    for (size_t i = 0; i < CXmlReader::kDeepest; ++i)
        deep += "<d>";
    for (size_t i = 0; i < CXmlReader::kDeepest; ++i)
        deep += "</d>";
    std::string namespaces;
    for (int level = 0; level < 4; ++level) {
        namespaces += "<n";
        for (int i = 0; i < 8; ++i)
            namespaces += " xmlns:p" + std::to_string(level * 8 + i) + "=\"urn:x\"";
        namespaces += ">";
    }
    namespaces += "<p31:v/></n></n></n></n>";
    const struct
    {
        const char* what;
        std::string xml;
        size_t tokens;
    } cases[] = {
        {"a SOAP reply",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:xsi=\"x\" xmlns:xsd=\"y\">"
         "<soap:Body><R xmlns=\"urn:r\">1</R></soap:Body></soap:Envelope>",
         7},
        {"markup in values, instructions, comments and CDATA",
         "<?OFX OFXHEADER=\"200\" a=\"<b>\"?><r a=\"-->\" b='x>\"y'><!-- <c d> --><![CDATA[<e><e><e>]]></r>", 3},
        {"32 attributes", "<r" + Attributes(32) + "/>", 2},
        {"64 levels", deep, 2 * CXmlReader::kDeepest},
        {"an empty element at the 64th level", "<r>" + Times("<a>", 62) + "<a/>" + Times("</a>", 62) + "</r>",
         2 * CXmlReader::kDeepest},
        {"32 namespace declarations in force", namespaces, 10},
        {"a tag of 4096 bytes", tag4096, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CXmlReader reader(c.xml);
        EXPECT_EQ(Tokens(reader).size(), c.tokens);
        EXPECT_FALSE(reader.HasError()) << reader.ErrorText();
    }
}

namespace {

// What a reading gives, the texts between two tags joined: "<name", ">name", the text,
// and "error" when it ends in one.
std::vector<std::string> Reading(CXmlReader& reader)
{
    std::vector<std::string> read;
    bool inText = false;
    for (auto token = reader.ReadNext(); token != CXmlReader::Token::End; token = reader.ReadNext()) {
        if (token == CXmlReader::Token::Text) {
            if (!inText)
                read.emplace_back();
            read.back() += reader.Text();
        } else {
            read.push_back((token == CXmlReader::Token::StartElement ? "<" : ">") + reader.Name());
        }
        inText = token == CXmlReader::Token::Text;
    }
    if (reader.HasError())
        read.emplace_back("error");
    return read;
}

} // namespace

// A comment or CDATA section longer than a piece is closed where the piece ends and
// another opened: wherever that falls (beside a CR LF, inside a character of several
// bytes, beside '-' or ']'), the text reads as when given whole, and a section refused
// whole (a "--" in a comment, a comment ending in '-', one cut short) is refused in
// pieces too.
TEST(XmlReader, ATextCutIntoPiecesReadsAsWhenGivenWhole)
{
    const std::string unit = "a-b]c]]d\r\ne\xC3\xA9-f\xE2\x82\xAC\r\n--]";
    const std::string cdata = Times(unit, 6);
    std::string comment = Times("a-b]\r\n\xC3\xA9-c\xE2\x82\xAC\r\nd", 6);
    const struct
    {
        const char* what;
        std::string xml;
        bool error;
    } cases[] = {
        {"a CDATA section", "<r>x<![CDATA[" + cdata + "]]>y<![CDATA[" + cdata + "]]></r>", false},
        {"a comment", "<r>x<!--" + comment + "-->y<!--" + comment + "--></r>", false},
        {"a comment with \"--\"", "<r><!--" + comment + "--" + comment + "--></r>", true},
        {"a comment ending in '-'", "<r><!--" + comment + "---></r>", true},
        {"a comment cut short", "<r><!--" + comment, true},
        {"a CDATA section cut short", "<r><![CDATA[" + cdata, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CXmlReader whole(c.xml, c.xml.size());
        const std::vector<std::string> read = Reading(whole);
        EXPECT_EQ(read.back() == "error", c.error) << whole.ErrorText();
        for (size_t piece = 1; piece < 48; ++piece) {
            SCOPED_TRACE("pieces of " + std::to_string(piece));
            CXmlReader inPieces(c.xml, piece);
            const std::vector<std::string> readInPieces = Reading(inPieces);
            // What comes before an error counts for nothing: the error is the reading.
            if (c.error)
                EXPECT_EQ(readInPieces.back(), "error");
            else
                EXPECT_EQ(readInPieces, read);
        }
    }
}

// A reply of one comment or one CDATA section of 4 MB is read in time in proportion to
// its size and in less memory than the reply's own size: given in pieces that ended
// inside the section, the toolkit read it again from its start with each (1.5 s and nine
// times the reply's size).
TEST(XmlReader, ALongCommentOrCdataSectionIsReadInLittleTimeAndMemory)
{
    const std::string content = BulkText(kCap, "", Repeated("x\xC3\xA9\r\n"), "");
    for (const bool comment : {true, false}) {
        SCOPED_TRACE(comment ? "a comment" : "a CDATA section");
        const std::string xml = comment ? "<r>a<!--" + content + "-->b</r>" : "<r><![CDATA[" + content + "]]></r>";
        std::string text;
        text.reserve(content.size());
        bool error = true;
        const auto start = std::chrono::steady_clock::now();
        const int64_t memory = PeakMemoryGrowth([&] {
            CXmlReader reader(xml);
            for (auto token = reader.ReadNext(); token != CXmlReader::Token::End; token = reader.ReadNext()) {
                if (token == CXmlReader::Token::Text)
                    text += reader.Text();
            }
            error = reader.HasError();
        });
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_FALSE(error);
        // In the system's text, each CR LF one line end.
        EXPECT_TRUE(text == (comment ? "ab" : Times("x\xE9\n", content.size() / 5))) << text.size();
        EXPECT_LT(took, std::chrono::seconds(10));
        EXPECT_LE(memory, static_cast<int64_t>(xml.size())) << "bytes held at most";
    }
}
