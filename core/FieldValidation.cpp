#include "core/FieldValidation.h"

#include "core/Helpers.h"
#include "core/HostShell.h"
#include "core/TaxDate.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <limits>

namespace {

std::string_view Trim(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// A bound as the hint shows it: the sign, the whole dollars, a point and the cents.
// A bound of a money hint as the forms write theirs: with thousands commas, so that a
// limit reads the same on a page and on a form.
std::string DollarBound(int64_t cents)
{
    const uint64_t magnitude = cents < 0 ? uint64_t(0) - uint64_t(cents) : uint64_t(cents);
    std::string bound = fmt::format("{}{}.{:02}", cents < 0 ? "-" : "", magnitude / 100, magnitude % 100);
    InsertThousandsCommas(bound);
    return bound;
}

// Halves away from zero; an amount too large to round is out of every range anyway.
int64_t RoundToWholeDollars(int64_t cents)
{
    constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() - 50;
    if (cents > kLimit || cents < -kLimit)
        return cents;
    return (cents >= 0 ? cents + 50 : cents - 50) / 100 * 100;
}

FieldEntry Refused(int kind, std::string hint = {})
{
    FieldEntry entry;
    entry.accepted = false;
    entry.refusalKind = kind;
    entry.hint = std::move(hint);
    return entry;
}

// An amount as a person writes one: a sign, a dollar sign, digits with or without
// thousands commas, and at most two decimals after one point. Anything else ("1.2.3",
// "12abc", "1 000") would be read as some other amount than the one shown.
bool IsWrittenAmount(std::string_view text, std::string& plain)
{
    plain.clear();
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        plain += text[i++];
    if (i < text.size() && text[i] == '$')
        ++i;
    int digits = 0;
    for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == ','); ++i) {
        if (text[i] != ',') {
            plain += text[i];
            ++digits;
        }
    }
    if (i < text.size() && text[i] == '.') {
        plain += text[i++];
        for (int decimals = 0; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits) {
            if (++decimals > 2)
                return false;
            plain += text[i];
        }
    }
    return i == text.size() && digits > 0;
}

FieldEntry CheckMoney(std::string_view trimmed, const FieldLimits& limits)
{
    std::string plain;
    if (!trimmed.empty() && !IsWrittenAmount(trimmed, plain))
        return Refused(0, EntryHint(limits));
    int64_t cents = ParseMoney(plain);
    // Rounded first, so that an amount inside the range can never be stored outside it.
    if (limits.wholeDollars)
        cents = RoundToWholeDollars(cents);
    if (cents < limits.moneyMin || cents > limits.moneyMax)
        return Refused(0, EntryHint(limits));
    FieldEntry entry;
    entry.store = FieldStore::Money;
    entry.money = cents;
    entry.text = FormatMoney(0, cents);
    return entry;
}

FieldEntry CheckInteger(std::string_view trimmed, const FieldLimits& limits)
{
    const std::string text(trimmed);
    const long long value = std::strtoll(text.c_str(), nullptr, 10); // the leading number; 0 when none
    if (value < limits.integerMin || value > limits.integerMax)
        return Refused(0, EntryHint(limits));
    FieldEntry entry;
    entry.store = FieldStore::Integer;
    entry.integer = static_cast<int32_t>(value);
    entry.text = std::to_string(value);
    return entry;
}

FieldEntry CheckDecimal(std::string_view trimmed, const FieldLimits& limits)
{
    const std::string typed(trimmed);
    std::string rounded;
    // Written with the field's places and read again: the value stored is the one shown.
    FormatDecimal(std::strtod(typed.c_str(), nullptr), limits.decimals, rounded);
    const double value = std::strtod(rounded.c_str(), nullptr);
    if (!std::isfinite(value) || value < limits.decimalMin || value > limits.decimalMax)
        return Refused(0, EntryHint(limits));
    FieldEntry entry;
    entry.store = FieldStore::Decimal;
    entry.decimal = value;
    entry.text = rounded;
    return entry;
}

FieldEntry CheckDate(std::string_view trimmed, const FieldLimits& limits)
{
    std::string text(trimmed);
    const std::string year = GetToken(text, 3, '/');
    // A three-digit year ("3/15/207") is a typing slip, not a year of the first millennium.
    bool shortYear = false;
    if (!year.empty() && text.size() != 10) {
        const long n = std::strtol(year.c_str(), nullptr, 10);
        shortYear = n >= 100 && n <= 999 && year[0] != '0';
    }
    if (year.empty() && !text.empty() && limits.defaultYear != 0) {
        if (std::isdigit(static_cast<unsigned char>(text.back())))
            text += '/';
        text += std::to_string(limits.defaultYear);
    }
    CTaxDate date;
    date.Parse(text);
    if (!text.empty() && date.IsEmpty()) {
        // "02/30/2007" reads well enough to say which date does not exist.
        if (std::string noSuchDay = NoSuchDayText(text); !noSuchDay.empty() && !shortYear)
            return Refused(5, std::move(noSuchDay));
        return Refused(0);
    }
    const int day = date.GetDayNumber();
    if ((!text.empty() && !date.IsSpecial() && day < limits.dateMin) || day > limits.dateMax)
        return Refused(4);
    if (shortYear)
        return Refused(0);
    FieldEntry entry;
    entry.store = FieldStore::Date;
    entry.dayNumber = day;
    entry.text = date.GetText();
    return entry;
}

// SSN, EIN and phone: the whole shape, so that nothing pasted or typed past the input
// mask is stored in another form.
FieldEntry CheckShape(std::string_view typed, const FieldLimits& limits)
{
    bool good = false;
    switch (limits.type) {
    case FIELD_SSN:
        good = MatchesEntryMask(typed, kSsnMask) || EqualsNoCase(typed, "DIED");
        break;
    case FIELD_EIN:
        good = MatchesEntryMask(typed, kEinMask);
        break;
    default:
        good = MatchesEntryMask(typed, kPhoneMask);
        break;
    }
    if (!good)
        return Refused(0, EntryHint(limits));
    FieldEntry entry;
    entry.store = FieldStore::Text;
    entry.text = std::string(typed);
    return entry;
}

} // namespace

std::string EntryHint(const FieldLimits& limits)
{
    switch (limits.type) {
    case FIELD_MONEY:
        return fmt::format("Please enter a dollar amount between ${} and ${}", DollarBound(limits.moneyMin),
                           DollarBound(limits.moneyMax));
    case FIELD_INTEGER:
        return fmt::format("Please enter a number between {} and {}", limits.integerMin, limits.integerMax);
    case FIELD_DECIMAL:
        return fmt::format("Please enter a number between {:f} and {:f}", limits.decimalMin, limits.decimalMax);
    case FIELD_SSN:
        return "Please enter a SSN as ###-##-####";
    case FIELD_EIN:
        return "Please enter an EIN as ##-#######";
    case FIELD_PHONE:
        return "Please enter a Phone as (###)###-####";
    case FIELD_TEXT:
        if (limits.stateCode)
            return "Please enter a state as its two-letter postal code, such as CA";
        if (limits.zipCode)
            return "Please enter a ZIP code as ##### or #####-####";
        return {};
    default:
        return {};
    }
}

FieldLimits GetFieldLimits(CFormField& field, int decimals)
{
    FieldLimits limits;
    limits.type = field.GetType();
    limits.wholeDollars = field.TestFlag(FLD_WHOLEDOLLARS) != 0;
    limits.decimals = decimals;
    limits.stateCode = limits.type == FIELD_TEXT && field.TestFlag(FLD_STATECODE);
    limits.zipCode = limits.type == FIELD_TEXT && field.TestFlag(FLD_ZIPCODE);
    switch (limits.type) {
    case FIELD_MONEY:
        limits.moneyMin = field.GetMoneyMin();
        limits.moneyMax = field.GetMoneyMax();
        break;
    case FIELD_INTEGER:
        limits.integerMin = field.GetIntegerMin();
        limits.integerMax = field.GetIntegerMax();
        break;
    case FIELD_DECIMAL:
        limits.decimalMin = field.GetDecimalMin();
        limits.decimalMax = field.GetDecimalMax();
        break;
    case FIELD_DATE:
        limits.dateMin = field.GetDateMin();
        limits.dateMax = field.GetDateMax();
        limits.defaultYear = field.GetDefaultYear();
        break;
    default:
        break;
    }
    return limits;
}

FieldEntry CheckFieldEntry(std::string_view typed, const FieldLimits& limits)
{
    if (typed.empty()) {
        FieldEntry entry;
        entry.store = FieldStore::Clear;
        entry.blank = true;
        return entry;
    }
    const std::string_view trimmed = Trim(typed);
    FieldEntry entry;
    switch (limits.type) {
    case FIELD_MONEY:
        entry = CheckMoney(trimmed, limits);
        break;
    case FIELD_INTEGER:
        entry = CheckInteger(trimmed, limits);
        break;
    case FIELD_DECIMAL:
        entry = CheckDecimal(trimmed, limits);
        break;
    case FIELD_DATE:
        entry = CheckDate(trimmed, limits);
        break;
    case FIELD_TEXT:
        if (limits.stateCode) {
            if (trimmed.empty()) {
                entry.store = FieldStore::Clear;
                entry.blank = true;
                return entry;
            }
            if (!IsStateCode(trimmed))
                return Refused(0, EntryHint(limits));
            entry.store = FieldStore::Text;
            entry.text = {char(std::toupper(static_cast<unsigned char>(trimmed[0]))),
                          char(std::toupper(static_cast<unsigned char>(trimmed[1])))};
            return entry;
        }
        if (limits.zipCode) {
            if (trimmed.empty()) {
                entry.store = FieldStore::Clear;
                entry.blank = true;
                return entry;
            }
            if (!IsZipCode(trimmed))
                return Refused(0, EntryHint(limits));
            // Nine digits are kept as ZIP+4 is written, with the dash.
            entry.store = FieldStore::Text;
            entry.text = trimmed.size() == 9 ? std::string(trimmed.substr(0, 5)) + "-" + std::string(trimmed.substr(5))
                                             : std::string(trimmed);
            return entry;
        }
        entry.store = FieldStore::Text;
        entry.text = std::string(typed); // as typed, blanks and all
        return entry;
    case FIELD_SSN:
    case FIELD_EIN:
    case FIELD_PHONE:
        return CheckShape(typed, limits);
    default:
        return entry; // nothing to store; counts as stored
    }
    entry.blank = trimmed.empty();
    return entry;
}

void StoreFieldEntry(CFormField& field, const FieldEntry& entry)
{
    if (!entry.accepted)
        return;
    switch (entry.store) {
    case FieldStore::Nothing:
        break;
    case FieldStore::Clear:
        field.SetText("");
        break;
    case FieldStore::Money:
        field.SetMoney(entry.money);
        break;
    case FieldStore::Integer:
        field.SetInteger(entry.integer);
        break;
    case FieldStore::Decimal:
        field.SetDecimal(entry.decimal);
        break;
    case FieldStore::Date:
        field.SetDateText(entry.text.c_str());
        break;
    case FieldStore::Text:
        field.SetText(entry.text.c_str());
        break;
    }
}

void RecordFieldEntry(CFormField& field, CFormCopy* copy, bool blank)
{
    if (!copy)
        copy = field.GetCopy();
    CHostWaitCursor wait;
    field.SetFlag(FLD_ENTRYMARK, TRUE);
    if (copy)
        copy->SetFlag(COPY_EDITMARK, TRUE);
    if (!(copy && copy->TestFlag(COPY_NOTDIRTY)) && !field.TestFlag(FLD_NOTDIRTY))
        HostShell().SetReturnModified(true);
    field.Changed();
    if (blank) {
        field.SetFlag(FLD_ENTRYMARK, FALSE);
        field.Changed();
    }
}

std::string DateRefusalText(int kind, int32_t dateMin, int32_t dateMax)
{
    switch (kind) {
    case 0:
        return "Enter a date as mm/dd/yyyy.";
    case 1:
        return "A month must be between 1 and 12.";
    case 2:
        return "A day must be between 1 and 31.";
    case 3:
        return "Enter a date as mm/dd/yyyy.";
    case 4:
        return "Enter a date between " + CTaxDate(dateMin).GetText() + " and " + CTaxDate(dateMax).GetText();
    default:
        return {}; // 5: the entry's hint names the date
    }
}

bool MatchesEntryMask(std::string_view text, std::string_view mask)
{
    if (text.size() != mask.size())
        return false;
    for (size_t i = 0; i < mask.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (mask[i]) {
        case '#':
            if (!std::isdigit(c))
                return false;
            break;
        case 'c':
            if (!std::isalpha(c))
                return false;
            break;
        default:
            if (text[i] != mask[i])
                return false;
        }
    }
    return true;
}

bool IsZipCode(std::string_view text)
{
    return MatchesEntryMask(text, "#####") || MatchesEntryMask(text, "#########") ||
           MatchesEntryMask(text, "#####-####");
}

bool IsStateCode(std::string_view text)
{
    static constexpr std::string_view kCodes[] = {
        "AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "FL", "GA", "HI", "ID", "IL", "IN",
        "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH",
        "NJ", "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT",
        "VT", "VA", "WA", "WV", "WI", "WY", "AS", "GU", "MP", "PR", "VI", "AA", "AE", "AP"};
    if (text.size() != 2)
        return false;
    for (std::string_view code : kCodes)
        if (EqualsNoCase(text, code))
            return true;
    return false;
}
