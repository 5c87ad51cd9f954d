#pragma once
// Text inside the system is 8-bit Windows-1252, as return files, archives and pages
// hold it. These convert at the toolkit's boundary and compare without regard to case.

#include <string>
#include <string_view>

// Windows-1252 bytes to UTF-8. The five bytes that code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same number.
std::string Cp1252ToUtf8(std::string_view text);

// UTF-8 to Windows-1252; a character the code page cannot hold becomes '?', and so
// does a malformed UTF-8 sequence.
std::string Utf8ToCp1252(std::string_view text);

// One Windows-1252 byte's Unicode code point, and the reverse (-1 when unmapped).
char32_t Cp1252ToUnicode(unsigned char byte);
int UnicodeToCp1252(char32_t codePoint);

// Case mapping of Windows-1252 letters (ASCII, the accented Latin letters, and the
// pairs Š/š, Œ/œ, Ž/ž, Ÿ/ÿ). ASCII, most of what is mapped (entry and field names), is
// mapped inline.
char ToUpper1252Extended(char c); // the bytes from 0x80
inline char ToUpper1252(char c)
{
    if (static_cast<unsigned char>(c) >= 0x80)
        return ToUpper1252Extended(c);
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}
char ToLower1252(char c);
std::string MakeUpper(std::string_view text);
std::string MakeLower(std::string_view text);

// Comparison without regard to case: <0, 0 or >0, as the framework's CompareNoCase.
int CompareNoCase(std::string_view a, std::string_view b);
// The order a person reads lists in: without regard to case, and a run of digits by its
// value ("line 7" before "line 10" and "line 75"); texts that differ only in the digits'
// leading zeros (or not at all) fall back to CompareNoCase, so that the order is total.
int CompareNatural(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// The text with '&', '<' and '>' written as entities and the characters 128 to 255 as
// numeric references ("&#233;"), so that a page shows it as text: the page engine shows
// no byte above 127 written directly.
std::string EscapeHtml(std::string_view text);

// Removes blanks (space, tab, CR, LF) from either end.
std::string Trim(std::string_view text);
