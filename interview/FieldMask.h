#pragma once
// The input mask of a field edit, applied after each typed character: one mask
// character per text position, '#' a digit, 'c' a letter, anything else a literal the
// filter writes itself (the dashes of an SSN, the slashes of a date). It also completes
// dates as they are typed (1/ becomes 01/) and refuses impossible months and days. The
// filter only shapes typing; the whole entry is checked again when it is stored
// (core/FieldValidation.h), so a paste cannot slip past it.

#include "platform/system/Constants.h"

#include <algorithm>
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
    // TypeOverSelection: the character would pass the edit's length limit.
    bool full = false;
};

// Applies the mask to text after a character was typed; caret is one past it. limit is
// the edit's length limit. Without a mask, or with the caret outside it, nothing changes.
MaskResult ApplyFieldMask(std::string_view text, int caret, std::string_view mask, WORD entryType, int limit);

// One character typed over the selection [selStart, selEnd) of text, judged before the
// edit changes: the text it makes, shaped by shape (ApplyFieldMask or a stricter set of
// rules, given the new text and the caret one past the character), and where the caret
// goes. A character the rules refuse (refusal >= 0), or one that would pass the limit
// (refusal 0 where there is a mask, else only a beep), leaves text and caret as they
// were: a refused key changes nothing, whether or not it was typed over a selection.
// The text as it stands, its caret at the selection's start, the selection [selStart,
// selEnd) brought inside the text: what a refused change leaves.
inline MaskResult KeptAsItWas(std::string_view text, int& selStart, int& selEnd)
{
    const int length = static_cast<int>(text.size());
    selStart = std::clamp(selStart, 0, length);
    selEnd = std::clamp(selEnd, selStart, length);
    MaskResult kept;
    kept.text = std::string(text);
    kept.caret = selStart;
    return kept;
}

template <typename Shape>
MaskResult TypeOverSelection(std::string_view text, int selStart, int selEnd, char typed, bool masked, int limit,
                             Shape&& shape)
{
    MaskResult kept = KeptAsItWas(text, selStart, selEnd);
    std::string after = std::string(text.substr(0, static_cast<size_t>(selStart))) + typed +
                        std::string(text.substr(static_cast<size_t>(selEnd)));
    if (limit > 0 && static_cast<int>(after.size()) > limit) {
        kept.full = true;
        kept.beep = true;
        if (masked)
            kept.refusal = 0;
        return kept;
    }
    MaskResult result = shape(std::string_view(after), selStart + 1);
    if (result.refusal >= 0) {
        kept.refusal = result.refusal;
        kept.beep = result.beep;
        return kept;
    }
    return result;
}

// A pasted text typed over the selection [selStart, selEnd) of text one character at a
// time, each through TypeOverSelection as a key would be, so that it is shaped as typing
// it would shape it (a pasted 123456789 becomes an SSN's 123-45-6789). Where groupCommas,
// a comma goes in as it is: an amount copied as it is shown (1,234.56) pastes into
// another amount. The first character refused refuses the whole paste: text and caret as
// they were, with its refusal (0 where the length limit stopped it). A year question is
// passed on (askYear); nothing else of the steps' beeps stays.
template <typename Shape>
MaskResult PasteOverSelection(std::string_view text, int selStart, int selEnd, std::string_view pasted,
                              bool groupCommas, int limit, Shape&& shape)
{
    MaskResult kept = KeptAsItWas(text, selStart, selEnd);
    MaskResult typed = kept;
    bool askYear = false;
    int from = selStart;
    int to = selEnd;
    for (const char c : pasted) {
        if (groupCommas && c == ',') {
            if (limit > 0 && static_cast<int>(typed.text.size()) - (to - from) + 1 > limit) {
                kept.refusal = 0;
                return kept;
            }
            typed.text.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), 1, c);
            typed.caret = from + 1;
        } else {
            const MaskResult step = TypeOverSelection(typed.text, from, to, c, true, limit, shape);
            // A digit the limit kept from following a literal is lost: no paste drops one.
            if (step.refusal >= 0 || step.beep) {
                kept.refusal = step.refusal >= 0 ? step.refusal : 0;
                return kept;
            }
            askYear = askYear || step.askYear;
            typed = step;
        }
        from = to = typed.caret;
    }
    typed.askYear = askYear;
    typed.beep = false;
    return typed;
}

// The first two characters form a month 1-12; characters 4 and 5 (1-based) a day 1-31;
// characters 7-10 a year of 1900 or later.
bool IsMonthValid(std::string_view text);
bool IsDayValid(std::string_view text);
bool IsYearValid(std::string_view text);
bool HasSecondDecimalPoint(std::string_view text);
