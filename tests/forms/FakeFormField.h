/*
 * Stands in for a module's field wherever code works through CFormField, with its whole state in
 * public members. A test sets the type, flags, limits and choices first, runs the code under test,
 * then reads back the value and which setter delivered it. The setters check nothing against the
 * limits and do not call Changed, so a value out of range or a missing notice stays visible to the
 * test.
 */
#pragma once
// A field object of the tests' own, of any type and limits, that keeps what is stored.

#include "core/TaxModuleInterface.h"

#include <string>
#include <vector>

class CFakeFormField : public CFormField
{
public:
    explicit CFakeFormField(WORD type) : m_type(type) {}
    ~CFakeFormField() = default;

    WORD GetFieldId() override { return 1; }
    WORD GetOccurrence() override { return 0; }
    WORD GetType() override { return m_type; }
    // The field belongs to no copy, so it suits only code that can do without one.
    CFormCopy* GetCopy() override { return nullptr; }
    // True when at least one bit of the mask is set, not only when all are.
    BOOL TestFlag(DWORD mask) override { return (flags & mask) != 0; }
    void SetFlag(DWORD mask, BOOL on) override { flags = on ? flags | mask : flags & ~mask; }
    void Changed() override { ++changes; }
    int32_t GetInteger() override { return integer; }
    int64_t GetMoney() override { return money; }
    double GetDecimal() override { return decimal; }
    int32_t GetCheck() override { return check; }
    int32_t GetDate() override { return date; }
    void GetText(char* buffer, int32_t size) override;
    void SetInteger(int32_t value) override
    {
        integer = value;
        stored = "integer";
    }
    void SetMoney(int64_t cents) override
    {
        money = cents;
        stored = "money";
    }
    void SetDecimal(double value) override
    {
        decimal = value;
        stored = "decimal";
    }
    // Unlike the number and text setters, this one leaves stored as it was.
    void SetCheck(int32_t value) override { check = value; }
    void SetDateText(const char* monthDayYear) override
    {
        // The date is kept as the text given and is not parsed, so GetDate still returns what the
        // test put in date.
        text = monthDayYear;
        stored = "date";
    }
    void SetText(const char* value) override
    {
        text = value;
        stored = "text";
    }
    int32_t GetIntegerMin() override { return integerMin; }
    int32_t GetIntegerMax() override { return integerMax; }
    int64_t GetMoneyMin() override { return moneyMin; }
    int64_t GetMoneyMax() override { return moneyMax; }
    double GetDecimalMin() override { return decimalMin; }
    double GetDecimalMax() override { return decimalMax; }
    int32_t GetTextLength() override { return 255; }
    int32_t GetChoiceIndex() override { return choice; }
    int32_t GetChoiceCount() override { return int32_t(choices.size()); }
    void GetChoiceValue(int32_t index, char* buffer, int32_t size) override;
    void GetChoiceLabel(int32_t index, char* buffer, int32_t size) override { GetChoiceValue(index, buffer, size); }
    void Placeholder30() override {}
    void SetChoiceIndex(int32_t index) override { choice = index; }
    void Placeholder32() override {}
    void Placeholder33() override {}
    int32_t GetDateMin() override { return dateMin; }
    int32_t GetDateMax() override { return dateMax; }
    int32_t GetDefaultYear() override { return defaultYear; }

    WORD m_type;
    DWORD flags = 0;
    int changes = 0;
    // A choice of -1 means that nothing is chosen.
    int32_t integer = 0, check = 0, date = 0, choice = -1;
    int64_t money = 0;
    double decimal = 0;
    std::string text;
    std::string stored; // how the last value was stored
    int32_t integerMin = 0, integerMax = 999;
    int64_t moneyMin = -99'999'999'999, moneyMax = 99'999'999'999;
    double decimalMin = 0, decimalMax = 100;
    int32_t dateMin = 0, dateMax = 0, defaultYear = 0;
    std::vector<std::string> choices;
};

// Cuts the text to fit and always ends it when there is room for a byte: with size 4, "Hello"
// arrives as "Hel" and a NUL. A size of 0 or less writes nothing.
inline void CFakeFormField::GetText(char* buffer, int32_t size)
{
    if (size > 0) {
        const size_t n = std::min(text.size(), size_t(size - 1));
        text.copy(buffer, n);
        buffer[n] = '\0';
    }
}

// An index outside the list, such as -1 for no choice, gives an empty text.
inline void CFakeFormField::GetChoiceValue(int32_t index, char* buffer, int32_t size)
{
    const std::string value = index >= 0 && size_t(index) < choices.size() ? choices[size_t(index)] : std::string();
    if (size > 0) {
        const size_t n = std::min(value.size(), size_t(size - 1));
        value.copy(buffer, n);
        buffer[n] = '\0';
    }
}
