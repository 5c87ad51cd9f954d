#pragma once
// One field of one form copy of a table-driven module: its value, held by type, and
// its flags.

#include "modules/kit/ModuleDefinition.h"

#include <memory>
#include <string>
#include <string_view>

class CModuleFormCopy;

namespace modulekit {

// Types whose value is a whole number (money, integers, dates, marks, list indexes).
inline bool IsNumericFieldType(WORD type)
{
    switch (type) {
    case FIELD_MONEY:
    case FIELD_INTEGER:
    case FIELD_DATE:
    case FIELD_CHECK:
    case FIELD_GROUPCHECK:
    case FIELD_CHOICE:
    case FIELD_CHOICELABEL:
        return true;
    default:
        return false;
    }
}

} // namespace modulekit

// A field id of a form: its definition and, for a repeated field, its occurrence. The
// definition's type and flags are copied beside it: a load and a save read them for
// every value, here in the table every copy shares rather than in the definitions.
struct FieldInfo
{
    const FieldDef* def;
    WORD id;
    WORD occurrence;
    WORD nameLength; // of def->name
    WORD type;       // def->type
    DWORD flags;     // def->flags
};

class CModuleFormField final : public CFormField
{
public:
    CModuleFormField(CModuleFormCopy& copy, const FieldInfo& info);

    WORD GetFieldId() override { return m_info->id; }
    WORD GetOccurrence() override { return m_info->occurrence; }
    WORD GetType() override { return m_info->type; }
    CFormCopy* GetCopy() override;
    BOOL TestFlag(DWORD mask) override { return (m_flags & mask) != 0; }
    void SetFlag(DWORD mask, BOOL on) override;
    void Changed() override;
    int32_t GetInteger() override;
    int64_t GetMoney() override;
    double GetDecimal() override;
    int32_t GetCheck() override;
    int32_t GetDate() override;
    void GetText(char* buffer, int32_t size) override;
    void SetInteger(int32_t value) override;
    void SetMoney(int64_t cents) override;
    void SetDecimal(double value) override;
    void SetCheck(int32_t value) override;
    void SetDateText(const char* monthDayYear) override;
    void SetText(const char* text) override;
    int32_t GetIntegerMin() override;
    int32_t GetIntegerMax() override;
    int64_t GetMoneyMin() override;
    int64_t GetMoneyMax() override;
    double GetDecimalMin() override;
    double GetDecimalMax() override;
    int32_t GetTextLength() override;
    int32_t GetChoiceIndex() override;
    int32_t GetChoiceCount() override;
    void GetChoiceValue(int32_t index, char* buffer, int32_t size) override;
    void GetChoiceLabel(int32_t index, char* buffer, int32_t size) override;
    void Placeholder30() override {}
    void SetChoiceIndex(int32_t index) override;
    void Placeholder32() override {}
    void Placeholder33() override {}
    int32_t GetDateMin() override;
    int32_t GetDateMax() override;
    int32_t GetDefaultYear() override;

    // ---- For the module itself ----
    const FieldInfo& Info() const { return *m_info; }
    const char* Name() const { return m_info->def->name; }
    DWORD Flags() const { return m_flags; }
    void SetFlags(DWORD flags);
    bool IsEmpty() const;
    void Clear();
    // Back to what a new field holds: empty, with its table's flags (nothing told).
    void Reset();
    // The value as a whole number: cents, integers, marks, list indexes, day numbers.
    int64_t Number() const { return m_info->type == FIELD_DECIMAL ? 0 : m_number; }
    double DecimalValue() const { return m_info->type == FIELD_DECIMAL ? m_decimal : 0; }
    const std::string& TextValue() const { return m_text ? *m_text : NoText(); }
    // The value as GetText gives it.
    std::string ValueText() const;
    // Stores a value worked out by a calculation; true when the value changed.
    bool StoreNumber(int64_t value);
    bool StoreDecimal(double value);
    bool StoreText(std::string_view text);
    // Stores a number read from saved data: an amount beyond what a money field can
    // hold either way ($999,999,999.99, a damaged or foreign block) is held at that
    // bound, so the module's sums of amounts cannot overflow.
    bool StoreSavedNumber(int64_t value);
    // A value typed as text (SetText, initial values, imports); false when it does not read.
    bool StoreTyped(const char* text);
    // True when the calculation may write the value: not overridden, and not typed
    // into a field that is open to entry.
    bool TakesCalculation() const;
    bool IsNumeric() const { return modulekit::IsNumericFieldType(m_info->type); }
    bool IsTextual() const { return !IsNumeric() && m_info->type != FIELD_DECIMAL; }

private:
    int32_t MaxLength() const;
    int64_t RuledMax(int64_t bound); // the table's bound, or less by the field's maxRule
    static const std::string& NoText();
    // A value or flag changed: the module's data did, and the copy lists the field
    // among those that may differ from a new one's.
    void NoteStored();

    // A large return holds tens of thousands of fields, made and freed on every load:
    // a field is kept small (48 bytes). Its definition is the manager's, its value the
    // one its type holds (a decimal, a whole number, or a text, kept apart since most
    // fields hold numbers).
    CModuleFormCopy& m_copy;
    const FieldInfo* m_info;
    DWORD m_flags;
    bool m_listed = false; // in the copy's list of stored fields
    union
    {
        int64_t m_number = 0;
        double m_decimal;
    };
    std::unique_ptr<std::string> m_text; // none until a text is stored
};

namespace modulekit {

// Text helpers shared by the kit.
std::string FormatCents(int64_t cents);                             // "-1,234.56"
bool ParseCents(const char* text, int64_t& cents);                  // "$1,234.5" -> 123450
void CopyText(const std::string& text, char* buffer, int32_t size); // NUL-terminated, at most size - 1
bool EqualNoCase(const char* a, const char* b);
bool EqualNoCase(std::string_view a, const char* b);

} // namespace modulekit
