#include "core/ChildForms.h"

#include "platform/system/Text.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kChildForms[] = {
    "USF4562",       "USF6198",    "USWSGR",        "USF8829",     "USDW2C",       "USWLISTED",
    "USDBUSASSDEPR", "USWACRS",    "USWAMORT",      "USWDEPR",     "USW4562P2",    "USWVACHM",
    "USD1099MISC",   "USW8814CGD", "USSCHCSTEMP",   "USWSEHEALTH", "USWCOVERDELL", "USW2106",
    "USW3903TESTS",  "USW1116AMT", "USW1116DETAIL", "USW2106VEH",  "USW8919",      "USW4562AM",
};

constexpr std::string_view kParentForms[] = {
    "USDPARTK1", "USD1099R", "USD1099Q", "USSCHCSTEMP", "USDSCORPK1",  "USDW2",         "USWDEPR",
    "USF4562",   "USSCHA",   "USSCHEP1", "USSCHC",      "USDRRB1099R", "USF2106",       "USF4835",
    "USF8814",   "USF3903",  "USF1116",  "USF8829",     "USF8919",     "USF8919SPOUSE", "USSCHF",
};

struct Spawn
{
    std::string_view child;
    std::string_view parents; // separated by blanks
};

constexpr Spawn kSpawns[] = {
    {"USF4562", "USDPARTK1 USSCHCSTEMP USDSCORPK1 USSCHA USSCHEP1 USSCHC USF2106 USF4835 USSCHF USF8829"},
    {"USF6198", "USDPARTK1 USSCHCSTEMP USDSCORPK1 USSCHEP1 USSCHC USF4835 USSCHF"},
    {"USWCOVERDELL", "USD1099Q"},
    {"USWSGR", "USD1099R USDRRB1099R"},
    {"USF8829", "USSCHCSTEMP USSCHC"},
    {"USWSEHEALTH", "USDPARTK1 USDSCORPK1 USSCHC USSCHF"},
    {"USDW2C", "USDW2"},
    {"USWVACHM", "USSCHEP1"},
    {"USD1099MISC", "USSCHC"},
    {"USW8814CGD", "USF8814"},
    {"USW4562AM", "USF4562"},
    {"USW3903TESTS", "USF3903"},
    {"USSCHCSTEMP", "USDW2"},
    {"USW2106", "USF2106"},
    {"USW1116AMT", "USF1116"},
    {"USW1116DETAIL", "USF1116"},
    {"USW2106VEH", "USF2106"},
    {"USW8919", "USF8919 USF8919SPOUSE"},
    {"USWLISTED", "USWDEPR"},
    {"USDBUSASSDEPR", "USWDEPR"},
    {"USWACRS", "USF4562"},
    {"USWAMORT", "USF4562"},
    {"USWDEPR", "USF4562"},
    {"USW4562P2", "USF4562"},
};

std::string UpperFormName(CFormManager* forms, WORD form)
{
    char name[128] = {};
    if (forms && form)
        forms->GetFormName(name, form);
    return MakeUpper(std::string_view(name, strnlen(name, sizeof name)));
}

template <size_t N> bool InTable(const std::string_view (&table)[N], std::string_view name)
{
    for (std::string_view entry : table)
        if (entry == name)
            return true;
    return false;
}

bool ListHolds(std::string_view list, std::string_view name)
{
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(' ', start);
        if (end == std::string_view::npos)
            end = list.size();
        if (list.substr(start, end - start) == name)
            return true;
        start = end + 1;
    }
    return false;
}

// The parent copy belongs to another module's forms (a federal copy over a state form).
bool InOtherModule(CFormManager* forms, CFormCopy* parent)
{
    return parent->GetFormManager() && parent->GetFormManager() != forms;
}

// The pair as the module's own tables have it, for a form the spawn tables do not
// know: a federal parent form of a state form, or a parent form of its own module.
bool ModuleAllowsSpawn(CFormManager* forms, CFormCopy* parent, WORD childForm)
{
    const WORD parentForm = parent->GetFormId();
    if (!InOtherModule(forms, parent))
        return forms->IsChildFormOf(parentForm, childForm) != FALSE;
    const WORD count = forms->GetFederalParentFormCount(childForm);
    for (WORD i = 1; i <= count; ++i)
        if (forms->GetFederalParentForm(childForm, i) == parentForm)
            return true;
    return false;
}

// The pair may be made: by the spawn tables for the forms they know, else by the
// module's own tables.
bool SpawnAllowed(CFormManager* forms, CFormCopy* parent, WORD childForm)
{
    if (!InOtherModule(forms, parent) && IsChildFormId(forms, childForm))
        return IsValidSpawn(forms, parent->GetFormId(), childForm) != FALSE;
    return ModuleAllowsSpawn(forms, parent, childForm);
}

} // namespace

BOOL IsChildFormId(CFormManager* forms, WORD form)
{
    return form && InTable(kChildForms, UpperFormName(forms, form)) ? TRUE : FALSE;
}

BOOL IsParentFormId(CFormManager* forms, WORD form)
{
    return form && InTable(kParentForms, UpperFormName(forms, form)) ? TRUE : FALSE;
}

BOOL IsValidSpawn(CFormManager* forms, WORD parentForm, WORD childForm)
{
    if (parentForm == childForm || !IsChildFormId(forms, childForm) || !IsParentFormId(forms, parentForm))
        return FALSE;
    const std::string child = UpperFormName(forms, childForm);
    const std::string parent = UpperFormName(forms, parentForm);
    for (const Spawn& spawn : kSpawns)
        if (spawn.child == child)
            return ListHolds(spawn.parents, parent) ? TRUE : FALSE;
    return FALSE;
}

WORD MaxChildCopiesUnder(CFormManager* forms, CFormCopy* parent, WORD childForm)
{
    if (!forms || !parent || !childForm || !SpawnAllowed(forms, parent, childForm))
        return 0;
    if (InOtherModule(forms, parent))
        return forms->GetMaxChildCopiesAt(parent->GetFormId(), parent->GetPosition());
    return forms->GetMaxChildCopies(parent->GetFormId(), childForm);
}

CFormCopy* CreateChildForm(CFormManager* forms, CFormCopy* parent, int spawnType, WORD childForm)
{
    if (!forms || !childForm || !parent || spawnType < 1 || !SpawnAllowed(forms, parent, childForm))
        return nullptr;
    CFormCopy* copy = forms->CreateCopy(childForm, 1, 0);
    if (!copy)
        return nullptr;
    copy->SetParent(parent, 1);
    parent->SetFlag(COPY_EDITMARK, 1);
    return copy;
}

CFormCopy* CreateRootForm(CFormManager* forms, WORD form)
{
    if (!forms || !form || IsChildFormId(forms, form))
        return nullptr;
    return forms->CreateCopy(form, 1, 0);
}
