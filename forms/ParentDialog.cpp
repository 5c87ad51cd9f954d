/*
 * Shows a message above a tree of related forms, grouped by module. With kParentForms the tree
 * holds the forms through which a form is created, otherwise the forms that pass information to
 * it. RunParentDialog sets mode, message and locator before DoModal, since OnInitDialog builds
 * everything from them. FormsOf collects the form numbers and AddGroup turns them into one group
 * of the tree.
 */
#include "forms/ParentDialog.h"

#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "forms/FormCopyNames.h"
#include "platform/framework/DataExchange.h"
#include "ui/Messages.h"

#include <fmt/format.h>
#include <functional>

namespace {

constexpr int kMessage = 1041;
constexpr int kGroup = 1044;
constexpr int kTree = 1002;
constexpr int kOk = 1010;
constexpr int kHelp = 1011;

// The form manager's lists are numbered from 1: a count of 2 calls get(1) and get(2), and a count
// of 0 gives an empty list.
std::vector<WORD> FormsOf(WORD count, const std::function<WORD(WORD)>& get)
{
    std::vector<WORD> forms;
    for (WORD i = 1; i <= count; ++i)
        forms.push_back(get(i));
    return forms;
}

} // namespace

std::string ParentFormsMessage(const std::string& formName)
{
    return fmt::format("You can not open {} directly. You must create it by completing one of the forms listed below.",
                       formName);
}

std::string RecreatedFormMessage(const std::string& formName)
{
    return fmt::format("Due to previous entries on forms listed below {} will be automatically recreated.", formName);
}

void RunParentDialog(int mode, const std::string& message, const FormLocator& locator)
{
    CParentDialog dialog;
    dialog.m_nMode = mode;
    dialog.m_strMessage = message;
    dialog.m_locator = locator;
    dialog.DoModal();
}

CParentDialog::CParentDialog(CWnd* parent) : CDialog(IDD, parent)
{
    MapCommand(kOk, [this] { EndDialog(IDOK); });
    // Help is sent to the dialog itself as the program's help command.
    MapCommand(kHelp, [this] { SendMessage(WM_COMMAND, ID_HELP_PROGRAMHELP); });
    ShowFolderPicturesOnExpand(*this, m_tree, kTree);
}

void CParentDialog::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kTree, m_tree);
    DDX_Text(dx, kMessage, m_strMessage);
}

// A module that is null or has no form manager adds nothing, not even its heading.
void CParentDialog::AddGroup(CTaxModule* module, const std::vector<WORD>& forms, bool skipNoSource)
{
    CFormManager* manager = module ? module->GetFormManager() : nullptr;
    if (!manager)
        return;
    HTREEITEM group = m_tree.InsertItem(module->GetTitle(), kImageFolder, kImageFolderPage);
    for (WORD form : forms) {
        // Form number 0 stands for no form and is passed over. Source lists also leave out forms
        // marked FORMKIND_NOSOURCE; parent lists keep them.
        if (form == 0 || (skipNoSource && manager->TestFormKind(form, FORMKIND_NOSOURCE)))
            continue;
        m_tree.InsertItem(module->GetFormTitle(form) + " - " + module->GetFormDescription(form), kImageCopy, kImageCopy,
                          group);
    }
}

bool CParentDialog::OnInitDialog()
{
    // The base class runs DoDataExchange, which attaches m_tree and shows the message, so nothing
    // may touch the tree before this call.
    CDialog::OnInitDialog();
    CTaxModule* module = theModuleManager.GetModule(m_locator.moduleIndex);
    CFormManager* forms = module ? module->GetFormManager() : nullptr;
    if (LoadFormImages(m_images, false))
        m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    if (m_nMode == kRecreatedForms) {
        SetWindowText("Form Recreated");
        if (CWnd* group = GetDlgItem(kGroup))
            group->SetWindowText("Forms Transferring Information");
    }
    // Without a form manager there is nothing to list, and the dialog closes before it is shown.
    if (!forms) {
        EndDialog(IDOK);
        return true;
    }
    const WORD f = m_locator.formId;
    CTaxModule* federal = theModuleManager.GetFederal();
    const bool parents = m_nMode == kParentForms;
    // Only a module that is not federal itself gets a separate federal group, and it comes first.
    // A state form with one federal parent and two of its own shows the federal heading with one
    // form, then the state heading with two.
    if (!module->IsFederal() && federal) {
        if (parents && forms->HasFederalParentForms(f))
            AddGroup(
                federal,
                FormsOf(forms->GetFederalParentFormCount(f), [&](WORD i) { return forms->GetFederalParentForm(f, i); }),
                false);
        if (!parents && forms->GetFederalSourceFormCount(f) > 0)
            AddGroup(
                federal,
                FormsOf(forms->GetFederalSourceFormCount(f), [&](WORD i) { return forms->GetFederalSourceForm(f, i); }),
                true);
    }
    if (parents && forms->HasParentForms(f))
        AddGroup(module, FormsOf(forms->GetParentFormCount(f), [&](WORD i) { return forms->GetParentForm(f, i); }),
                 false);
    if (!parents && forms->GetSourceFormCount(f) > 0)
        AddGroup(module, FormsOf(forms->GetSourceFormCount(f), [&](WORD i) { return forms->GetSourceForm(f, i); }),
                 true);

    // Only the first group is opened; a second one stays collapsed until the user expands it.
    if (HTREEITEM first = m_tree.GetRootItem()) {
        m_tree.SelectItem(first);
        m_tree.Expand(first, TVE_EXPAND);
    }
    m_tree.SetFocus();
    if (CWnd* ok = GetDlgItem(kOk))
        ok->EnableWindow(true);
    // False keeps the focus on the tree, where it was just set.
    return false;
}
