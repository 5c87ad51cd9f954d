#include "html/HTMLTokenizer.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

bool IsAsciiLetter(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsAsciiDigit(int c)
{
    return c >= '0' && c <= '9';
}

int AsciiUpper(int c)
{
    return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

std::string TrimBlanks(const std::string& text)
{
    size_t first = 0;
    size_t last = text.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// Bytes that the engine uses inside a text block for its own placeholders (a form
// control, an image). Page content must never be able to forge one.
constexpr unsigned char kControlPlaceholder = 2;
constexpr unsigned char kImagePlaceholder = 4;

} // namespace

CHTMLException::CHTMLException(std::string message) : m_message(std::move(message))
{
    if (m_message.size() > 127)
        m_message.resize(127);
}

bool CHTMLException::GetErrorMessage(char* buffer, size_t size) const
{
    if (!buffer || size == 0)
        return true;
    const size_t n = std::min(size - 1, m_message.size());
    std::memcpy(buffer, m_message.data(), n);
    buffer[n] = '\0';
    return true;
}

int ParseMarkupNumber(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && IsAsciiDigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX)
            value = static_cast<long long>(INT_MAX) + 1; // saturates; sign applied below
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

void CHTMLTokenizer::SetInput(const char* text, size_t length)
{
    m_pos = reinterpret_cast<const unsigned char*>(text);
    m_end = m_pos ? m_pos + length : nullptr;
    m_pushed = -1;
    m_ch = m_upper = kEndOfInput;
    m_token = Token::End;
    m_tokenText.clear();
    m_attributes.clear();
    m_headingLevel = 0;
    ResetOpenCounts();
}

int CHTMLTokenizer::ReadByte()
{
    while (m_pos < m_end) {
        const unsigned char b = *m_pos++;
        if (b == kControlPlaceholder || b == kImagePlaceholder)
            continue;
        if (b == kEndOfInput)
            m_pos = m_end; // a byte 26 ends the page: nothing after it is read
        return b;
    }
    return kEndOfInput;
}

void CHTMLTokenizer::ReadChar(bool insideComment)
{
    int c;
    if (m_pushed >= 0) {
        c = m_pushed;
        m_pushed = -1;
    } else {
        c = ReadByte();
    }
    // Every line end (CR LF, LF CR, a lone CR or LF) reads as one CR.
    if (c == '\r' || c == '\n') {
        const int next = ReadByte();
        const bool pair = (c == '\r' && next == '\n') || (c == '\n' && next == '\r');
        if (!pair)
            m_pushed = next;
        c = kLineEnd;
    }
    if (c == '\t')
        c = ' ';
    m_ch = c;
    m_upper = AsciiUpper(c);
    if (c == kEndOfInput && insideComment)
        throw CHTMLException("Open Comment at End of HTML File");
}

void CHTMLTokenizer::NextChar()
{
    for (;;) {
        ReadChar(false);
        if (m_ch != '<')
            return;
        const int next = ReadByte();
        if (next != '!') {
            m_pushed = next;
            return;
        }
        ReadChar(true);
        if (m_ch == '-') {
            ReadChar(true);
            if (m_ch == '-') {
                SkipCommentBody();
                continue;
            }
        }
        // A declaration (<!DOCTYPE ...>): everything up to and including the next '>'.
        while (m_ch != '>')
            ReadChar(true);
    }
}

void CHTMLTokenizer::SkipCommentBody()
{
    ReadChar(true);
    for (;;) {
        while (m_ch != '-')
            ReadChar(true);
        ReadChar(true);
        if (m_ch != '-')
            continue; // a single '-': the search goes on from this character
        while (m_ch == '-')
            ReadChar(true);
        while (m_ch == ' ' || m_ch == kLineEnd)
            ReadChar(true);
        if (m_ch == '>')
            return;
    }
}

void CHTMLTokenizer::SkipBlanks()
{
    while (m_ch == ' ' || m_ch == kLineEnd)
        NextChar();
}

void CHTMLTokenizer::NextToken()
{
    m_tokenText.clear();
    if (m_ch == kEndOfInput) {
        m_token = Token::End;
        return;
    }
    if (m_ch == '<') {
        ReadTag();
        return;
    }
    if (m_ch == '&') {
        ReadEntity();
        return;
    }
    if (ReadText()) {
        m_token = Token::Text;
        return;
    }
    m_token = Token::Char;
    m_tokenText.assign(1, static_cast<char>(m_ch));
    NextChar();
}

void CHTMLTokenizer::ReadTag()
{
    NextChar();
    bool closing = false;
    if (m_ch == '/') {
        closing = true;
        NextChar();
    }
    std::string name;
    while (IsAsciiLetter(m_ch)) {
        if (name.size() < kMaxTagName)
            name += static_cast<char>(m_upper);
        NextChar();
    }
    const int id = name.empty() ? Token::UnknownTag : LookupTag(name, closing);
    SkipBlanks();
    m_headingLevel = 0;
    if ((id == Token::H || id == Token::EndH) && m_ch >= '1' && m_ch <= '6') {
        m_headingLevel = m_ch - '0';
        NextChar();
    }
    const bool keep = KeepsAttributes(id) && !closing;
    if (keep)
        m_attributes.clear();
    CHTMLAttribute attribute;
    while (ReadAttribute(attribute)) {
        if (keep)
            m_attributes.push_back(std::move(attribute));
        attribute = CHTMLAttribute();
    }
    while (m_ch != '>' && m_ch != kEndOfInput)
        NextChar();
    NextChar();
    m_token = id;
    m_tokenText.clear();
}

std::string CHTMLTokenizer::ReadName()
{
    std::string name;
    while (IsAsciiLetter(m_ch)) {
        if (name.size() < kMaxTagName)
            name += static_cast<char>(m_upper);
        NextChar();
    }
    return name;
}

bool CHTMLTokenizer::ReadAttribute(CHTMLAttribute& out)
{
    out.id = Token::UnknownAttribute;
    SkipBlanks();
    const std::string name = ReadName();
    if (name.empty())
        return false;
    out.id = LookupAttribute(name);
    SkipBlanks();
    out.text.clear();
    out.number = out.id == Attr::BORDER ? 1 : 0; // a bare BORDER means a border of 1
    if (m_ch != '=')
        return true;
    NextChar();
    SkipBlanks();
    if (m_ch == '"' || m_ch == '\'')
        ReadQuotedValue(out);
    else if (m_ch == '+' || m_ch == '-' || IsAsciiDigit(m_ch))
        ReadNumber(out);
    else
        ReadWordValue(out);
    out.number = ClampAttributeNumber(out.id, out.number);
    return true;
}

void CHTMLTokenizer::ReadQuotedValue(CHTMLAttribute& out)
{
    const int quote = m_ch;
    const int token = m_token;
    NextChar();
    std::string text;
    while (m_ch != quote && m_ch != kEndOfInput) {
        if (m_ch == kLineEnd) {
            NextChar();
        } else if (m_ch == '&') {
            ReadEntity();
            text += m_tokenText;
        } else {
            text += static_cast<char>(m_ch);
            NextChar();
        }
    }
    NextChar();
    m_token = token;
    m_tokenText.clear();
    out.text = TrimBlanks(text);
    std::string_view number = out.text;
    if (!number.empty() && number.back() == '%')
        number.remove_suffix(1);
    out.number = ParseMarkupNumber(number);
}

void CHTMLTokenizer::ReadNumber(CHTMLAttribute& out)
{
    std::string text;
    if (m_ch == '+' || m_ch == '-') {
        text += static_cast<char>(m_ch);
        NextChar();
    }
    while (m_ch != ' ' && m_ch != kLineEnd && m_ch != '>' && m_ch != '%' && m_ch != kEndOfInput) {
        text += static_cast<char>(m_upper);
        NextChar();
    }
    SkipBlanks();
    out.number = ParseMarkupNumber(text);
    if (m_ch == '%') {
        text += '%';
        NextChar();
    }
    out.text = std::move(text);
}

void CHTMLTokenizer::ReadWordValue(CHTMLAttribute& out)
{
    std::string text;
    while (m_ch != ' ' && m_ch != kLineEnd && m_ch != '>' && m_ch != kEndOfInput) {
        text += static_cast<char>(m_ch);
        NextChar();
    }
    out.text = std::move(text);
}

void CHTMLTokenizer::ReadEntity()
{
    NextChar();
    std::string text;
    if (m_ch == '#') {
        NextChar();
        std::string digits;
        while (digits.size() < 4 && IsAsciiDigit(m_ch)) {
            digits += static_cast<char>(m_ch);
            NextChar();
        }
        if (digits.size() < 4) {
            bool semicolon = false;
            if (m_ch == ';') {
                semicolon = true;
                NextChar();
            }
            const int n = digits.empty() ? -1 : ParseMarkupNumber(digits);
            // Only printable characters, TAB and LF may be written as numbers; every other
            // code stays as written (and so can never forge a control byte).
            if (n >= 0 && n <= 255 && (n == 9 || n == 10 || n >= 32))
                text.assign(1, n == 9 ? ' ' : static_cast<char>(n));
            else
                text = "&#" + digits + (semicolon ? ";" : "");
        } else {
            text = "&#" + digits;
        }
    } else {
        std::string name;
        while (name.size() < 7 && (IsAsciiLetter(m_ch) || IsAsciiDigit(m_ch))) {
            name += static_cast<char>(m_ch);
            NextChar();
        }
        if (name.size() < 7) {
            bool semicolon = false;
            if (m_ch == ';') {
                semicolon = true;
                NextChar();
            }
            const int code = LookupEntity(name);
            if (code >= 0)
                text.assign(1, static_cast<char>(code));
            else
                text = "&" + name + (semicolon ? ";" : "");
        } else {
            text = "&" + name;
        }
    }
    m_token = Token::Text;
    m_tokenText = std::move(text);
}

bool CHTMLTokenizer::ReadText()
{
    m_tokenText.clear();
    while (m_tokenText.size() < kMaxTextRun) {
        const int c = m_ch;
        if (c == '&' || c == '<' || c == '>' || c == kEndOfInput)
            break;
        if (c == ' ' || c == kLineEnd) {
            m_tokenText += ' ';
            SkipBlanks();
            continue;
        }
        // Control characters and bytes 128..255 written directly never enter a text run:
        // pages write those characters as references.
        if (c < 32 || c >= 128)
            break;
        m_tokenText += static_cast<char>(c);
        NextChar();
    }
    return !m_tokenText.empty();
}

void CHTMLTokenizer::ResetOpenCounts()
{
    std::fill(std::begin(m_open), std::end(m_open), 0);
}

void CHTMLTokenizer::OpenScope(std::initializer_list<int> ids)
{
    for (int id : ids) {
        if (id >= 0 && id < Token::ListEnd)
            ++m_open[id];
    }
}

void CHTMLTokenizer::CloseScope(std::initializer_list<int> ids)
{
    for (int id : ids) {
        if (id >= 0 && id < Token::ListEnd && m_open[id] > 0)
            --m_open[id];
    }
}

bool CHTMLTokenizer::IsOneOf(int id, std::initializer_list<int> ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
