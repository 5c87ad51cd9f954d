#pragma once
// How the form window lays out a static text so that it breaks where it does on paper:
// the lines are found once on a reference context, and at any other scale each line's
// letters are squeezed (never its blanks) until it is no wider than it was there.

#include <string>
#include <string_view>
#include <vector>

class CDC;

struct FormTextLine
{
    size_t start = 0;          // the line's first byte in the text
    size_t length = 0;         // its bytes (the blank that ended it is not one of them)
    int referenceWidth = 0;    // the widest it may be drawn, in layout units
    std::vector<int> advances; // fitted advances of its bytes in layout units; empty: natural
};

struct FormTextLayout
{
    std::vector<FormTextLine> lines;
    int lineHeight = 0; // layout units on the context the lines were fitted to
};

// Breaks the text into lines of at most boxWidth layout units as measured on the
// reference context (the record's font selected): the rest of the text when it fits or
// has no blank, else up to the last blank that fits, else its first word. A line may
// be drawn as wide as it is there, or on `alsoAsWide` (when given) if that is wider.
std::vector<FormTextLine> BreakFormText(CDC& reference, std::string_view text, int boxWidth, CDC* alsoAsWide = nullptr);

// Fits a line to the context (the record's font selected): when it is wider there than
// at natural size, the difference is taken from its letters in proportion to their
// widths (then one unit a letter a round, until it is no wider in device units). The
// blanks keep their whole width: words never run together.
void FitFormTextLine(CDC& dc, std::string_view text, FormTextLine& line);
