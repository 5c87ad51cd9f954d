#pragma once
// CLiteString: a small heap string for records that are copied about in numbers. An
// empty string points at one shared static text and allocates nothing. Every change
// allocates the new text first; when that fails the string keeps its old value.

#include <cstddef>

class CLiteString
{
public:
    CLiteString() = default;
    CLiteString(const char* text); // null gives the empty string
    CLiteString(const CLiteString& other);
    ~CLiteString();

    CLiteString& operator=(const CLiteString& other);
    CLiteString& operator=(char c);
    CLiteString& operator=(const char* text); // null changes nothing
    CLiteString& operator+=(const CLiteString& other);
    CLiteString& operator+=(char c); // the character 0 appends nothing
    CLiteString& operator+=(const char* text);

    const char* c_str() const { return m_text; }
    operator const char*() const { return m_text; }
    size_t GetLength() const;
    bool IsEmpty() const { return *m_text == '\0'; }

private:
    // Replaces the text with a + b, or keeps it when memory runs out.
    void Set(const char* a, size_t aLength, const char* b, size_t bLength);

    static char s_empty[1];
    char* m_text = s_empty;
};

CLiteString operator+(const CLiteString& a, const CLiteString& b);
CLiteString operator+(const CLiteString& a, char c);
CLiteString operator+(char c, const CLiteString& a);
CLiteString operator+(const CLiteString& a, const char* text);
