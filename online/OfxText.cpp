#include "online/OfxText.h"

#include "platform/system/Text.h"
#include "platform/system/XmlReader.h"

#include <algorithm>
#include <cstdlib>

#include <cctype>

namespace {

// The longest value of an element kept: far more than any field or message of a reply
// holds, so that a text of megabytes is not copied whole.
constexpr size_t kLongestValue = 4096;

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-' || c == ':';
}

// "&" starts a reference when a name or "#digits" and ";" follow.
bool StartsReference(std::string_view text, size_t at)
{
    size_t i = at + 1;
    if (i < text.size() && text[i] == '#')
        ++i;
    const size_t start = i;
    while (i < text.size() && std::isalnum(static_cast<unsigned char>(text[i])))
        ++i;
    return i > start && i < text.size() && text[i] == ';';
}

void AppendEscapedText(std::string& out, std::string_view text)
{
    size_t from = 0;
    for (size_t amp = text.find('&'); amp != std::string_view::npos; amp = text.find('&', amp + 1)) {
        if (StartsReference(text, amp))
            continue;
        out.append(text.substr(from, amp - from));
        out += "&amp;";
        from = amp + 1;
    }
    out.append(text.substr(from));
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Whether text starts with "</name>", the name compared without regard to case.
bool StartsWithEndTag(std::string_view text, std::string_view name)
{
    if (text.size() < name.size() + 3 || text[0] != '<' || text[1] != '/' || text[name.size() + 2] != '>')
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i + 2])) != std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// One pass, nothing made for each element but the end tags written: a reply of
// megabytes of elements of a few bytes costs little more than its copy. Past the
// tags the XML reader reads at most, the rest is copied as it stands: the reader
// refuses the reply before it.
std::string SgmlToXml(std::string_view body)
{
    std::string out;
    out.reserve(body.size() + body.size() / 4);
    size_t pos = 0;
    size_t tags = 0;
    while (pos < body.size()) {
        if (++tags > CXmlReader::kMostElements + 1) {
            out += body.substr(pos);
            break;
        }
        const size_t open = body.find('<', pos);
        if (open == std::string_view::npos) {
            AppendEscapedText(out, body.substr(pos));
            break;
        }
        AppendEscapedText(out, body.substr(pos, open - pos));
        const size_t close = body.find('>', open);
        if (close == std::string_view::npos) {
            out += body.substr(open); // a tag cut short: the XML reader reports it
            break;
        }
        const std::string_view tag = body.substr(open, close - open + 1);
        out += tag;
        pos = close + 1;
        if (tag.size() < 3 || tag[1] == '/' || tag[1] == '?' || tag[1] == '!')
            continue;
        size_t nameEnd = 1;
        while (nameEnd < tag.size() - 1 && IsNameChar(tag[nameEnd]))
            ++nameEnd;
        const std::string_view name = tag.substr(1, nameEnd - 1);
        // A leaf element: text follows the start tag. Its end tag is added unless the
        // reply gives it.
        const size_t next = body.find('<', pos);
        const std::string_view value =
            body.substr(pos, next == std::string_view::npos ? body.size() - pos : next - pos);
        if (std::all_of(value.begin(), value.end(), IsBlank))
            continue;
        AppendEscapedText(out, value);
        pos += value.size();
        if (!StartsWithEndTag(body.substr(pos), name)) {
            // Trailing blanks and line ends stay outside the element.
            const size_t trailing = value.size() - value.find_last_not_of(" \t\r\n") - 1;
            const size_t at = out.size() - trailing;
            out.append(name.size() + 3, ' ');
            std::copy_backward(out.begin() + static_cast<std::ptrdiff_t>(at),
                               out.begin() + static_cast<std::ptrdiff_t>(at + trailing), out.end());
            std::string::iterator tagAt = out.begin() + static_cast<std::ptrdiff_t>(at);
            *tagAt++ = '<';
            *tagAt++ = '/';
            tagAt = std::copy(name.begin(), name.end(), tagAt);
            *tagAt = '>';
        }
    }
    return out;
}

// An OFX 1.x reply starts with its header lines; its elements follow the first '<'.
bool IsOfx1Reply(std::string_view reply, size_t first)
{
    return first != std::string_view::npos && StartsWithNoCase(Trim(reply.substr(0, first)), "OFXHEADER:");
}

} // namespace

std::string NormaliseOfxReply(std::string_view reply)
{
    const size_t first = reply.find('<');
    if (first == std::string_view::npos)
        return {};
    if (IsOfx1Reply(reply, first))
        return SgmlToXml(reply.substr(first));
    return std::string(reply.substr(first));
}

bool ParseOfxDate(std::string_view text, int& year, int& month, int& day)
{
    year = month = day = 0;
    if (text.size() < 8)
        return false;
    for (size_t i = 0; i < 8; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    const auto number = [&](size_t at, size_t length) {
        int value = 0;
        for (size_t i = at; i < at + length; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    year = number(0, 4);
    month = number(4, 2);
    day = number(6, 2);
    return true;
}

std::string WalkOfxReply(std::string_view reply, const OfxElementHandlers& handlers)
{
    // An XML reply is read where it stands; only an OFX 1.x reply is rewritten first.
    const size_t first = reply.find('<');
    const bool ofx1 = IsOfx1Reply(reply, first);
    const std::string rewritten = ofx1 ? SgmlToXml(reply.substr(first)) : std::string();
    std::string_view xml;
    if (ofx1)
        xml = rewritten;
    else if (first != std::string_view::npos)
        xml = reply.substr(first);
    CXmlReader reader(xml);
    std::string pending; // the element whose text is being read
    std::string value;
    for (auto token = reader.ReadNext(); token != CXmlReader::Token::End; token = reader.ReadNext()) {
        if (token == CXmlReader::Token::Text) {
            if (!pending.empty() && value.size() < kLongestValue)
                value += reader.Text(kLongestValue - value.size());
            continue;
        }
        const std::string name = MakeUpper(reader.Name());
        if (token == CXmlReader::Token::StartElement) {
            pending = name;
            value.clear();
            if (handlers.start)
                handlers.start(name);
            continue;
        }
        if (name == pending && handlers.value)
            handlers.value(name, Trim(value));
        pending.clear();
        if (handlers.end)
            handlers.end(name);
    }
    return reader.HasError() ? reader.ErrorText() : std::string();
}

std::string XmlEscaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

int64_t ReplyContentLength(const std::string& headers)
{
    for (size_t at = 0; at < headers.size();) {
        const size_t end = std::min(headers.find("\r\n", at), headers.size());
        if (StartsWithNoCase(std::string_view(headers).substr(at, end - at), "Content-Length:"))
            return std::max<int64_t>(0, std::atoll(headers.c_str() + at + 15));
        at = end + 2;
    }
    return -1;
}
