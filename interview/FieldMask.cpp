/*
 * Judges the character just typed against its mask position and returns the shaped text, the new
 * caret and any refusal or question. The caret is one past that character, so both the mask and
 * the text are read at caret - 1. ApplyFieldMask works on a copy and leaves the input text
 * unchanged, which lets its later steps still read what was typed. Digits, letters and literals
 * take separate branches, and the year question and the removal of a refused character come last
 * for all of them.
 */
#include "interview/FieldMask.h"

#include "core/TaxModuleInterface.h"

#include <cctype>

namespace {

bool IsDigit(char c)
{
    // The cast matters: isdigit is undefined for a negative char, which accented characters can
    // be.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsLetter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// The leading digits of a piece of text, as a number (-1 when there are none).
int Number(std::string_view text, size_t from, size_t count)
{
    // Starting from -1 keeps "no digits" apart from a typed 0. Reading stops at the first
    // non-digit, so "1/" read from 0 for two characters gives 1.
    int value = -1;
    for (size_t i = from; i < from + count && i < text.size() && IsDigit(text[i]); ++i)
        value = (value < 0 ? 0 : value * 10) + (text[i] - '0');
    return value;
}

bool IsAmount(WORD type)
{
    return type == FIELD_MONEY || type == FIELD_INTEGER || type == FIELD_DECIMAL;
}

// A character an amount takes where its mask wants a digit: a blank, one decimal point,
// a minus sign in front.
bool AmountTakes(char c, std::string_view text, int caret)
{
    // The text already holds the typed character, so a point is refused only when it makes two. A
    // minus passes only as the first character.
    return c == ' ' || (c == '.' && !HasSecondDecimalPoint(text)) || (c == '-' && caret == 1);
}

bool StartsWithDigit(std::string_view text)
{
    return !text.empty() && IsDigit(text[0]);
}

bool IsDied(std::string_view text)
{
    // The first letter alone decides, because the filter runs while the word is still incomplete.
    return !text.empty() && (text[0] == 'd' || text[0] == 'D');
}

// The month and day checks when the slash after them is typed (or a digit in its place).
int DateRefusalAt(std::string_view text, int caret)
{
    // Caret 3 is the position after MM and caret 6 the one after MM/DD. The values returned are
    // the refusal kinds of MaskResult.
    if (caret == 3 && !IsMonthValid(text))
        return 1;
    if (caret == 6 && !IsDayValid(text))
        return 2;
    return -1;
}

} // namespace

bool IsMonthValid(std::string_view text)
{
    const int month = Number(text, 0, 2);
    return month >= 1 && month <= 12;
}

bool IsDayValid(std::string_view text)
{
    const int day = Number(text, 3, 2);
    return day >= 1 && day <= 31;
}

bool IsYearValid(std::string_view text)
{
    // A year still being typed is not valid yet: all ten characters of MM/DD/YYYY must be there.
    return text.size() >= 10 && Number(text, 6, 4) >= 1900;
}

bool HasSecondDecimalPoint(std::string_view text)
{
    const size_t first = text.find('.');
    return first != std::string_view::npos && text.find('.', first + 1) != std::string_view::npos;
}

MaskResult ApplyFieldMask(std::string_view text, int caret, std::string_view mask, WORD entryType, int limit)
{
    MaskResult result;
    result.text = std::string(text);
    result.caret = caret;
    // Characters beyond the end of the mask pass unjudged. This test also keeps the indexing below
    // in range.
    if (mask.empty() || caret < 1 || caret > static_cast<int>(mask.size()) || caret > static_cast<int>(text.size()))
        return result;
    const char m = mask[caret - 1];
    const char t = text[caret - 1];
    std::string& n = result.text;
    int refusal = -1;
    // A date entry that begins with anything but a digit skips the date checks, so words can be
    // typed in a date field.
    const bool dateDigits = entryType == FIELD_DATE && StartsWithDigit(text);

    if (m == '#') {
        if (!IsDigit(t)) {
            if (IsAmount(entryType)) {
                if (!AmountTakes(t, text, caret))
                    refusal = 0;
            } else if (entryType == FIELD_DATE) {
                if (dateDigits) {
                    // A separator typed early completes the month or the day with a 0.
                    if ((t == '.' || t == '/' || t == '-') && caret == 2 && IsMonthValid(text)) {
                        // "1/" becomes "01/": the 0 takes the first place, the 1 replaces the
                        // typed separator, and the slash is appended. The caret goes from 2 to 3.
                        n[0] = '0';
                        n[1] = text[0];
                        n += '/';
                        ++result.caret;
                    } else if ((t == '.' || t == '/' || t == '-') && caret == 5 && IsDayValid(text)) {
                        // The same for the day: "01/5-" becomes "01/05/", with the caret going
                        // from 5 to 6.
                        n[3] = '0';
                        n[4] = text[3];
                        n += '/';
                        ++result.caret;
                    } else {
                        refusal = 0;
                    }
                }
            } else if (entryType == FIELD_SSN) {
                if (!IsDied(text))
                    refusal = 0;
            } else {
                refusal = 0;
            }
        }
    } else if (m == 'c') {
        if (!IsLetter(t))
            refusal = 0;
    } else if (t == m) {
        if (dateDigits)
            refusal = DateRefusalAt(text, caret);
    } else if (caret < static_cast<int>(mask.size()) && mask[caret] == '#') {
        if (IsDigit(t)) {
            if (dateDigits)
                refusal = DateRefusalAt(text, caret);
            // A digit typed where a literal belongs: "012" at caret 3 becomes "01/2" with caret 4.
            // At the limit only the literal fits, and the digit is lost with a beep.
            if (refusal < 0) {
                // The literal goes in, and the digit after it.
                n[caret - 1] = m;
                if (static_cast<int>(text.size()) >= limit) {
                    result.beep = true;
                } else {
                    // The tail comes from text, not n, because the literal has already overwritten
                    // the digit in n.
                    n = n.substr(0, caret) + std::string(text.substr(caret - 1));
                    ++result.caret;
                }
            }
        } else if (IsAmount(entryType)) {
            if (!AmountTakes(t, text, caret))
                refusal = 0;
        } else if (entryType == FIELD_DATE) {
            if (dateDigits) {
                if (t != '.' && t != '-' && t != '/')
                    refusal = 0;
                else
                    refusal = DateRefusalAt(text, caret);
                // A point or a dash typed as separator is stored as a slash, so "01-" becomes
                // "01/".
                if (refusal < 0)
                    n[caret - 1] = '/';
            }
        } else if (entryType == FIELD_SSN) {
            if (!IsDied(text))
                refusal = 0;
        } else {
            refusal = 0;
        }
    } else if (IsLetter(t)) {
        // Here no digit position follows the literal: the literal takes the letter's place and the
        // letter is appended after it.
        n[caret - 1] = m;
        if (static_cast<int>(text.size()) >= limit) {
            result.beep = true;
        } else {
            n += t;
            ++result.caret;
        }
    } else {
        refusal = 0;
    }

    // Asked only once the tenth character is a digit and was accepted: "01/01/1850" stays in the
    // text and raises the question rather than a refusal.
    if (entryType == FIELD_DATE && caret == 10 && refusal < 0 && text.size() >= 10 && IsDigit(text[9]) &&
        !IsYearValid(text))
        result.askYear = true;
    if (refusal >= 0) {
        // No branch that refuses has changed n, so erasing this one character is enough to undo
        // the key.
        n.erase(static_cast<size_t>(caret - 1), 1);
        result.caret = caret - 1;
        result.refusal = refusal;
    }
    return result;
}
