/*
 * Shows the copies of one form as a two-level tree and opens, adds or deletes them. Each item's
 * data says what it is: the root holds the bare form id, a copy holds kCopyItem plus its number,
 * and "New Copy" holds kCopyItem alone. FillCopies sets the module, form and parent that the other
 * methods work with, so it has to run first. The tree and the page's buttons are tied by name:
 * UpdateButtons enables them, and OpenSelected borrows their name and script.
 */
#include "interview/TaxTreeCtrl.h"

#include "core/CopyTree.h"
#include "core/HostShell.h"
#include "core/ModuleManager.h"
#include "core/TaxModuleInterface.h"
#include "html/HTMLForm.h"
#include "html/HTMLWnd.h"
#include "interview/FieldEditSeams.h"
#include "interview/TaxControlSupport.h"
#include "interview/TaxFormControls.h"
#include "interview/TaxPushButton.h"
#include "platform/system/Modal.h"
#include "platform/system/Text.h"
#include "ui/Messages.h"

#include <fmt/format.h>

namespace {

// The tree's pictures: the form (closed, open), a copy, a new copy.
constexpr int kImageResources[] = {149, 148, 153, 147};

// The low word is the copy number: 0x10003 gives 3, and the "New Copy" entry gives 0.
WORD CopyNumberOf(DWORD_PTR data)
{
    return static_cast<WORD>(data & 0xFFFF);
}

// True for "New Copy" as well, so callers that need an existing copy must also test the number.
// The root fails, because its form id fits in the low word.
bool IsCopyKind(DWORD_PTR data)
{
    return (data >> 16) == 1;
}

// The first push button of the form whose NAME (upper-cased) is name.
CTaxPushButton* FormButton(CFormControl* control, const char* name)
{
    CHTMLForm* form = control ? control->GetForm() : nullptr;
    if (!form)
        return nullptr;
    for (const auto& other : form->Controls()) {
        if (auto* button = dynamic_cast<CTaxButtonFormControl*>(other.get());
            button && MakeUpper(button->GetName()) == name)
            return button->GetButton();
    }
    return nullptr;
}

} // namespace

int CTaxTreeCtrl::OnCreate(CREATESTRUCT* cs)
{
    if (CTreeCtrl::OnCreate(cs) == -1)
        return -1;
    if (!m_images.Create(16, 16, ILC_COLOR8 | ILC_MASK, 4, 2))
        return -1;
    for (int resource : kImageResources) {
        CBitmap bitmap;
        // The order of loading fixes the picture indexes that FillCopies uses: 0 and 1 for the
        // root, 2 for a copy, 3 for "New Copy". White becomes the transparent colour, and a
        // picture that fails to load stops the window's creation.
        if (!bitmap.LoadBitmap(resource) || m_images.Add(&bitmap, RGB(255, 255, 255)) < 0)
            return -1;
    }
    SetImageList(&m_images, TVSIL_NORMAL);
    return 0;
}

void CTaxTreeCtrl::OnDestroy()
{
    // The tree lets go of the image list before it is destroyed, while the tree window still
    // exists.
    SetImageList(nullptr, TVSIL_NORMAL);
    m_images.DeleteImageList();
    CTreeCtrl::OnDestroy();
}

void CTaxTreeCtrl::FillCopies(CTaxModule* module, WORD form, CFormCopy* parent)
{
    // Old items go first and m_canAdd is cleared, so without a module or form manager the list
    // stays empty and offers no new copy.
    DeleteAllItems();
    m_pModule = module;
    m_form = form;
    m_pParent = parent;
    m_canAdd = false;
    CFormManager* forms = module ? module->GetFormManager() : nullptr;
    if (!forms)
        return;
    const std::string title = module->GetTitle();
    HTREEITEM root = InsertItem(title + " " + module->GetFormDescription(form), 0, 1, TVI_ROOT, TVI_LAST);
    SetItemData(root, form);
    WORD count = 0;
    WORD limit = 0;
    // Under a parent, both the count and the limit concern that parent's children only; otherwise
    // they concern all copies of the form.
    if (parent) {
        count = forms->GetChildCopyCount(parent, form);
        limit = forms->HasFederalParentForms(form) ? forms->GetMaxChildCopiesAt(parent->GetFormId(), form)
                                                   : forms->GetMaxChildCopies(parent->GetFormId(), form);
    } else {
        count = forms->GetCopyCount(form);
        limit = forms->GetMaxCopies(form);
    }
    for (WORD i = 1; i <= count; ++i) {
        CFormCopy* copy = parent ? forms->GetChildCopy(parent, form, i) : forms->GetCopyAt(form, i);
        if (!copy)
            continue;
        std::string copyTitle = module->GetCopyTitle(copy);
        if (copyTitle.empty())
            copyTitle = "Untitled Copy";
        HTREEITEM item = InsertItem(title + " " + module->GetFormTitle(form) + " - " + copyTitle, 2, 2, root, TVI_LAST);
        // Stores the copy's own number, not its position i, because DeleteSelectedCopy and the
        // view find the copy by that number.
        SetItemData(item, kCopyItem + copy->GetCopyNumber());
    }
    // With a limit of 5, four copies still bring up "New Copy"; five do not, and NEWFORM is then
    // disabled.
    if (count < limit) {
        m_canAdd = true;
        HTREEITEM item = InsertItem("New Copy", 3, 3, root, TVI_LAST);
        SetItemData(item, kCopyItem);
    }
    // Expanding works only once the root has children, so it comes after the inserts.
    Expand(root, TVE_EXPAND);
    UpdateButtons();
}

void CTaxTreeCtrl::OpenCopy(const std::string& script, BOOL newCopy)
{
    WORD copyNumber = 0;
    if (!newCopy) {
        HTREEITEM selected = GetSelectedItem();
        if (!selected)
            return;
        const DWORD_PTR data = GetItemData(selected);
        if ((data >> 16) == 0)
            return; // the root
        // With "New Copy" selected this is 0, so the view is asked for a new copy even when
        // newCopy is false.
        copyNumber = CopyNumberOf(data);
    }
    CWnd* view = ViewOf(this);
    if (!IsInterviewView(view) || !m_pModule)
        return;
    FormLocator copy{};
    copy.moduleIndex = static_cast<BYTE>(theModuleManager.GetModuleIndex(m_pModule->GetName()));
    copy.formId = m_form;
    copy.copyNumber = copyNumber; // 0 asks the view for a new copy
    SetPageForm(view, copy, script);
}

std::string CTaxTreeCtrl::DisplayName(CFormCopy* copy) const
{
    // The caller must have checked m_pModule. A copy without a title gets no ending here, unlike
    // the "Untitled Copy" in the list.
    std::string name = m_pModule->GetTitle() + " " + m_pModule->GetFormTitle(m_form);
    if (const std::string title = m_pModule->GetCopyTitle(copy); !title.empty())
        name += " - " + title;
    return name;
}

void CTaxTreeCtrl::DeleteSelectedCopy()
{
    HTREEITEM selected = GetSelectedItem();
    CFormManager* forms = m_pModule ? m_pModule->GetFormManager() : nullptr;
    if (!selected || !forms)
        return;
    const DWORD_PTR data = GetItemData(selected);
    const WORD copyNumber = CopyNumberOf(data);
    // The root and "New Copy" cannot be deleted.
    if (!IsCopyKind(data) || copyNumber == 0)
        return;
    CFormCopy* copy = forms->GetCopy(m_form, copyNumber);
    if (!copy)
        return;
    // Counts the form's copies in the whole return, not just under the parent, for the comparison
    // after the deletion.
    const WORD countBefore = forms->GetCopyCount(m_form);
    // The name is built now, while the copy still exists, since the messages need it.
    const std::string name = DisplayName(copy);
    FormLocator locator{};
    locator.moduleIndex = static_cast<BYTE>(theModuleManager.GetModuleIndex(m_pModule->GetName()));
    locator.formId = m_form;
    locator.copyNumber = copyNumber;
    if (IsRequiredCopy(copy)) {
        AfxMessageBox(fmt::format("{} is a required form and may not be deleted.", name), MB_OK);
        return;
    }
    // Everything below may refill this list: what is needed afterwards is kept here.
    CTaxModule* module = m_pModule;
    const WORD form = m_form;
    CFormCopy* parent = m_pParent;
    // A copy with child forms goes to the dialog that lists them. This method then deletes nothing
    // itself: IDOK leads straight to the refill, anything else leaves the list alone.
    if (forms->GetChildCount(copy) > 0) {
        const std::string message = fmt::format("You have elected to delete your {}. \n\n", name) +
                                    "By doing so you will also delete all of the forms related to it. \nPlease review "
                                    "the forms in the list below before deleting.";
        if (RunDeleteCopiesDialog(message, locator) != IDOK)
            return;
    } else {
        // No is the default button, so a hasty Enter keeps the copy.
        if (AfxMessageBox(fmt::format("Do you wish to delete {}?", name), MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2) !=
            IDYES)
            return;
        // Refused while a form window shows it (its window would keep the copy).
        if (!DeleteCopyTree(module, copy, theModuleManager)) {
            AfxMessageBox("You cannot delete a form you have open.", MB_OK);
            return;
        }
    }
    // From here on the copy pointer must not be used. The list is rebuilt from the values saved
    // above.
    FillCopies(module, form, parent);
    HostShell().SetReturnModified(true);
    // With 3 copies before, a plain deletion leaves 2; finding 3 again means that one was put
    // back.
    if (forms->GetCopyCount(form) == countBefore) {
        // The module made the form again: its other entries need it.
        ShowRecreatedFormsDialog(fmt::format("Due to previous entries on forms listed below {} will be automatically "
                                             "recreated.",
                                             module->GetTitle() + " " + module->GetFormDescription(form)),
                                 locator);
    }
}

void CTaxTreeCtrl::UpdateButtons()
{
    HTREEITEM selected = GetSelectedItem();
    const DWORD_PTR data = selected ? GetItemData(selected) : 0;
    // The bounds leave out the root and no selection (below kCopyItem) and "New Copy" (equal to
    // it); 0x1FFFF is the highest possible copy number, 65535.
    const bool copySelected = data > kCopyItem && data <= 0x1FFFF;
    CHTMLForm* form = m_pControl ? m_pControl->GetForm() : nullptr;
    if (!form)
        return;
    for (const auto& other : form->Controls()) {
        auto* button = dynamic_cast<CTaxButtonFormControl*>(other.get());
        if (!button || !button->GetButton())
            continue;
        const std::string name = MakeUpper(button->GetName());
        // NEWFORM depends on the limit found by FillCopies, not on the selection.
        if (name == "NEWFORM")
            button->GetButton()->EnableWindow(m_canAdd);
        else if (name == "DELETEFORM" || name == "REVIEWFORM")
            button->GetButton()->EnableWindow(copySelected);
    }
}

void CTaxTreeCtrl::OpenSelected()
{
    HTREEITEM selected = GetSelectedItem();
    const DWORD_PTR data = selected ? GetItemData(selected) : 0;
    if (!IsCopyKind(data))
        return;
    const bool newCopy = CopyNumberOf(data) == 0;
    // Without a matching button on the page there is no script to open with, so nothing happens.
    CTaxPushButton* button = FormButton(m_pControl, newCopy ? "NEWFORM" : "REVIEWFORM");
    if (!button || !button->GetControl())
        return;
    // Name, script and view are taken before OpenCopy, which may load another page and retire the
    // button and this tree. The strings must also outlive the message below, which carries
    // pointers into them.
    const std::string name = button->GetControl()->GetName();
    const std::string script = button->GetScript();
    CWnd* view = ViewOf(this);
    OpenCopy(script, newCopy);
    if (view)
        view->SendMessage(UWM_PAGECOMMAND, reinterpret_cast<WPARAM>(name.c_str()),
                          reinterpret_cast<LPARAM>(script.c_str()));
}

void CTaxTreeCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    switch (nChar) {
    case VK_TAB:
        // Tab leaves the list through the page view: 1 asks for the field before it, 0 for the one
        // after.
        if (CHTMLWnd* page = PageViewOf(this))
            page->SendMessage(UWM_NEXTFIELD, GetKeyState(VK_SHIFT) < 0 ? 1 : 0,
                              reinterpret_cast<LPARAM>(GetSafeHwnd()));
        return;
    case VK_RETURN:
    case VK_SPACE:
        OpenSelected();
        return;
    default:
        CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
    }
}

void CTaxTreeCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The character that follows a Tab key press is dropped, or the tree would take it as typed
    // search text.
    if (nChar == VK_TAB)
        return;
    CTreeCtrl::OnChar(nChar, nRepCnt, nFlags);
}

UINT CTaxTreeCtrl::OnGetDlgCode()
{
    UINT code = CTreeCtrl::OnGetDlgCode();
    // Claiming the keys while Tab or Enter is down keeps the dialog from moving the focus or
    // pressing its default button, so OnKeyDown gets them.
    if (GetKeyState(VK_TAB) < 0 || GetKeyState(VK_RETURN) < 0)
        code |= DLGC_WANTALLKEYS;
    return code;
}

bool CTaxTreeCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        switch (header->code) {
        case TVN_SELCHANGED:
            // The buttons follow each change of selection, whether by mouse or keyboard.
            UpdateButtons();
            return false;
        case NM_DBLCLK:
            OpenSelected();
            return true;
        case TVN_KEYDOWN:
            // Zero lets a typed character take part in the tree's incremental search; the keys
            // with a meaning of their own are handled in OnKeyDown.
            if (result)
                *result = 0;
            return true;
        default:
            break;
        }
    }
    return CTreeCtrl::OnChildNotify(message, wParam, lParam, result);
}
