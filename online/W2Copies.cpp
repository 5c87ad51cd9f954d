/*
 * Turns downloaded W-2 records into copies of one tax form and finds the copies a return already
 * holds for the same employer and employee. Fields are reached by name through the form manager,
 * and a name the form lacks is passed over. WriteAllW2Forms counts copies before it changes
 * anything, then has WriteW2Forms create them one by one and removes what each record replaces.
 * FindSameW2Copies depends on the layout WriteW2Forms gives a record: amounts on its first copy,
 * further entries on the copies directly after it.
 */
#include "online/W2Copies.h"

#include "core/Helpers.h"
#include "core/TaxModuleInterface.h"
#include "platform/system/Text.h"

#include <cstdlib>
#include <string>

namespace {

constexpr char kW2Form[] = "USDW2";

// Lets numbers written in different styles compare equal: "12-3456789" and "123456789" both give
// "123456789".
std::string DigitsOf(const std::string& text)
{
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits;
}

std::string Cut(const std::string& text, size_t length)
{
    return text.substr(0, length);
}

// Two lines of the employer's name or address on the form's one line; a missing second
// line leaves no blank behind.
std::string Joined(const std::string& a, const std::string& b)
{
    // PairedW2 compares employer names over the same 35 characters, so a new limit here must be
    // made there too.
    return Cut(Trim(a + " " + b), 35);
}

} // namespace

std::string CopyFieldText(CFormManager& forms, CFormCopy& copy, const char* fieldName)
{
    const WORD id = forms.FindField(copy.GetFormId(), fieldName, 0);
    CFormField* field = id ? copy.GetField(id) : nullptr;
    // Zeroed, so that a missing field yields an empty string.
    char text[kLongTextSize] = {};
    if (field)
        field->GetText(text, sizeof text);
    return text;
}

void SetImportedFieldValue(CFormManager& forms, CFormCopy& copy, const char* fieldName, const std::string& text)
{
    const WORD id = forms.FindField(copy.GetFormId(), fieldName, 0);
    CFormField* field = id ? copy.GetField(id) : nullptr;
    if (!field)
        return;
    switch (field->GetType()) {
    case FIELD_MONEY:
        field->SetMoney(ParseMoney(text));
        break;
    case FIELD_INTEGER:
        field->SetInteger(static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10)));
        break;
    case FIELD_CHECK:
    case FIELD_GROUPCHECK: {
        // The last character of "0" followed by the text.
        const std::string flag = "0" + text;
        // Because of the leading "0", back() has a character to read even when the text is empty,
        // which gives 0; a final '1' gives 1 and any other character 0.
        field->SetInteger(flag.back() - '0' == 1 ? 1 : 0);
        break;
    }
    case FIELD_TEXT:
    case FIELD_SSN:
    case FIELD_EIN:
    case FIELD_CHOICE:
    case FIELD_CHOICELABEL:
        field->SetText(text.c_str());
        break;
    default:
        break;
    }
    field->SetFlag(FLD_ENTRYMARK, TRUE);
}

namespace {

constexpr const char* kFirstCopyAmounts[] = {"wages",  "wh",     "sswages",       "sswh",    "medwages", "medwh",
                                             "sstips", "AdvEic", "allocatedtips", "DepCare", "NonQual"};

// Whether a copy holds any of the amounts only a W-2's first copy has (boxes 1 to 11).
bool HoldsFirstCopyAmounts(CFormManager& forms, CFormCopy& copy)
{
    // A name the form lacks, or an amount of zero, counts as not held; one nonzero amount is
    // enough.
    for (const char* name : kFirstCopyAmounts) {
        const WORD id = forms.FindField(copy.GetFormId(), name, 0);
        CFormField* field = id ? copy.GetField(id) : nullptr;
        if (field && field->GetMoney() != 0)
            return true;
    }
    return false;
}

} // namespace

bool WriteW2Forms(CFormManager& forms, const W2Record& r, int n)
{
    const WORD form = forms.FindForm(kW2Form);
    CFormCopy* copy = form ? forms.CreateCopy(form, TRUE, 0) : nullptr;
    if (!copy)
        return false;
    copy->SetFlag(COPY_EDITMARK, TRUE);
    const auto set = [&](const std::string& name, const std::string& value) {
        SetImportedFieldValue(forms, *copy, name.c_str(), value);
    };
    set("ImportSSN", Cut(r.employeeSsn, 9));
    set("EIN", Cut(r.employerEin, 10));
    set("ImportEIN", Cut(r.employerEin, 10));
    set("EmpName", Joined(r.employerName1, r.employerName2));
    set("EmpAdd", Joined(r.employerAddress1, r.employerAddress2));
    set("EmpCity", Cut(r.employerCity, 22));
    set("EmpState", Cut(r.employerState, 20));
    set("EmpZip", Cut(r.employerZip, 12));
    // Repeating the amounts on further copies would make HoldsFirstCopyAmounts take each for a W-2
    // of its own, and FindSameW2Copies would no longer group them.
    if (n == 1) {
        const std::pair<const char*, const std::string*> amounts[] = {
            {"wages", &r.wages},           {"wh", &r.federalWithheld},          {"sswages", &r.ssWages},
            {"sswh", &r.ssWithheld},       {"medwages", &r.medicareWages},      {"medwh", &r.medicareWithheld},
            {"sstips", &r.ssTips},         {"allocatedtips", &r.allocatedTips}, {"AdvEic", &r.advanceEic},
            {"DepCare", &r.dependentCare}, {"NonQual", &r.nonqualifiedPlans},
        };
        for (const auto& [name, value] : amounts)
            set(name, Cut(*value, 10));
        set("Stat", Cut(r.statutory, 1));
        set("Pension", Cut(r.retirementPlan, 1));
        set("SickPay", Cut(r.sickPay, 1));
    }
    // Entries 4(n-1)+1 to 4n go on copy n, numbered 1 to 4 (lettered A to D for box 14).
    const size_t first = static_cast<size_t>(n - 1) * 4;
    // For n = 2, first is 4, so slots 0 to 3 take entries 5 to 8 of each list. The lists are
    // checked one by one because their lengths differ: with six box 12 entries and one state, copy
    // 2 gets Code1 and Code2 and no state.
    for (size_t slot = 0; slot < 4; ++slot) {
        const size_t i = first + slot;
        const std::string number = std::to_string(slot + 1);
        const std::string letter(1, static_cast<char>('A' + slot));
        if (i < r.box12.size()) {
            set("Code" + number, Cut(r.box12[i].code, 15));
            set("Other" + number, Cut(r.box12[i].amount, 10));
        }
        if (i < r.box14.size()) {
            set("Box14" + letter, Cut(r.box14[i].description, 25));
            set("Box14Amt" + letter, Cut(r.box14[i].amount, 10));
        }
        if (i < r.states.size()) {
            set("St" + number, Cut(r.states[i].code, 15));
            set("STID" + number, Cut(r.states[i].employerId, 32));
            set("STWages" + number, Cut(r.states[i].wages, 10));
            set("STWH" + number, Cut(r.states[i].taxWithheld, 10));
        }
        if (i < r.locals.size()) {
            set("LocWages" + number, Cut(r.locals[i].wages, 10));
            set("LocWH" + number, Cut(r.locals[i].taxWithheld, 10));
        }
    }
    copy->SetFlag(COPY_EDITMARK, TRUE);
    copy->Calculate();
    return true;
}

std::vector<std::vector<CFormCopy*>> FindSameW2Copies(CFormManager& forms, const W2Record& record)
{
    std::vector<std::vector<CFormCopy*>> same;
    const WORD form = forms.FindForm(kW2Form);
    const std::string ein = DigitsOf(record.employerEin);
    const std::string ssn = DigitsOf(record.employeeSsn);
    // An empty number would otherwise equal that of a copy whose field was left blank.
    if (!form || ein.empty() || ssn.empty())
        return same;
    WORD last = 0; // the position of the last copy taken
    // Positions count from 1. Say matches stand at 1, 2, 3 and 5, with amounts on 1 and 3 alone: 2
    // joins 1, 3 starts a second W-2, and 5 starts a third, since 4 lies between it and the last
    // match.
    for (WORD position = 1; position <= forms.GetCopyCount(form); ++position) {
        CFormCopy* copy = forms.GetCopyAt(form, position);
        // The employee's number is the one the copy was downloaded for, else the
        // taxpayer's or (marked) the spouse's, as the module works it out.
        if (!copy || DigitsOf(CopyFieldText(forms, *copy, "EIN")) != ein ||
            DigitsOf(CopyFieldText(forms, *copy, "EmpSSN")) != ssn)
            continue;
        // A further copy, written right after its W-2's first, holds entries only.
        if (!same.empty() && last == position - 1 && !HoldsFirstCopyAmounts(forms, *copy))
            same.back().push_back(copy);
        else
            same.push_back({copy});
        last = position;
    }
    return same;
}

W2WriteResult WriteAllW2Forms(CFormManager& forms, const std::vector<W2Record>& records,
                              const W2Replacements& replacements)
{
    const WORD form = forms.FindForm(kW2Form);
    if (!form)
        return W2WriteResult::NotWritten;
    // Gives an empty list past the end of copies, so the default replacements mean that nothing is
    // replaced.
    const auto replacedBy = [&](size_t i) {
        static const std::vector<CFormCopy*> none;
        return i < replacements.copies.size() ? replacements.copies[i] : none;
    };
    // Every copy must fit before any is written, so that an import is whole or not made;
    // a record's copies are written while those it replaces still stand.
    int count = forms.GetCopyCount(form);
    // Follows the count to its peak within each record. With a maximum of 10 and 9 copies held, a
    // record of 2 copies that replaces 2 reaches 11 and is refused, although 9 would remain at the
    // end.
    for (size_t i = 0; i < records.size(); ++i) {
        count += CopiesNeeded(records[i]);
        if (count > forms.GetMaxCopies(form))
            return W2WriteResult::CopyLimit;
        count -= static_cast<int>(replacedBy(i).size());
        if (!replacedBy(i).empty() && !replacements.remove)
            return W2WriteResult::NotWritten;
    }
    const WORD mark = forms.FindField(form, "Spouse", 0);
    for (size_t i = 0; i < records.size(); ++i) {
        bool spouse = false;
        // The mark is read while the old copies still exist; one marked copy is enough.
        for (CFormCopy* copy : replacedBy(i)) {
            CFormField* field = mark ? copy->GetField(mark) : nullptr;
            spouse = spouse || (field && field->GetInteger() != 0);
        }
        // The new copies are found by position: those past this count are taken as the ones just
        // written.
        const WORD before = forms.GetCopyCount(form);
        for (int n = 1; n <= CopiesNeeded(records[i]); ++n)
            if (!WriteW2Forms(forms, records[i], n))
                return W2WriteResult::NotWritten;
        if (spouse)
            for (WORD position = before + 1; position <= forms.GetCopyCount(form); ++position)
                if (CFormCopy* copy = forms.GetCopyAt(form, position)) {
                    SetImportedFieldValue(forms, *copy, "Spouse", "1");
                    // WriteW2Forms calculated this copy before the mark was set, so it is
                    // calculated again.
                    copy->Calculate();
                }
        // Only now that its successor stands does the old W-2 go.
        for (CFormCopy* copy : replacedBy(i))
            replacements.remove(copy);
    }
    return W2WriteResult::Written;
}
