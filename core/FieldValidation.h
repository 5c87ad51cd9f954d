#pragma once
// The checks a typed entry of a tax field passes before it is stored, shared by every
// place where a field is typed (the page's field edits, the form window): the text is
// read by the field's type, compared with the field's range and shape, and either
// refused with the reason the user sees or turned into the value to store. Nothing here
// touches a window; StoreFieldEntry is the one step that writes into the field.

#include "core/TaxModuleInterface.h"

#include <cstdint>
#include <string>
#include <string_view>

// What a field says about the entries it takes.
struct FieldLimits
{
    WORD type = 0;
    bool wholeDollars = false; // FLD_WHOLEDOLLARS: amounts are rounded to whole dollars
    int64_t moneyMin = 0;      // cents
    int64_t moneyMax = 0;
    int32_t integerMin = 0;
    int32_t integerMax = 0;
    double decimalMin = 0;
    double decimalMax = 0;
    int decimals = 0;    // places of a decimal field (0: the default of FormatDecimal)
    int32_t dateMin = 0; // day numbers
    int32_t dateMax = 0;
    int32_t defaultYear = 0; // completes a date typed without a year; 0: none
    bool stateCode = false;  // FLD_STATECODE: a text that is a state's two-letter postal code
    bool zipCode = false;    // FLD_ZIPCODE: a text that is a ZIP code of 5 or 9 digits
};
// The limits of a field object; decimals from the form's layout (GetFieldDecimals).
FieldLimits GetFieldLimits(CFormField& field, int decimals);

// How an accepted entry is stored.
enum class FieldStore
{
    Nothing, // the type takes no typed entry (marks, lists): nothing is stored
    Clear,   // an empty entry: the field is emptied (SetText of "")
    Money,
    Integer,
    Decimal,
    Date,
    Text,
};

struct FieldEntry
{
    bool accepted = true;
    // Why not, as UWM_INVALIDENTRY carries it: 0 a shape or range, for dates 0 an
    // unreadable date or a three-digit year, 4 a date outside the range and 5 a day the
    // month does not have.
    int refusalKind = 0;
    // The sentence shown under the field; for dates only with kind 5 (it names the
    // date), for the other kinds of a date the kind says it.
    std::string hint;
    FieldStore store = FieldStore::Nothing;
    // The entry, trimmed as its type is, was empty: the field's entry mark goes again.
    bool blank = false;
    int64_t money = 0; // cents, rounded to whole dollars when the field wants them
    int32_t integer = 0;
    double decimal = 0; // rounded to the field's places
    int32_t dayNumber = 0;
    // The entry as it is stored: the date as mm/dd/yyyy, the amount with two decimals,
    // the text as typed.
    std::string text;
};

// Checks what was typed into a field with these limits.
FieldEntry CheckFieldEntry(std::string_view typed, const FieldLimits& limits);
// Writes an accepted entry into the field (no flags, no recalculation).
void StoreFieldEntry(CFormField& field, const FieldEntry& entry);
// What follows every stored entry, typed or chosen: the field's and the copy's entry
// marks, the return marked modified (unless the copy or the field says an entry does not
// count), and the module's recalculation; an emptied field loses its entry mark again
// and is recalculated once more. copy: the copy the entry was made on (null: the field's).
void RecordFieldEntry(CFormField& field, CFormCopy* copy, bool blank);

// What a field of these limits takes, as the hint under a refused entry or a refused
// character says it: the range of an amount or number, the shape of an SSN, EIN or
// phone number, a state's postal code, a ZIP code; "" for dates (DateRefusalText) and other texts.
std::string EntryHint(const FieldLimits& limits);

// The hint of a refused date: 0 and 3 "Enter a date as mm/dd/yyyy." (dates are typed
// and shown with four-digit years), 1 month, 2 day, 4 the range between min and max;
// other kinds have none ("": a day the month does not have, kind 5, is named by the
// entry's own hint).
std::string DateRefusalText(int kind, int32_t dateMin, int32_t dateMax);

// True when text has exactly the shape of the mask: '#' a digit, 'c' a letter, any
// other character itself.
bool MatchesEntryMask(std::string_view text, std::string_view mask);
inline constexpr char kSsnMask[] = "###-##-####";
inline constexpr char kEinMask[] = "##-#######";
inline constexpr char kPhoneMask[] = "(###)###-####";
// Five digits, or nine (ZIP+4) with or without the dash after the fifth.
bool IsZipCode(std::string_view text);
// A two-letter postal code of a state, the District of Columbia, a territory or an armed
// forces post, in either case.
bool IsStateCode(std::string_view text);
