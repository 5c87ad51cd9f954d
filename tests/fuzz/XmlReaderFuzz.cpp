// Any bytes as XML handed to the pull reader that the online services' replies go
// through: it gives start tags, end tags and texts until the end or an error, never
// crashes, hangs or reads outside the text; names and texts are bounded by the input
// (a character reference decodes to at most two bytes of the system's text), a text cut
// to a few characters is that short, every end tag closes the start tag open, no
// element the toolkit reads lies deeper than the reader's limit (its look over the
// bytes agrees with the toolkit's reading), and an error says what it was.

#include "platform/system/XmlReader.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    CXmlReader reader(xml);
    std::vector<std::string> open;
    size_t tokens = 0;
    for (CXmlReader::Token token = reader.ReadNext(); token != CXmlReader::Token::End; token = reader.ReadNext()) {
        FuzzCheck(++tokens <= size + 1); // every token stands for some bytes of the text
        switch (token) {
        case CXmlReader::Token::StartElement:
            FuzzCheck(!reader.Name().empty() && reader.Name().size() <= size);
            open.push_back(reader.Name());
            FuzzCheck(open.size() <= CXmlReader::kDeepest);
            break;
        case CXmlReader::Token::EndElement:
            FuzzCheck(!open.empty() && open.back() == reader.Name());
            open.pop_back();
            break;
        case CXmlReader::Token::Text:
            FuzzCheck(reader.Text().size() <= 2 * size);
            FuzzCheck(reader.Text(3).size() <= 3);
            break;
        case CXmlReader::Token::End:
            break;
        }
    }
    FuzzCheck(!reader.HasError() || !reader.ErrorText().empty());
    // Reading past the end stays at the end.
    FuzzCheck(reader.ReadNext() == CXmlReader::Token::End);
    return 0;
}
