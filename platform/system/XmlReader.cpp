#include "platform/system/XmlReader.h"

#include "platform/system/Text.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <algorithm>
#include <vector>

namespace {

constexpr size_t kNone = std::string_view::npos;

// Where the toolkit must stop reading, and why; at == kNone when the text may be read whole.
struct Refusal
{
    size_t at = kNone;
    std::string why;
};

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A start or end tag from its '<': where its '>' is, within kLongestTag bytes (kNone
// when it runs past them or to the end of the text), how many attributes it gives and
// how many of them declare namespaces. A quote opens an attribute's value only after
// '=', as in the toolkit's reading; inside a value '>' ends nothing.
struct Tag
{
    size_t end = kNone;
    size_t attributes = 0;
    size_t namespaces = 0;
    bool empty = false; // "<name ... />"
};

Tag ReadTag(std::string_view x, size_t at)
{
    Tag tag;
    const size_t limit = std::min(x.size(), at + CXmlReader::kLongestTag);
    char quote = 0;
    bool afterEquals = false;
    size_t word = kNone; // where the bare word being read started
    std::string_view lastWord;
    for (size_t i = at + 1; i < limit; ++i) {
        const char c = x[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        const bool wordChar = !IsSpace(c) && c != '=' && c != '>' && c != '/' && c != '"' && c != '\'';
        if (word != kNone && !wordChar) {
            lastWord = x.substr(word, i - word);
            word = kNone;
        }
        if (wordChar) {
            if (word == kNone)
                word = i;
            afterEquals = false;
        } else if (c == '>') {
            tag.end = i;
            tag.empty = x[i - 1] == '/';
            return tag;
        } else if (c == '=') {
            ++tag.attributes;
            if (lastWord == "xmlns" || lastWord.starts_with("xmlns:"))
                ++tag.namespaces;
            afterEquals = true;
        } else if ((c == '"' || c == '\'') && afterEquals) {
            quote = c;
            afterEquals = false;
        }
    }
    return tag;
}

// The end of a declaration (<!DOCTYPE ...>) within kLongestTag bytes, its quoted
// literals passed over; kNone when it runs past them. inner: it has an internal subset.
size_t ReadDeclaration(std::string_view x, size_t at, bool& inner)
{
    const size_t limit = std::min(x.size(), at + CXmlReader::kLongestTag);
    char quote = 0;
    for (size_t i = at + 2; i < limit; ++i) {
        const char c = x[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            inner = true;
            return i;
        } else if (c == '>') {
            return i;
        }
    }
    return kNone;
}

// The encodings in which every byte below 0x80 is the ASCII character, so that the
// look-over below sees the markup the toolkit will see.
bool IsAsciiCompatible(std::string_view name)
{
    for (const char* known : {"UTF-8", "UTF8", "US-ASCII", "ASCII", "USASCII", "ISO-8859-1", "ISO_8859-1", "LATIN1",
                              "WINDOWS-1252", "CP1252"})
        if (EqualsNoCase(name, known))
            return true;
    return false;
}

// The encoding an XML declaration ("<?xml version=... encoding=...?>") names; "" when
// none.
std::string_view DeclaredEncoding(std::string_view declaration)
{
    const size_t key = declaration.find("encoding");
    if (key == kNone)
        return {};
    size_t i = declaration.find_first_not_of(" \t\r\n", key + 8);
    if (i == kNone || declaration[i] != '=')
        return {};
    i = declaration.find_first_not_of(" \t\r\n", i + 1);
    if (i == kNone || (declaration[i] != '"' && declaration[i] != '\''))
        return {};
    const size_t end = declaration.find(declaration[i], i + 1);
    return end == kNone ? declaration.substr(i + 1) : declaration.substr(i + 1, end - i - 1);
}

// The body of a comment or CDATA section: from after its "<!--" or "<![CDATA[" to its
// "-->" or "]]>".
struct Section
{
    size_t start = 0;
    size_t end = 0;
    bool comment = false;
};

// One pass over the text, in the toolkit's own reading of markup: comments and CDATA
// sections end at their first "-->" and "]]>", instructions at "?>", tags at their
// first '>' outside a quoted value. The comments and CDATA sections whose bodies are at
// least longest bytes long go into sections, in order.
Refusal LookOverMarkup(std::string_view x, size_t longest, std::vector<Section>& sections)
{
    size_t depth = 0;
    size_t namespaces = 0;
    size_t elements = 0;
    std::vector<size_t> declared; // the namespace declarations of each open element
    const auto tooLong = [](size_t at) {
        return Refusal{at, "markup longer than " + std::to_string(CXmlReader::kLongestTag) + " bytes"};
    };
    for (size_t at = x.find('<'); at != kNone; at = x.find('<', at)) {
        const std::string_view rest = x.substr(at);
        if (rest.starts_with("<!--") || rest.starts_with("<![CDATA[")) {
            const bool comment = rest[2] == '-';
            const size_t start = at + (comment ? 4 : 9);
            const size_t end = x.find(comment ? "-->" : "]]>", start);
            if (end == kNone) {
                // Cut short: the toolkit says so, once it has read up to the end.
                if (x.size() - start >= longest)
                    sections.push_back({start, x.size(), comment});
                break;
            }
            if (end - start >= longest)
                sections.push_back({start, end, comment});
            at = end + 3;
            continue;
        }
        if (rest.starts_with("<?")) {
            const size_t end = x.find("?>", at + 2);
            if ((end == kNone ? x.size() : end + 2) - at > CXmlReader::kLongestTag)
                return tooLong(at);
            if (end == kNone)
                break;
            const std::string_view instruction = x.substr(at, end - at);
            if (instruction.size() > 5 && EqualsNoCase(instruction.substr(2, 3), "xml") && IsSpace(instruction[5])) {
                const std::string_view encoding = DeclaredEncoding(instruction);
                if (!encoding.empty() && !IsAsciiCompatible(encoding))
                    return {at, "the encoding " + std::string(encoding) + " (not one of the services)"};
            }
            at = end + 2;
            continue;
        }
        if (rest.starts_with("<!")) {
            bool inner = false;
            const size_t end = ReadDeclaration(x, at, inner);
            if (inner)
                return {at, "a document type with declarations"};
            if (end == kNone) {
                if (x.size() - at > CXmlReader::kLongestTag)
                    return tooLong(at);
                break;
            }
            at = end + 1;
            continue;
        }
        const Tag tag = ReadTag(x, at);
        if (tag.end == kNone) {
            if (x.size() - at > CXmlReader::kLongestTag)
                return tooLong(at);
            break; // a tag cut short: the toolkit says so
        }
        if (rest.starts_with("</")) {
            if (depth > 0) {
                --depth;
                namespaces -= declared.back();
                declared.pop_back();
            }
        } else {
            if (tag.attributes > CXmlReader::kMostAttributes)
                return {at, "an element with more than " + std::to_string(CXmlReader::kMostAttributes) + " attributes"};
            if (namespaces + tag.namespaces > CXmlReader::kMostNamespaces)
                return {at, "more than " + std::to_string(CXmlReader::kMostNamespaces) + " namespace declarations"};
            // An empty element ("<a/>") lies one level deeper than the elements open
            // around it, as every other does: the toolkit reads it as a start and an end.
            if (depth + 1 > CXmlReader::kDeepest)
                return {at, "elements nested more than " + std::to_string(CXmlReader::kDeepest) + " deep"};
            if (++elements > CXmlReader::kMostElements)
                return {at, "more than " + std::to_string(CXmlReader::kMostElements) + " elements"};
            if (!tag.empty) {
                ++depth;
                namespaces += tag.namespaces;
                declared.push_back(tag.namespaces);
            }
        }
        at = tag.end + 1;
    }
    return {};
}

// The first piece the toolkit must not read: a NUL (no text of the services has one; in
// UTF-16 or UTF-32 every ASCII character comes with them, and the markup seen above would
// not be the toolkit's), or the first refused piece of markup before it.
Refusal LookOver(std::string_view x, size_t longest, std::vector<Section>& sections)
{
    const size_t nul = x.find('\0');
    Refusal refusal = LookOverMarkup(x.substr(0, nul), longest, sections);
    if (refusal.at == kNone && nul != kNone)
        refusal = {nul, "a NUL character (the text is not in an encoding of the services)"};
    return refusal;
}

// "line L, column C" of a byte of the text, both counted from 1.
std::string Where(std::string_view x, size_t at)
{
    size_t line = 1;
    size_t lineStart = 0;
    for (size_t i = x.find('\n'); i != kNone && i < at; i = x.find('\n', i + 1)) {
        ++line;
        lineStart = i + 1;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1);
}

// How far from a piece's end a place to cut a section is looked for.
constexpr size_t kCutReach = 256;

// Whether a section may be cut before x[cut], so that the two sections made of it read
// as the one did: not inside a character of several bytes, not between a carriage return
// and what follows it (a CR LF read as one line end would become two), and in a comment
// not after a '-' (the first part would end in "--->", which a comment may not; a body
// with "--" in it stays refused, since "--" is never cut apart).
bool MayCut(std::string_view x, const Section& section, size_t cut)
{
    const char before = x[cut - 1];
    return (static_cast<unsigned char>(x[cut]) & 0xC0) != 0x80 && before != '\r' && !(section.comment && before == '-');
}

// Where to cut a section near want, after the byte after and inside the body: the
// nearest place before want that may be cut, else the nearest after it. Where none lies
// within reach, the bytes there are not a text of the services anyway, and want is the
// cut.
size_t CutIn(std::string_view x, const Section& section, size_t after, size_t want)
{
    const size_t nearest = std::max({after + 1, section.start + 1, want > kCutReach ? want - kCutReach : 0});
    for (size_t cut = want; cut >= nearest; --cut) {
        if (MayCut(x, section, cut))
            return cut;
    }
    const size_t furthest = std::min({want + kCutReach, section.end, x.size()});
    for (size_t cut = want + 1; cut < furthest; ++cut) {
        if (MayCut(x, section, cut))
            return cut;
    }
    return want;
}

} // namespace

struct CXmlReader::Impl
{
    QXmlStreamReader reader;
    // The part of the text the toolkit may read, and how much of it it has been given.
    std::string_view text;
    size_t given = 0;
    size_t piece = kPiece;
    // The comments and CDATA sections of a piece or more, and the next one a piece may
    // end in.
    std::vector<Section> sections;
    size_t nextSection = 0;
    // Why the toolkit was given only the text before a piece of markup; "" when none.
    std::string refusal;
    bool ended = false;

    // Gives the toolkit the next piece; false when it has had everything. The toolkit
    // reads a comment or CDATA section that goes on past the end of what it was given
    // again from its start with each piece: a piece that would end inside one ends it
    // there ("-->" or "]]>") and the next piece opens another, so that each piece is
    // read once. The text of a CDATA section so cut comes as several texts.
    bool GiveMore()
    {
        if (given >= text.size())
            return false;
        size_t end = given + std::min(piece, text.size() - given);
        const char* close = nullptr;
        while (nextSection < sections.size() && sections[nextSection].end <= end)
            ++nextSection;
        if (nextSection < sections.size()) {
            const Section& section = sections[nextSection];
            if (section.start < end && end < section.end && end < text.size()) {
                end = CutIn(text, section, given, end);
                close = section.comment ? "--><!--" : "]]><![CDATA[";
            }
        }
        QByteArray bytes(text.data() + given, static_cast<qsizetype>(end - given));
        if (close)
            bytes.append(close);
        reader.addData(bytes);
        given = end;
        return true;
    }
};

CXmlReader::CXmlReader(std::string_view xml) : CXmlReader(xml, kPiece) {}

CXmlReader::CXmlReader(std::string_view xml, size_t piece) : m_impl(std::make_unique<Impl>())
{
    m_impl->piece = std::max<size_t>(piece, 1);
    const Refusal refusal = LookOver(xml, m_impl->piece, m_impl->sections);
    if (refusal.at != kNone) {
        m_impl->refusal = "The reply was refused at " + Where(xml, refusal.at) + ": " + refusal.why + ".";
        xml = xml.substr(0, refusal.at);
    }
    m_impl->text = xml;
    m_impl->GiveMore();
}

CXmlReader::~CXmlReader() = default;

CXmlReader::Token CXmlReader::ReadNext()
{
    auto& reader = m_impl->reader;
    while (!m_impl->ended) {
        if (reader.atEnd()) {
            // The end of a piece is not the end of the text.
            if (reader.error() != QXmlStreamReader::PrematureEndOfDocumentError || !m_impl->GiveMore())
                break;
        }
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            return Token::StartElement;
        case QXmlStreamReader::EndElement:
            return Token::EndElement;
        case QXmlStreamReader::Characters:
            return Token::Text;
        case QXmlStreamReader::Invalid:
            break; // the end of a piece, or an error: see above
        case QXmlStreamReader::DTD:
            // No reply of the services declares entities. A document that does is
            // refused, so that no reference expands a small reply into a large text.
            if (!reader.entityDeclarations().isEmpty()) {
                reader.raiseError("entity declarations are not accepted");
                m_impl->ended = true;
                return Token::End;
            }
            break;
        default:
            break;
        }
    }
    m_impl->ended = true;
    return Token::End;
}

std::string CXmlReader::Name() const
{
    return Utf8ToCp1252(m_impl->reader.name().toString().toStdString());
}

std::string CXmlReader::Text(size_t most) const
{
    const QStringView text = m_impl->reader.text();
    const QByteArray utf8 = text.left(static_cast<qsizetype>(std::min<size_t>(most, text.size()))).toUtf8();
    return Utf8ToCp1252(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

bool CXmlReader::HasError() const
{
    const auto& reader = m_impl->reader;
    // The text before a refused piece may read as a whole document: the refusal is still
    // the reply's error once the reading got there.
    return reader.hasError() || (m_impl->ended && !m_impl->refusal.empty());
}

std::string CXmlReader::ErrorText() const
{
    const auto& reader = m_impl->reader;
    // A refused piece is the reply's fault even where the toolkit, given only the text
    // before it, found that text cut short or malformed.
    if (m_impl->ended && !m_impl->refusal.empty())
        return m_impl->refusal;
    return Utf8ToCp1252(reader.errorString().toStdString()) + " (line " + std::to_string(reader.lineNumber()) +
           ", column " + std::to_string(reader.columnNumber()) + ")";
}
