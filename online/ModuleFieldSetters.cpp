/*
 * Writes values into a module's named fields through one shared routine, Store, which takes the
 * typed assignment as a callback and does the lookup and bookkeeping around it.
 */
#include "online/ModuleFieldSetters.h"

#include "core/HostShell.h"
#include "core/TaxModule.h"

#include <functional>

namespace {

// Values written here count as the user's own entries.
constexpr DWORD kEnteredByUser = 0x120000;

// occurrence is narrowed to a WORD, so it must lie within 0 to 65535. When the lookup fails,
// nothing is stored or marked.
int Store(CTaxModule* module, const char* name, int occurrence, const std::function<void(CFormField&)>& store)
{
    CFormManager* forms = module ? module->GetFormManager() : nullptr;
    CFormField* field = forms ? forms->FindNamedFieldAt(name, static_cast<WORD>(occurrence)) : nullptr;
    if (!field)
        return 0;
    // The value and its flag are set before Changed, so whatever that triggers finds both in
    // place.
    store(*field);
    field->SetFlag(kEnteredByUser, 1);
    field->Changed();
    HostShell().SetReturnModified(true);
    return 1;
}

} // namespace

int SetModuleFieldText(CTaxModule* module, const char* field, const char* text, int occurrence)
{
    // A null text empties the field.
    return Store(module, field, occurrence, [&](CFormField& f) { f.SetText(text ? text : ""); });
}

int SetModuleFieldInt(CTaxModule* module, const char* field, int value, int occurrence)
{
    return Store(module, field, occurrence, [&](CFormField& f) { f.SetInteger(value); });
}

void SetModuleFieldMoney(CTaxModule* module, const char* field, int64_t cents, int occurrence)
{
    Store(module, field, occurrence, [&](CFormField& f) { f.SetMoney(cents); });
}
