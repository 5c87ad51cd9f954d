/*
 * Lists the copies that feed one field in a tree and lets the user open or delete one.
 * OnInitDialog turns m_field into module, copy and field, and Fill then builds the tree, or picks
 * a lone link at once. Each tree item's data is an index into m_items, so the tree and that vector
 * have to be emptied and filled together. The result points into m_items or at m_chosen and is
 * valid only while the dialog object lives.
 */
#include "forms/OrigFormDlg.h"

#include "core/CopyTree.h"
#include "core/HostShell.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "forms/DeleteDlg.h"
#include "forms/FormCopyNames.h"
#include "forms/FormsNavigation.h"
#include "forms/ParentDialog.h"
#include "platform/framework/DataExchange.h"
#include "platform/system/Modal.h"
#include "ui/DialogHelpers.h"

#include <fmt/format.h>

namespace {

constexpr int kTree = 1023;

} // namespace

BOOL OpenSupportingFormDialog(const FormLocator& field)
{
    COrigFormDlg dialog;
    dialog.m_field = field;
    // IDOK alone does not prove a choice: the dialog also ends with IDOK when the field cannot be
    // found, and then the result is null.
    if (dialog.DoModal() != IDOK || !dialog.GetResult())
        return FALSE;
    const SupportingFormItem& chosen = *dialog.GetResult();
    NavigateToForm(chosen.locator, TRUE, chosen.childMark ? 1 : 0);
    return TRUE;
}

COrigFormDlg::COrigFormDlg(CWnd* parent) : CDialog(IDD, parent)
{
    RouteHelpToProgramHelp(*this);
    MapCommand(kDelete, [this] { OnDelete(); });
    MapNotify(TVN_SELCHANGED, kTree, [this](NMHDR&, LRESULT&) { OnSelectionChanged(); });
    // A nonzero result stops the tree's own double-click handling, which would expand or collapse
    // the item.
    MapNotify(NM_DBLCLK, kTree, [this](NMHDR&, LRESULT& result) {
        OnOpen();
        result = 1;
    });
    // The Delete key follows the state of the Delete button, so it cannot delete what
    // OnSelectionChanged has ruled out.
    MapNotify(TVN_KEYDOWN, kTree, [this](NMHDR& header, LRESULT&) {
        CWnd* button = GetDlgItem(kDelete);
        if (reinterpret_cast<NMTVKEYDOWN&>(header).wVKey == VK_DELETE && button && button->IsWindowEnabled())
            OnDelete();
    });
    ShowFolderPicturesOnExpand(*this, m_tree, kTree);
}

COrigFormDlg::~COrigFormDlg() = default;

void COrigFormDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kTree, m_tree);
}

bool COrigFormDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Each lookup needs the one before it, so a non-null m_pField means that the module, manager
    // and copy exist too. Fill relies on this and does not test them.
    m_pModule = theModuleManager.GetModule(m_field.moduleIndex);
    m_pForms = m_pModule ? m_pModule->GetFormManager() : nullptr;
    m_pCopy = m_pForms ? m_pForms->GetCopy(m_field.formId, m_field.copyNumber) : nullptr;
    m_pField = m_pCopy ? m_pCopy->GetField(m_field.fieldId) : nullptr;
    if (LoadFormImages(m_images, false))
        m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    if (!m_pField || Fill(false)) {
        EndDialog(IDOK);
        return true;
    }
    // The first root is a form heading, not a copy, so both buttons start disabled. False is
    // returned because the focus has been set by hand.
    if (HTREEITEM first = m_tree.GetRootItem()) {
        m_tree.SelectItem(first);
        m_tree.Expand(first, TVE_EXPAND);
    }
    m_tree.SetFocus();
    EnableButtons(false, false);
    return false;
}

// Links are numbered from 1. Links to form 5 copy 1, form 5 copy 2 and a new copy of form 7 give
// m_items heading 5, copy 1, copy 2, heading 7 and New Copy, at indexes 0 to 4.
bool COrigFormDlg::Fill(bool rebuild)
{
    const int count = m_pModule->CountSupportingForms(m_pCopy, m_pField);
    WORD previousForm = 0;
    HTREEITEM formItem = nullptr;
    for (int k = 1; k <= count; ++k) {
        WORD form = 0, copyNumber = 0, targetField = 0, childMark = 0;
        BOOL onePerParent = FALSE, federal = FALSE;
        m_pModule->GetSupportingForm(m_pCopy, m_pField, k, form, copyNumber, targetField, childMark, onePerParent,
                                     federal);
        CTaxModule* linkModule = federal ? theModuleManager.GetFederal() : m_pModule;
        CFormManager* linkForms = linkModule ? linkModule->GetFormManager() : nullptr;
        // A federal link is left out when no federal module is loaded.
        if (!linkForms)
            continue;
        const auto moduleIndex = static_cast<BYTE>(theModuleManager.GetModuleIndex(linkModule->GetName()));
        // After a deletion (rebuild true) a single remaining link is listed rather than chosen, so
        // the dialog stays open.
        if (count == 1 && !rebuild) {
            m_chosen.locator = {moduleIndex, m_field.category, form, copyNumber, targetField};
            m_chosen.childMark = childMark;
            m_pResult = &m_chosen;
            return true;
        }
        // Records are held by pointer, so their addresses stay the same as the vector grows.
        auto add = [&](FormLocator locator, DWORD child) {
            m_items.push_back(std::make_unique<SupportingFormItem>(SupportingFormItem{locator, child}));
            return static_cast<DWORD_PTR>(m_items.size() - 1);
        };
        // Copies share a heading only while links to the same form follow each other; a form that
        // returns after another one gets a second heading.
        if (form != previousForm || !formItem) {
            std::string text = linkModule != m_pModule ? linkModule->GetTitle() + " " : std::string();
            text += linkModule->GetFormTitle(form) + " - " + linkModule->GetFormDescription(form);
            formItem = m_tree.InsertItem(text, kImageFolder, kImageFolderPage);
            m_tree.SetItemData(formItem, add({moduleIndex, m_field.category, form, 0, 1}, 0));
            previousForm = form;
        }
        std::string text = "New Copy";
        if (copyNumber != 0) {
            text = linkModule->GetCopyTitle(linkForms->GetCopy(form, copyNumber));
            if (text.empty())
                text = "Untitled copy";
        }
        // The picture also tells the item kinds apart later: a heading and a New Copy item both
        // have copy number 0, and only the image differs.
        const int image = copyNumber ? kImageCopy : kImageNewCopy;
        HTREEITEM item = m_tree.InsertItem(text, image, image, formItem);
        m_tree.SetItemData(
            item, add({moduleIndex, CategoryOfForm(linkForms, form), form, copyNumber, targetField}, childMark));
        // An item without children cannot expand, so this has to follow the insertion of the copy.
        m_tree.Expand(formItem, TVE_EXPAND);
    }
    return false;
}

SupportingFormItem* COrigFormDlg::ItemOf(HTREEITEM item) const
{
    if (!item)
        return nullptr;
    const DWORD_PTR index = m_tree.GetItemData(item);
    return index < m_items.size() ? m_items[index].get() : nullptr;
}

// Open Form becomes the default button as soon as it is enabled, so that Enter opens the selected
// item.
void COrigFormDlg::EnableButtons(bool open, bool canDelete)
{
    if (CWnd* button = GetDlgItem(IDOK))
        button->EnableWindow(open);
    if (CWnd* button = GetDlgItem(kDelete))
        button->EnableWindow(canDelete);
    if (open)
        SetDefID(IDOK);
}

void COrigFormDlg::OnSelectionChanged()
{
    // Both buttons go off first, so each early return below leaves them disabled.
    EnableButtons(false, false);
    HTREEITEM selected = m_tree.GetSelectedItem();
    SupportingFormItem* record = ItemOf(selected);
    if (!record)
        return;
    int image = 0, selectedImage = 0;
    m_tree.GetItemImage(selected, image, selectedImage);
    if (image == kImageNewCopy && record->locator.copyNumber == 0) {
        EnableButtons(true, false);
        return;
    }
    // A copy with COPY_SHOWN set gets neither button.
    CFormCopy* chosen = record->locator.formId && record->locator.copyNumber ? FindFormCopy(record->locator) : nullptr;
    if (!chosen || !m_pCopy || image != kImageCopy || chosen->TestFlag(COPY_SHOWN))
        return;
    CFormCopy* parent = m_pCopy->GetParent();
    // A copy of the form that the current copy's parent belongs to can be opened but not deleted.
    // The managers are compared as well, since a form number identifies a form only within its own
    // module.
    const bool parentsForm =
        parent && parent->GetFormId() == chosen->GetFormId() && parent->GetFormManager() == chosen->GetFormManager();
    EnableButtons(true, !parentsForm);
}

// Open Form and a double click both end here. A double click can land on a heading, so the picture
// is tested again, and a heading leaves the dialog open.
void COrigFormDlg::OnOpen()
{
    HTREEITEM selected = m_tree.GetSelectedItem();
    SupportingFormItem* record = ItemOf(selected);
    int image = -1, selectedImage = 0;
    if (!record || !m_tree.GetItemImage(selected, image, selectedImage) ||
        (image != kImageNewCopy && image != kImageCopy))
        return;
    m_pResult = record;
    EndDialog(IDOK);
}

void COrigFormDlg::OnDelete()
{
    SupportingFormItem* record = ItemOf(m_tree.GetSelectedItem());
    CTaxModule* module = record ? theModuleManager.GetModule(record->locator.moduleIndex) : nullptr;
    CFormManager* forms = module ? module->GetFormManager() : nullptr;
    CFormCopy* copy = forms ? forms->GetCopy(record->locator.formId, record->locator.copyNumber) : nullptr;
    if (!copy)
        return;
    // The locator and name are copied now because the deletion and m_items.clear() destroy the
    // copy and the record they come from, and the locator is needed at the end.
    const FormLocator locator = record->locator;
    const std::string name = CopyFullName(copy);
    const WORD countBefore = forms->GetCopyCount(locator.formId);
    if (IsRequiredCopy(copy)) {
        AfxMessageBox(fmt::format("{} is a required form and may not be deleted.", name), MB_OK);
        return;
    }
    bool deleted = false;
    // A copy with children goes through CDeleteDlg, whose IDOK counts as deleted. For a copy
    // without children a plain question is enough, with No as the default button.
    if (forms->GetChildCount(copy) > 0) {
        CDeleteDlg dialog(this);
        dialog.m_strMessage = fmt::format("You have elected to delete your {}. \n\n", name) +
                              "By doing so you will also delete all of the forms related to it. \nPlease review the "
                              "forms in the list below before deleting.";
        dialog.m_locator = locator;
        deleted = dialog.DoModal() == IDOK;
    } else if (AfxMessageBox(fmt::format("Do you wish to delete {}?", name),
                             MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
        deleted = DeleteCopyTree(module, copy, theModuleManager);
        if (!deleted)
            AfxMessageBox("You cannot delete a form you have open.", MB_OK);
    }
    if (!deleted)
        return;
    HostShell().SetReturnModified(true);
    m_tree.DeleteAllItems();
    m_items.clear();
    Fill(true);
    m_tree.SetFocus();
    // An unchanged count means that a copy was made again: with 2 copies before, one deletion
    // should leave 1, so finding 2 brings up the message with the forms that caused it.
    if (forms->GetCopyCount(locator.formId) == countBefore)
        RunParentDialog(CParentDialog::kRecreatedForms,
                        RecreatedFormMessage(module->GetTitle() + " " + module->GetFormDescription(locator.formId)),
                        locator);
}
