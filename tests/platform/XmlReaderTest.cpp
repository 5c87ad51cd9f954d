// The pull reader of the online services' replies: tags and texts in order, references
// decoded, and a document declaring entities refused before any of them expands.

#include "platform/system/XmlReader.h"

#include <gtest/gtest.h>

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
    EXPECT_NE(reader.ErrorText().find("entity declarations"), std::string::npos) << reader.ErrorText();

    // A document type without declarations is read as before.
    CXmlReader plain("<!DOCTYPE r><r>x</r>");
    EXPECT_EQ(Tokens(plain), (std::vector<std::string>{"<r", "x", ">r"}));
    EXPECT_FALSE(plain.HasError());
}
