#include "core/LiteString.h"

#include <cstdlib>
#include <cstring>

char CLiteString::s_empty[1] = {'\0'};

CLiteString::CLiteString(const char* text)
{
    if (text)
        Set(text, std::strlen(text), nullptr, 0);
}

CLiteString::CLiteString(const CLiteString& other)
{
    Set(other.m_text, other.GetLength(), nullptr, 0);
}

CLiteString::~CLiteString()
{
    if (m_text != s_empty)
        std::free(m_text);
}

size_t CLiteString::GetLength() const
{
    return std::strlen(m_text);
}

void CLiteString::Set(const char* a, size_t aLength, const char* b, size_t bLength)
{
    char* text = s_empty;
    if (aLength + bLength > 0) {
        text = static_cast<char*>(std::malloc(aLength + bLength + 1));
        if (!text)
            return; // out of memory: the old value stays
        std::memcpy(text, a, aLength);
        if (bLength)
            std::memcpy(text + aLength, b, bLength);
        text[aLength + bLength] = '\0';
    }
    if (m_text != s_empty)
        std::free(m_text);
    m_text = text;
}

CLiteString& CLiteString::operator=(const CLiteString& other)
{
    if (this != &other)
        Set(other.m_text, other.GetLength(), nullptr, 0);
    return *this;
}

CLiteString& CLiteString::operator=(char c)
{
    Set(&c, c ? 1 : 0, nullptr, 0);
    return *this;
}

CLiteString& CLiteString::operator=(const char* text)
{
    if (text)
        Set(text, std::strlen(text), nullptr, 0);
    return *this;
}

CLiteString& CLiteString::operator+=(const CLiteString& other)
{
    const CLiteString copy(other); // other may be this string
    Set(m_text, GetLength(), copy.m_text, copy.GetLength());
    return *this;
}

CLiteString& CLiteString::operator+=(char c)
{
    if (c)
        Set(m_text, GetLength(), &c, 1);
    return *this;
}

CLiteString& CLiteString::operator+=(const char* text)
{
    if (text) {
        const CLiteString copy(text); // text may point into this string
        Set(m_text, GetLength(), copy.m_text, copy.GetLength());
    }
    return *this;
}

CLiteString operator+(const CLiteString& a, const CLiteString& b)
{
    CLiteString result(a);
    result += b;
    return result;
}

CLiteString operator+(const CLiteString& a, char c)
{
    CLiteString result(a);
    result += c;
    return result;
}

CLiteString operator+(char c, const CLiteString& a)
{
    CLiteString result;
    result = c;
    result += a;
    return result;
}

CLiteString operator+(const CLiteString& a, const char* text)
{
    CLiteString result(a);
    result += text;
    return result;
}
