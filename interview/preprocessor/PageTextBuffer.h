#pragma once
// PageTextBuffer: the output writer of the page preprocessor and of the search-hit
// filter. It writes straight into its target string's characters and sets the
// target's length only when it hands the buffer back, growing by 256 characters
// beyond the need, so that a page is copied without an allocation per character.

#include <cstddef>
#include <string>
#include <string_view>

class PageTextBuffer
{
public:
    PageTextBuffer() = default;
    ~PageTextBuffer() { Release(); }
    PageTextBuffer(const PageTextBuffer&) = delete;
    PageTextBuffer& operator=(const PageTextBuffer&) = delete;

    // Writes into target from its start (the characters it holds are kept until
    // overwritten).
    void Attach(std::string* target);
    // Hands the length written back and takes a buffer of n characters, keeping what
    // was written.
    void Reserve(size_t n);
    void Append(std::string_view text);
    void Append(const char* text) { Append(std::string_view(text ? text : "")); }
    void AppendChar(char c);
    // The target then holds exactly the characters written.
    void Release();

    size_t GetLength() const { return m_length; }
    size_t GetCapacity() const { return m_capacity; }

private:
    std::string* m_target = nullptr;
    size_t m_length = 0;
    size_t m_capacity = 0;
    bool m_held = false;
};
