#include "print/PrintCtrPrintCustom.h"

#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "core/TaxModule.h"
#include "platform/framework/DataExchange.h"

#include <algorithm>
#include <string_view>

namespace {

// The federal forms printed only with the return itself.
constexpr const char* kReturnOnlyForms[] = {"USF1040",  "USF1040A", "USF8082",     "USF8275",
                                            "USF8275R", "USF8879",  "USF8453PREP", "USF8878"};
constexpr DWORD kFormsKind = 4;
constexpr DWORD kDocumentsKind = 8;
constexpr DWORD kWorksheetsKind = 16;
constexpr char kCopiesKey[] = "PrintCustom_Copies";

// The settings keys of one list's chosen copies.
struct SelectionKeys
{
    const char* form;
    const char* copy;
    const char* module;
};
constexpr SelectionKeys kFormKeys{"CUST_FORM", "CUST_FORM_CPY", "CUST_FORM_MOD"};
constexpr SelectionKeys kDocumentKeys{"CUST_DOC", "CUST_DOC_CPY", "CUST_DOC_MOD"};

CTaxModule* ModuleOf(CFormCopy* copy)
{
    return copy ? theModuleManager.FindModuleByFormManager(copy->GetFormManager()) : nullptr;
}

bool IsReturnOnlyForm(CTaxModule& module, WORD form)
{
    if (!module.IsFederal())
        return false;
    CFormManager* forms = module.GetFormManager();
    // Form 1040 is chosen through "USF1040EZ" (listed as "Form 1040, 1040A or 1040EZ"); a
    // module without that form offers its Form 1040 itself, else it could not be chosen.
    const bool through1040EZ = forms->FindForm("USF1040EZ") != 0;
    return std::any_of(std::begin(kReturnOnlyForms), std::end(kReturnOnlyForms), [&](const char* name) {
        return forms->FindForm(name) == form && (through1040EZ || std::string_view(name) != "USF1040");
    });
}

std::string ItemText(CFormCopy* copy)
{
    CTaxModule* module = ModuleOf(copy);
    if (!module)
        return {};
    const WORD form = copy->GetFormId();
    std::string text = module->GetTitle() + " ";
    if (module->IsFederal() && form == module->GetFormManager()->FindForm("USF1040EZ"))
        text += "Form 1040, 1040A or 1040EZ";
    else
        text += module->GetFormTitle(form);
    const std::string description = module->GetCopyTitle(copy);
    if (!description.empty())
        text += " - " + description;
    return text;
}

void Fill(CCheckListBox& list, const std::vector<CFormCopy*>& copies)
{
    for (CFormCopy* copy : copies)
        list.AddString(ItemText(copy));
}

void Restore(const std::string& section, const SelectionKeys& keys, CCheckListBox& list,
             const std::vector<CFormCopy*>& copies)
{
    if (section.empty())
        return;
    CSettingsStore& store = Settings();
    for (int i = 0;; ++i) {
        const std::string module =
            store.GetSettingString(section.c_str(), CPrintCtrPage::NumberedKey(keys.module, i).c_str(), "");
        const int form = store.GetSettingInt(section.c_str(), CPrintCtrPage::NumberedKey(keys.form, i).c_str(), -1);
        const int copyNumber =
            store.GetSettingInt(section.c_str(), CPrintCtrPage::NumberedKey(keys.copy, i).c_str(), -1);
        if (form == -1)
            return;
        for (size_t k = 0; k < copies.size(); ++k) {
            CFormCopy* copy = copies[k];
            CTaxModule* owner = ModuleOf(copy);
            if (owner && owner->GetName() == module && copy->GetFormId() == static_cast<WORD>(form) &&
                copy->GetCopyNumber() == static_cast<WORD>(copyNumber))
                list.SetCheck(static_cast<int>(k), BST_CHECKED);
        }
    }
}

// Stores the checked copies as numbered values from 0 and drops the unchecked ones
// from the array.
void Store(const std::string& section, const SelectionKeys& keys, const CCheckListBox& list,
           std::vector<CFormCopy*>& copies)
{
    CSettingsStore& store = Settings();
    int n = 0;
    for (size_t k = 0; k < copies.size(); ++k) {
        if (list.GetCheck(static_cast<int>(k)) != BST_CHECKED) {
            copies[k] = nullptr;
            continue;
        }
        CFormCopy* copy = copies[k];
        CTaxModule* owner = ModuleOf(copy);
        if (!section.empty() && owner) {
            store.WriteSettingInt(section.c_str(), CPrintCtrPage::NumberedKey(keys.form, n).c_str(), copy->GetFormId());
            store.WriteSettingInt(section.c_str(), CPrintCtrPage::NumberedKey(keys.copy, n).c_str(),
                                  copy->GetCopyNumber());
            store.WriteSettingString(section.c_str(), CPrintCtrPage::NumberedKey(keys.module, n).c_str(),
                                     owner->GetName().c_str());
            ++n;
        }
    }
    CPrintCtrPage::RemoveNumbered(section, {keys.form, keys.copy, keys.module}, n);
}

} // namespace

CPrintCtrPrintCustom::CPrintCtrPrintCustom() : CPrintCtrPage(IDD)
{
    MapCommand(1026, [this] { CheckAll(m_forms, true); });
    MapCommand(1028, [this] { CheckAll(m_forms, false); });
    MapCommand(1027, [this] { CheckAll(m_documents, true); });
    MapCommand(1029, [this] { CheckAll(m_documents, false); });
}

void CPrintCtrPrintCustom::DoDataExchange(CDataExchange* dx)
{
    CPrintCtrPage::DoDataExchange(dx);
    DDX_Control(dx, kFormsList, m_forms);
    DDX_Control(dx, kDocumentsList, m_documents);
}

bool CPrintCtrPrintCustom::OnInitDialog()
{
    CPrintCtrPage::OnInitDialog();
    m_formCopies.clear();
    m_documentCopies.clear();
    for (int k = 1; k <= theModuleManager.GetAttachedCount(); ++k) {
        CTaxModule* module = theModuleManager.GetAttachedModule(k);
        CFormManager* forms = module ? module->GetFormManager() : nullptr;
        if (!forms)
            continue;
        for (DWORD kind : {kFormsKind, kDocumentsKind, kWorksheetsKind}) {
            std::vector<CFormCopy*>& into = kind == kFormsKind ? m_formCopies : m_documentCopies;
            for (WORD position = 1; position <= module->GetCategoryFormCount(kind); ++position) {
                const WORD form = module->GetCategoryForm(kind, position);
                if (!form || IsReturnOnlyForm(*module, form))
                    continue;
                for (WORD at = 1; at <= forms->GetCopyCount(form); ++at)
                    if (CFormCopy* copy = forms->GetCopyAt(form, at))
                        into.push_back(copy);
            }
        }
    }
    Fill(m_forms, m_formCopies);
    Fill(m_documents, m_documentCopies);
    FitHorizontalExtent(m_forms);
    FitHorizontalExtent(m_documents);
    LoadCopies(kCopiesKey);
    const std::string section = TaxpayerSettings();
    Restore(section, kFormKeys, m_forms, m_formCopies);
    Restore(section, kDocumentKeys, m_documents, m_documentCopies);
    UpdateData(false);
    return true;
}

bool CPrintCtrPrintCustom::OnApply()
{
    if (!AskSheet())
        return false;
    const std::string section = TaxpayerSettings();
    Store(section, kFormKeys, m_forms, m_formCopies);
    Store(section, kDocumentKeys, m_documents, m_documentCopies);
    StoreCopies(kCopiesKey);
    return CPrintCtrPage::OnApply();
}
