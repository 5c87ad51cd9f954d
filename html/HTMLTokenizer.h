#pragma once
// The reading half of the page parser: the character reader (line ends, comments and
// declarations, the end-of-input byte) and the tokenizer that turns page text into
// tags with their attributes, text runs and decoded character references, plus the
// open-scope counters the builder uses to end nested constructs at closing tags.

#include "html/HTMLAttribute.h"
#include "html/MarkupTables.h"

#include <cstddef>
#include <exception>
#include <initializer_list>
#include <string>

// The one failure the parser reports: a comment or declaration still open at the end of
// the page.
class CHTMLException : public std::exception
{
public:
    explicit CHTMLException(std::string message);
    const char* what() const noexcept override { return m_message.c_str(); }
    // Copies the message into buffer (never more than size bytes, terminator included).
    bool GetErrorMessage(char* buffer, size_t size) const;

private:
    std::string m_message; // at most 127 characters
};

class CHTMLTokenizer
{
public:
    // The character that ends input: at the end of the text, and a byte 26 inside it.
    static constexpr int kEndOfInput = 26;
    static constexpr int kLineEnd = 13;
    // Text runs and tag names are cut so that no token grows without bound.
    static constexpr size_t kMaxTextRun = 100;
    static constexpr size_t kMaxTagName = 150;

    // Reads length bytes from text (not copied: it must outlive the reading); NextChar
    // then makes the first character current.
    void SetInput(const char* text, size_t length);

    // Advances one character, skipping comments and declarations ("<!...").
    void NextChar();
    // Skips blanks and line ends.
    void SkipBlanks();
    // Reads the next token from the current character.
    void NextToken();

    int CurrentChar() const { return m_ch; }
    int Token() const { return m_token; }
    const std::string& TokenText() const { return m_tokenText; }
    // The attributes of the last tag whose attributes are kept (KeepsAttributes).
    const CHTMLAttributeList& Attributes() const { return m_attributes; }
    // The level digit of the last H tag read (0 when it had none).
    int HeadingLevel() const { return m_headingLevel; }

    // Open-scope counters: a nested parse stops, without consuming it, at a token whose
    // scope an outer parse opened.
    void ResetOpenCounts();
    void OpenScope(std::initializer_list<int> ids);
    void CloseScope(std::initializer_list<int> ids);
    bool IsOpen(int id) const { return id >= 0 && id < Token::ListEnd && m_open[id] > 0; }
    static bool IsOneOf(int id, std::initializer_list<int> ids);

protected:
    int ReadByte();
    void ReadChar(bool insideComment);
    void SkipCommentBody();
    void ReadTag();
    bool ReadAttribute(CHTMLAttribute& out);
    std::string ReadName();
    void ReadQuotedValue(CHTMLAttribute& out);
    void ReadNumber(CHTMLAttribute& out);
    void ReadWordValue(CHTMLAttribute& out);
    void ReadEntity();
    bool ReadText();

    int m_ch = kEndOfInput; // the current character
    int m_upper = kEndOfInput;
    int m_pushed = -1; // one pushed-back raw byte, -1 for none
    const unsigned char* m_pos = nullptr;
    const unsigned char* m_end = nullptr;

    int m_token = Token::End;
    std::string m_tokenText;
    CHTMLAttributeList m_attributes;
    int m_headingLevel = 0;
    int m_open[Token::ListEnd] = {};
};

// The value of a number written in page text: optional blanks and sign, then digits up to
// the first other character; 0 without digits, held within the range of int.
int ParseMarkupNumber(std::string_view text);
