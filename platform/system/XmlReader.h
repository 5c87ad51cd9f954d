#pragma once
// A pull reader of XML text, for the replies of the online services. It reads start
// tags, end tags and text one at a time; names come without their namespace prefix,
// texts with every character reference decoded, both as the system's text
// (Windows-1252). A reply cut short or malformed ends the reading with an error, and
// what was read before it stays read. A document type that declares anything (entities,
// default attributes) is such an error: the replies never declare any, and declarations
// could make a small reply expand into a large text or give an element any number of
// attributes.
//
// The toolkit's reader takes time that grows with the square of an element's attributes
// and memory with the depth of open elements, so a hostile reply of a few megabytes
// could hold the program for minutes. The text is first looked over in one pass, and
// the toolkit reads only what comes before the first piece of markup longer than
// kLongestTag, a start tag with more than kMostAttributes attributes, an element deeper
// than kDeepest, more than kMostNamespaces namespace declarations in force at once, or
// the element after the first kMostElements; that piece is then the error. No reply of
// the services comes near these limits. The toolkit's time for each element is small
// but adds up: a reply of megabytes of elements of a few bytes each would hold the
// window for a second, and the limit keeps the reading of any reply to a fraction of that.
//
// The toolkit is given the text a piece at a time. It reads a comment or CDATA section
// that goes on past the end of what it was given again from its start with each new
// piece, so one of megabytes would cost the square of its pieces: a piece never ends
// inside one. Where it would, the section is closed there and another opened, at a place
// where the cut changes nothing the toolkit checks or reads.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class CXmlReader
{
public:
    static constexpr size_t kLongestTag = 4096; // bytes of one tag, declaration or instruction
    static constexpr size_t kMostAttributes = 32;
    static constexpr size_t kDeepest = 64;
    static constexpr size_t kMostNamespaces = 32;
    // Elements in the whole text: more than a return's 200 copies of W-2s or sales could
    // take from a reply, each at its fullest.
    static constexpr size_t kMostElements = 20000;

    enum class Token
    {
        StartElement,
        EndElement,
        Text,
        End, // the end of the document, or an error (HasError)
    };

    // The toolkit is given the text this many bytes at a time, so that it never holds
    // more than a few times a piece of it.
    static constexpr size_t kPiece = 64 * 1024;

    // Reads xml where it stands: the text must stay unchanged while the reader lives.
    explicit CXmlReader(std::string_view xml);
    // The same, giving the toolkit piece bytes at a time: however the text is cut into
    // pieces, it reads the same (the fuzz target reads in small pieces to show it).
    CXmlReader(std::string_view xml, size_t piece);
    ~CXmlReader();
    CXmlReader(const CXmlReader&) = delete;
    CXmlReader& operator=(const CXmlReader&) = delete;

    // The next start tag, end tag or text (comments, processing instructions and the
    // document type are passed over). The text between two tags may come as several
    // texts (a CDATA section is one text of its own, a long one several).
    Token ReadNext();
    // The element's local name (StartElement, EndElement).
    std::string Name() const;
    // The text (Text), character references decoded; at most its first `most`
    // characters, so that a reader wanting a few need not copy a text of megabytes.
    std::string Text(size_t most = std::string::npos) const;

    bool HasError() const;
    // What the error was and where it stands.
    std::string ErrorText() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
