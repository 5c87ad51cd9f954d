#pragma once
// A pull reader of XML text, for the replies of the online services. It reads start
// tags, end tags and text one at a time; names come without their namespace prefix,
// texts with every character reference decoded, both as the system's text
// (Windows-1252). A reply cut short or malformed ends the reading with an error, and
// what was read before it stays read. A document type that declares entities is such
// an error: the replies never declare any, and their references could make a small
// reply expand into a large text.

#include <memory>
#include <string>
#include <string_view>

class CXmlReader
{
public:
    enum class Token
    {
        StartElement,
        EndElement,
        Text,
        End, // the end of the document, or an error (HasError)
    };

    explicit CXmlReader(std::string_view xml);
    ~CXmlReader();
    CXmlReader(const CXmlReader&) = delete;
    CXmlReader& operator=(const CXmlReader&) = delete;

    // The next start tag, end tag or text (comments, processing instructions and the
    // document type are passed over).
    Token ReadNext();
    // The element's local name (StartElement, EndElement).
    std::string Name() const;
    // The text (Text), character references decoded.
    std::string Text() const;

    bool HasError() const;
    // The toolkit's description of the error and where it stands.
    std::string ErrorText() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
