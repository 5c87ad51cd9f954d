#pragma once
// The input mask of a field edit, applied after each typed character: one mask
// character per text position, '#' a digit, 'c' a letter, anything else a literal the
// filter writes itself (the dashes of an SSN, the slashes of a date). It also completes
// dates as they are typed (1/ becomes 01/) and refuses impossible months and days. The
// filter only shapes typing; the whole entry is checked again when it is stored
// (core/FieldValidation.h), so a paste cannot slip past it.

#include "platform/system/Constants.h"

#include <string>
#include <string_view>

struct MaskResult
{
    std::string text; // the text after the filter
    int caret = 0;    // where the caret goes
    // -1 none; else the refusal kind of the character just typed: 0 not allowed here,
    // 1 a month outside 1-12, 2 a day outside 1-31. The character is removed again.
    int refusal = -1;
    // The length limit stopped a digit from following a literal: the edit beeps.
    bool beep = false;
    // A date's four-digit year is below 1900: ask whether it is right; when not, the
    // text is cut to its first six characters (month and day).
    bool askYear = false;
};

// Applies the mask to text after a character was typed; caret is one past it. limit is
// the edit's length limit. Without a mask, or with the caret outside it, nothing changes.
MaskResult ApplyFieldMask(std::string_view text, int caret, std::string_view mask, WORD entryType, int limit);

// The first two characters form a month 1-12; characters 4 and 5 (1-based) a day 1-31;
// characters 7-10 a year of 1900 or later.
bool IsMonthValid(std::string_view text);
bool IsDayValid(std::string_view text);
bool IsYearValid(std::string_view text);
bool HasSecondDecimalPoint(std::string_view text);
