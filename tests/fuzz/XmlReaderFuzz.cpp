// Any bytes as XML handed to the pull reader that the online services' replies go
// through: it gives start tags, end tags and texts until the end or an error, never
// crashes, hangs or reads outside the text; names and texts are bounded by the input
// (a character reference decodes to at most two bytes of the system's text), a text cut
// to a few characters is that short, every end tag closes the start tag open, no
// element the toolkit reads lies deeper than the reader's limit (its look over the
// bytes agrees with the toolkit's reading), and an error says what it was. Given to the
// toolkit in small pieces (a comment or CDATA section closed and opened again at each
// piece's end), a text read whole without an error reads the same.

#include "platform/system/XmlReader.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Reads the text, checking each token; what was read ("<name", ">name", the texts
// between two tags joined), with "error" at the end when the reading ended in one.
std::vector<std::string> Read(CXmlReader& reader, size_t size)
{
    std::vector<std::string> read;
    std::vector<std::string> open;
    size_t tokens = 0;
    bool inText = false;
    for (CXmlReader::Token token = reader.ReadNext(); token != CXmlReader::Token::End; token = reader.ReadNext()) {
        // Every token stands for some bytes of the text (a CDATA section cut into pieces
        // for some bytes of each piece).
        FuzzCheck(++tokens <= 2 * size + 1);
        switch (token) {
        case CXmlReader::Token::StartElement:
            FuzzCheck(!reader.Name().empty() && reader.Name().size() <= size);
            open.push_back(reader.Name());
            FuzzCheck(open.size() <= CXmlReader::kDeepest);
            read.push_back("<" + reader.Name());
            break;
        case CXmlReader::Token::EndElement:
            FuzzCheck(!open.empty() && open.back() == reader.Name());
            open.pop_back();
            read.push_back(">" + reader.Name());
            break;
        case CXmlReader::Token::Text:
            FuzzCheck(reader.Text().size() <= 2 * size);
            FuzzCheck(reader.Text(3).size() <= 3);
            if (!inText)
                read.emplace_back();
            read.back() += reader.Text();
            break;
        case CXmlReader::Token::End:
            break;
        }
        inText = token == CXmlReader::Token::Text;
    }
    FuzzCheck(!reader.HasError() || !reader.ErrorText().empty());
    // Reading past the end stays at the end.
    FuzzCheck(reader.ReadNext() == CXmlReader::Token::End);
    if (reader.HasError())
        read.emplace_back("error");
    return read;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    CXmlReader whole(xml);
    const std::vector<std::string> read = Read(whole, size);
    // Pieces of 1 to 64 bytes, as the last byte says.
    CXmlReader inPieces(xml, size == 0 ? 1 : 1 + data[size - 1] % 64);
    const std::vector<std::string> readInPieces = Read(inPieces, size);
    // A text read whole without an error reads the same in pieces. (One with an error
    // may not: the toolkit finds some errors only in what it was given, such as bytes
    // that are not of the text's encoding, or more after the document's end.)
    if (read.empty() || read.back() != "error")
        FuzzCheck(readInPieces == read);
    return 0;
}
