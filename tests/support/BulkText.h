#pragma once
// Texts of a few megabytes built from a repeated piece, for the tests and benchmarks of
// what such input costs (hostile server replies at their size cap).

#include <charconv>
#include <functional>
#include <string>

// Appends one piece; the number counts the pieces from 0.
using BulkPiece = std::function<void(std::string& text, size_t number)>;

// head, then pieces until the text is at least size long less tail, then tail.
inline std::string BulkText(size_t size, const std::string& head, const BulkPiece& piece, const std::string& tail)
{
    std::string text = head;
    text.reserve(size + tail.size() + 1024);
    for (size_t i = 0; text.size() + tail.size() < size; ++i)
        piece(text, i);
    return text + tail;
}

// The same unit each time (appended a kilobyte at a time).
inline BulkPiece Repeated(const std::string& unit)
{
    std::string run;
    while (run.size() < 1024)
        run += unit;
    return [run](std::string& text, size_t) { text += run; };
}

// before, the piece's number, after: " a0=\"\"", " a1=\"\"" ...
inline BulkPiece Numbered(const std::string& before, const std::string& after)
{
    return [before, after](std::string& text, size_t number) {
        char digits[24];
        text += before;
        text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
        text += after;
    };
}
