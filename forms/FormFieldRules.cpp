/*
 * Turns a form field and its layout record into what the in-place editor needs, and turns typed
 * text into an accepted or refused entry. The editor is set up from the field's type, the typed
 * text then passes the form's own rules and the shared checks, and a refusal's kind picks the hint
 * to show. Nothing is kept between calls: the field, the record and the refusal kind carry all the
 * state.
 */
#include "forms/FormFieldRules.h"

#include "core/Helpers.h"
#include "core/TaxDate.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace {

std::string FieldText(CFormField& field)
{
    // Zeroed first, so a field that writes nothing reads as an empty string.
    char text[255] = {};
    field.GetText(text, sizeof text);
    return text;
}

// "1/15/205": a year of three digits not written with a leading zero is a slip of the
// keyboard, not a year of the first millennium.
bool HasThreeDigitYear(const std::string& text)
{
    const std::string year = GetToken(text, 3, '/');
    // Ten characters is the length of a full mm/dd/yyyy, so such a text is left to the shared
    // checks, as is one without a year part.
    if (year.empty() || text.size() == 10)
        return false;
    const long n = std::strtol(year.c_str(), nullptr, 10);
    // "1/15/205" gives 205 and is caught; "1/15/0205" also gives 205 but passes because of its
    // leading zero.
    return n >= 100 && n <= 999 && year[0] != '0';
}

} // namespace

std::string DollarBound(int64_t cents)
{
    // Negated as an unsigned number, because the lowest int64_t has no positive counterpart. For
    // -123405 the magnitude is 123405, which prints as "-1234.05" before the commas go in.
    const uint64_t magnitude = cents < 0 ? uint64_t(0) - uint64_t(cents) : uint64_t(cents);
    char text[48];
    std::snprintf(text, sizeof text, "%s%" PRIu64 ".%02" PRIu64, cents < 0 ? "-" : "", magnitude / 100,
                  magnitude % 100);
    std::string bound = text;
    InsertThousandsCommas(bound);
    return bound;
}

unsigned ScreenMoneyFormat(const LayoutItem& item)
{
    return (item.moneyFormat & kMoneyWholeDollars) ? kMoneyWholeDollars | kMoneyZeroCents : 0;
}

// For the SSN, EIN, phone and date types the limit counts the mask's separators too: nine SSN
// digits and two dashes make 11.
EditorSetup MakeEditorSetup(CFormField& field, const LayoutItem& item)
{
    EditorSetup setup;
    switch (field.GetType()) {
    case FIELD_SSN:
        setup = {"###-##-####", FIELD_SSN, 11, FieldText(field)};
        break;
    case FIELD_EIN:
        setup = {"##-#######", FIELD_EIN, 10, FieldText(field)};
        break;
    case FIELD_MONEY:
        setup = {"###########", FIELD_MONEY, 11, FormatMoney(ScreenMoneyFormat(item), field.GetMoney())};
        break;
    case FIELD_DECIMAL:
        setup = {"#######", FIELD_DECIMAL, 8, {}};
        FormatDecimal(field.GetDecimal(), item.places, setup.text);
        break;
    case FIELD_DATE:
        setup = {"##/##/####", FIELD_DATE, 10, {}};
        // A date of 0 starts the editor empty unless the field is flagged as having an entry.
        if (field.GetDate() != 0 || field.TestFlag(FLD_HASENTRY))
            setup.text = CTaxDate(field.GetDate()).GetText();
        break;
    case FIELD_PHONE:
        setup = {"(###)###-####", FIELD_PHONE, 13, FieldText(field)};
        break;
    case FIELD_INTEGER:
        setup = {"#########", FIELD_INTEGER, 9, std::to_string(field.GetInteger())};
        break;
    default:
        setup = {"", FIELD_TEXT, item.places ? item.places : 25, FieldText(field)};
        break;
    }
    return setup;
}

FieldEntry CheckFormEntry(const std::string& typed, CFormField& field, const LayoutItem& item)
{
    const WORD type = field.GetType();
    std::string text = typed;
    // Tested ahead of the shared checks, so their verdict on such a year plays no part.
    if (type == FIELD_DATE && HasThreeDigitYear(text)) {
        FieldEntry refused;
        refused.accepted = false;
        refused.refusalKind = 3;
        return refused;
    }
    // Done before the check, so "died" is checked as "DIED". The cast to unsigned char is needed
    // because toupper is undefined for negative values.
    if (type == FIELD_SSN)
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    FieldLimits limits = GetFieldLimits(field, item.places);
    // On a form, the record decides whether amounts are whole dollars.
    limits.wholeDollars = (item.moneyFormat & 1) != 0;
    FieldEntry entry = CheckFieldEntry(text, limits);
    // Only a refusal of kind 0 becomes 3; the other kinds keep their own hints.
    if (!entry.accepted && type == FIELD_DATE && entry.refusalKind == 0)
        entry.refusalKind = 3;
    return entry;
}

const char* DateRefusalText(int kind)
{
    switch (kind) {
    case 1:
        return "A month must be between 1 and 12.";
    case 2:
        return "A day must be between 1 and 31.";
    case 3:
        return "Enter a date as mm/dd/yyyy";
    default:
        return "Please enter a Date as mm/dd/yyyy";
    }
}

std::string FormRefusalHint(CFormField& field, int kind)
{
    char text[160];
    switch (field.GetType()) {
    case FIELD_MONEY:
        return "Please enter a dollar amount between $" + DollarBound(field.GetMoneyMin()) + " and $" +
               DollarBound(field.GetMoneyMax());
    case FIELD_INTEGER:
        std::snprintf(text, sizeof text, "Please enter a number between %ld and %ld", long(field.GetIntegerMin()),
                      long(field.GetIntegerMax()));
        return text;
    case FIELD_DATE:
        if (kind == 4)
            return "Enter a date between " + CTaxDate(field.GetDateMin()).GetText() + " and " +
                   CTaxDate(field.GetDateMax()).GetText();
        // Kinds outside 0 to 4 get no hint here, although DateRefusalText would answer them with
        // its default text.
        return kind >= 0 && kind <= 3 ? DateRefusalText(kind) : std::string();
    case FIELD_DECIMAL:
        // %f prints six decimals, so a bound of 0.5 shows as 0.500000.
        std::snprintf(text, sizeof text, "Please enter a number between %f and %f", field.GetDecimalMin(),
                      field.GetDecimalMax());
        return text;
    case FIELD_SSN:
    case FIELD_EIN:
    case FIELD_PHONE:
    case FIELD_TEXT:
        return EntryHint(GetFieldLimits(field, 0));
    default:
        return {};
    }
}
