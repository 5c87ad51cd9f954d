#include "modules/kit/ModuleFormField.h"

#include "modules/kit/Calc.h"
#include "modules/kit/DayNumber.h"
#include "modules/kit/ModuleFormCopy.h"
#include "modules/kit/ModuleFormManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

using namespace modulekit;

namespace {

// Bounds of a field whose table gives none.
constexpr int64_t kMoneyBound = 99'999'999'999; // $999,999,999.99
constexpr int64_t kIntegerBound = 999'999'999;
constexpr double kDecimalBound = 999'999'999.0;
constexpr int kTaxYear = 2007;
constexpr int32_t kDefaultMaxLength = 255;

std::string Digits(const char* text)
{
    std::string digits;
    for (const char* p = text; *p; ++p)
        if (std::isdigit(static_cast<unsigned char>(*p)))
            digits += *p;
    return digits;
}

int64_t RoundToDollars(int64_t cents)
{
    // Halves away from zero, as a taxpayer rounds.
    const int64_t rest = cents % 100;
    if (rest >= 50)
        return cents - rest + 100;
    if (rest <= -50)
        return cents - rest - 100;
    return cents - rest;
}

} // namespace

std::string modulekit::FormatCents(int64_t cents)
{
    const bool negative = cents < 0;
    const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(cents) : uint64_t(cents);
    std::string whole = std::to_string(magnitude / 100);
    for (int i = int(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(size_t(i), ",");
    char fraction[4];
    std::snprintf(fraction, sizeof fraction, "%02u", unsigned(magnitude % 100));
    return (negative ? "-" : "") + whole + "." + fraction;
}

bool modulekit::ParseCents(const char* text, int64_t& cents)
{
    cents = 0;
    if (!text)
        return false;
    const char* p = text;
    while (*p == ' ' || *p == '$')
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '(') {
        negative = true;
        ++p;
    }
    while (*p == ' ' || *p == '$')
        ++p;
    int64_t whole = 0;
    int wholeDigits = 0;
    for (; *p && (std::isdigit(static_cast<unsigned char>(*p)) || *p == ','); ++p) {
        if (*p == ',')
            continue;
        if (++wholeDigits > 15)
            return false;
        whole = whole * 10 + (*p - '0');
    }
    int64_t fraction = 0;
    int fractionDigits = 0;
    if (*p == '.') {
        for (++p; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
            if (fractionDigits < 2)
                fraction = fraction * 10 + (*p - '0');
            else if (fractionDigits == 2 && *p >= '5')
                ++fraction; // the third decimal rounds the cents
            ++fractionDigits;
        }
    }
    if (fractionDigits == 1)
        fraction *= 10;
    while (*p == ' ' || *p == ')')
        ++p;
    if (*p || (wholeDigits == 0 && fractionDigits == 0))
        return false;
    cents = whole * 100 + fraction;
    if (negative)
        cents = -cents;
    return true;
}

void modulekit::CopyText(const std::string& text, char* buffer, int32_t size)
{
    if (!buffer || size <= 0)
        return;
    const size_t n = std::min(text.size(), size_t(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

bool modulekit::EqualNoCase(const char* a, const char* b)
{
    return a && b && strcasecmp(a, b) == 0;
}

bool modulekit::EqualNoCase(std::string_view a, const char* b)
{
    return b && std::strlen(b) == a.size() && strncasecmp(a.data(), b, a.size()) == 0;
}

// Tens of thousands of fields are made for a large return.
static_assert(sizeof(CModuleFormField) <= 48);

CModuleFormField::CModuleFormField(CModuleFormCopy& copy, const FieldInfo& info)
    : m_copy(copy), m_info(&info), m_flags(info.flags)
{
    // Empty, as Clear leaves a field (the copy being made tells of the change itself).
    if (info.type == FIELD_CHOICE || info.type == FIELD_CHOICELABEL)
        m_number = -1;
}

void CModuleFormField::Reset()
{
    m_flags = m_info->flags;
    const WORD type = m_info->type;
    m_number = (type == FIELD_CHOICE || type == FIELD_CHOICELABEL) ? -1 : 0; // a decimal's 0 too
    if (m_text)
        m_text->clear(); // its storage kept for the next text
    m_listed = false;
}

const std::string& CModuleFormField::NoText()
{
    static const std::string none;
    return none;
}

CFormCopy* CModuleFormField::GetCopy()
{
    return &m_copy;
}

void CModuleFormField::SetFlag(DWORD mask, BOOL on)
{
    SetFlags(on ? m_flags | mask : m_flags & ~mask);
}

void CModuleFormField::SetFlags(DWORD flags)
{
    if (flags == m_flags)
        return;
    m_flags = flags;
    NoteStored();
}

void CModuleFormField::NoteStored()
{
    m_copy.Manager().NoteDataChanged();
    if (!m_listed) {
        m_listed = true;
        m_copy.NoteFieldStored(m_info->id);
    }
}

void CModuleFormField::Changed()
{
    m_copy.Manager().RecalculateIfChanged();
}

bool CModuleFormField::IsEmpty() const
{
    switch (m_info->type) {
    case FIELD_DECIMAL:
        return m_decimal == 0;
    case FIELD_CHOICE:
    case FIELD_CHOICELABEL:
        return m_number < 0;
    default:
        return IsNumeric() ? m_number == 0 : !m_text || m_text->empty();
    }
}

void CModuleFormField::Clear()
{
    m_copy.Manager().NoteDataChanged();
    const WORD type = m_info->type;
    if (type == FIELD_DECIMAL)
        m_decimal = 0;
    else
        m_number = (type == FIELD_CHOICE || type == FIELD_CHOICELABEL) ? -1 : 0;
    if (m_text)
        m_text->clear();
}

int32_t CModuleFormField::GetInteger()
{
    switch (m_info->type) {
    case FIELD_MONEY:
        return int32_t(m_number / 100);
    case FIELD_DECIMAL:
        return int32_t(m_decimal);
    default:
        return IsNumeric() ? int32_t(m_number) : int32_t(std::atol(TextValue().c_str()));
    }
}

int64_t CModuleFormField::GetMoney()
{
    switch (m_info->type) {
    case FIELD_MONEY:
        return m_number;
    case FIELD_INTEGER:
        return m_number * 100;
    case FIELD_DECIMAL:
        return int64_t(std::llround(m_decimal * 100));
    default:
        return 0;
    }
}

double CModuleFormField::GetDecimal()
{
    switch (m_info->type) {
    case FIELD_DECIMAL:
        return m_decimal;
    case FIELD_MONEY:
        return double(m_number) / 100;
    case FIELD_INTEGER:
        return double(m_number);
    default:
        return 0;
    }
}

int32_t CModuleFormField::GetCheck()
{
    const WORD type = m_info->type;
    return (type == FIELD_CHECK || type == FIELD_GROUPCHECK) && m_number != 0 ? 1 : 0;
}

int32_t CModuleFormField::GetDate()
{
    return m_info->type == FIELD_DATE ? int32_t(m_number) : 0;
}

std::string CModuleFormField::ValueText() const
{
    const FieldDef& def = *m_info->def;
    switch (def.type) {
    case FIELD_MONEY:
        return FormatCents(m_number);
    case FIELD_INTEGER:
        return std::to_string(m_number);
    case FIELD_DATE:
        return FormatDayNumber(int32_t(m_number));
    case FIELD_DECIMAL: {
        char text[64];
        std::snprintf(text, sizeof text, "%.6g", m_decimal);
        return text;
    }
    case FIELD_CHECK:
    case FIELD_GROUPCHECK:
        return m_number ? "X" : "";
    case FIELD_CHOICE:
    case FIELD_CHOICELABEL:
        return m_number >= 0 && def.choices ? def.choices[m_number].value : "";
    default:
        return TextValue();
    }
}

void CModuleFormField::GetText(char* buffer, int32_t size)
{
    CopyText(ValueText(), buffer, size);
}

int32_t CModuleFormField::GetTextLength()
{
    return int32_t(ValueText().size());
}

bool CModuleFormField::StoreNumber(int64_t value)
{
    if (m_info->type == FIELD_DECIMAL)
        return StoreDecimal(double(value));
    if (!IsNumeric())
        return StoreText(std::to_string(value));
    if ((m_info->type == FIELD_CHOICE || m_info->type == FIELD_CHOICELABEL) &&
        (value < -1 || value >= GetChoiceCount()))
        value = -1;
    if (m_info->type == FIELD_MONEY && (m_flags & FLD_WHOLEDOLLARS)) {
        // Rounded, but never past the largest amount a field holds.
        constexpr int64_t kWholeBound = kMoneyBound / 100 * 100;
        value = std::clamp(RoundToDollars(value), -kWholeBound, kWholeBound);
    }
    if ((m_info->type == FIELD_CHECK || m_info->type == FIELD_GROUPCHECK) && value != 0)
        value = 1;
    const bool changed = value != m_number;
    m_number = value;
    if (changed)
        NoteStored();
    return changed;
}

bool CModuleFormField::StoreSavedNumber(int64_t value)
{
    if (m_info->type == FIELD_MONEY)
        value = std::clamp(value, -kMoneyBound, kMoneyBound);
    return StoreNumber(value);
}

bool CModuleFormField::StoreDecimal(double value)
{
    if (m_info->type != FIELD_DECIMAL)
        return StoreNumber(int64_t(std::llround(value)));
    if (!std::isfinite(value))
        value = 0;
    const bool changed = value != m_decimal;
    m_decimal = value;
    if (changed)
        NoteStored();
    return changed;
}

bool CModuleFormField::StoreText(std::string_view text)
{
    if (!IsTextual())
        return StoreTyped(std::string(text).c_str());
    const std::string_view value = text.substr(0, size_t(MaxLength()));
    if (value == TextValue())
        return false;
    if (m_text)
        m_text->assign(value);
    else
        m_text = std::make_unique<std::string>(value);
    NoteStored();
    return true;
}

bool CModuleFormField::StoreTyped(const char* text)
{
    if (!text)
        text = "";
    const FieldDef& def = *m_info->def;
    switch (def.type) {
    case FIELD_MONEY: {
        int64_t cents = 0;
        if (*text && !ParseCents(text, cents))
            return false;
        StoreNumber(cents);
        return true;
    }
    case FIELD_INTEGER: {
        char* end = nullptr;
        const long long value = std::strtoll(text, &end, 10);
        StoreNumber(value);
        return true;
    }
    case FIELD_DATE: {
        int32_t day = 0;
        if (*text && !ParseDateText(text, GetDefaultYear(), day))
            return false;
        StoreNumber(day);
        return true;
    }
    case FIELD_DECIMAL:
        StoreDecimal(*text ? std::strtod(text, nullptr) : 0);
        return true;
    case FIELD_CHECK:
    case FIELD_GROUPCHECK:
        StoreNumber(*text && *text != '0' && strcasecmp(text, "no") != 0 && strcasecmp(text, "false") != 0);
        return true;
    case FIELD_CHOICE:
    case FIELD_CHOICELABEL:
        for (int32_t i = 0; def.choices && def.choices[i].value; ++i)
            if (EqualNoCase(def.choices[i].value, text) || EqualNoCase(def.choices[i].label, text)) {
                StoreNumber(i);
                return true;
            }
        StoreNumber(-1);
        return *text == '\0';
    case FIELD_SSN: {
        const std::string d = Digits(text);
        StoreText(d.size() == 9 ? d.substr(0, 3) + "-" + d.substr(3, 2) + "-" + d.substr(5) : std::string(text));
        return true;
    }
    case FIELD_EIN: {
        const std::string d = Digits(text);
        StoreText(d.size() == 9 ? d.substr(0, 2) + "-" + d.substr(2) : std::string(text));
        return true;
    }
    default:
        StoreText(text);
        return true;
    }
}

void CModuleFormField::SetInteger(int32_t value)
{
    StoreNumber(value);
}

void CModuleFormField::SetMoney(int64_t cents)
{
    if (m_info->type == FIELD_MONEY)
        StoreNumber(cents);
    else if (m_info->type == FIELD_DECIMAL)
        StoreDecimal(double(cents) / 100);
    else
        StoreNumber(cents / 100);
}

void CModuleFormField::SetDecimal(double value)
{
    StoreDecimal(value);
}

void CModuleFormField::SetCheck(int32_t value)
{
    StoreNumber(value != 0);
}

void CModuleFormField::SetDateText(const char* monthDayYear)
{
    int32_t day = 0;
    if (monthDayYear && *monthDayYear && !ParseDateText(monthDayYear, GetDefaultYear(), day))
        return; // a text that is not a date leaves the value as it was
    StoreNumber(day);
}

void CModuleFormField::SetText(const char* text)
{
    StoreTyped(text);
}

int32_t CModuleFormField::GetIntegerMin()
{
    return m_info->def->min || m_info->def->max ? int32_t(m_info->def->min) : int32_t(-kIntegerBound);
}

int64_t CModuleFormField::RuledMax(int64_t bound)
{
    const FieldDef& def = *m_info->def;
    if (!def.maxRule)
        return bound;
    CCalc calc(m_copy.Manager(), m_copy);
    return std::max(def.min, std::min(def.maxRule(calc), bound));
}

int32_t CModuleFormField::GetIntegerMax()
{
    return int32_t(RuledMax(m_info->def->min || m_info->def->max ? m_info->def->max : kIntegerBound));
}

int64_t CModuleFormField::GetMoneyMin()
{
    return m_info->def->min || m_info->def->max ? m_info->def->min : -kMoneyBound;
}

int64_t CModuleFormField::GetMoneyMax()
{
    return RuledMax(m_info->def->min || m_info->def->max ? m_info->def->max : kMoneyBound);
}

double CModuleFormField::GetDecimalMin()
{
    return m_info->def->decimalMin || m_info->def->decimalMax ? m_info->def->decimalMin : -kDecimalBound;
}

double CModuleFormField::GetDecimalMax()
{
    return m_info->def->decimalMin || m_info->def->decimalMax ? m_info->def->decimalMax : kDecimalBound;
}

int32_t CModuleFormField::GetChoiceIndex()
{
    const WORD type = m_info->type;
    return type == FIELD_CHOICE || type == FIELD_CHOICELABEL ? int32_t(m_number) : -1;
}

int32_t CModuleFormField::GetChoiceCount()
{
    int32_t count = 0;
    while (m_info->def->choices && m_info->def->choices[count].value)
        ++count;
    return count;
}

void CModuleFormField::GetChoiceValue(int32_t index, char* buffer, int32_t size)
{
    CopyText(index >= 0 && index < GetChoiceCount() ? m_info->def->choices[index].value : "", buffer, size);
}

void CModuleFormField::GetChoiceLabel(int32_t index, char* buffer, int32_t size)
{
    CopyText(index >= 0 && index < GetChoiceCount() ? m_info->def->choices[index].label : "", buffer, size);
}

void CModuleFormField::SetChoiceIndex(int32_t index)
{
    StoreNumber(index < 0 ? -1 : index);
}

int32_t CModuleFormField::GetDateMin()
{
    return m_info->def->min || m_info->def->max ? int32_t(m_info->def->min) : DateToDayNumber(1, 1, 1900);
}

int32_t CModuleFormField::GetDateMax()
{
    return m_info->def->min || m_info->def->max ? int32_t(m_info->def->max) : DateToDayNumber(31, 12, 2099);
}

int32_t CModuleFormField::GetDefaultYear()
{
    return m_info->type == FIELD_DATE ? kTaxYear : 0;
}

int32_t CModuleFormField::MaxLength() const
{
    return m_info->def->maxLength > 0 ? m_info->def->maxLength : kDefaultMaxLength;
}

bool CModuleFormField::TakesCalculation() const
{
    if (m_flags & FLD_OVERRIDDEN)
        return false;
    return !((m_flags & FLD_ENTERABLE) && (m_flags & FLD_USERENTERED));
}
