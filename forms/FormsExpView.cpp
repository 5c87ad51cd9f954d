/*
 * Fills a tree with the attached modules, their categories and forms, and keeps a second list
 * showing what the selected tree item holds. Items in both controls carry an index into m_records
 * as their item data, and RecordOf turns it back into a locator. A selection in the tree runs
 * through TVN_SELCHANGED to ShowContents and the caption; an open in the list either moves the
 * tree to that folder or hands the locator to OpenFormLocator. Mouse and keyboard opens are posted
 * as messages that WindowProc carries out. Toolbar states go to the main window as text, and
 * m_rebuilding silences record lookups while the items are being torn down.
 */
#include "forms/FormsExpView.h"

#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "forms/FormCopyNames.h"
#include "forms/FormItemCommands.h"
#include "forms/FormsNavigation.h"
#include "forms/FormsTreeView.h"
#include "forms/PopupCalendar.h"
#include "platform/draw/DC.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/Menu.h"
#include "platform/framework/WinApp.h"
#include "platform/window/Cursor.h"
#include "ui/AppServices.h"
#include "ui/Messages.h"

namespace {

// Indexed by category number minus one: locators count categories from 1, so category 2 is
// FORMKIND_DOCUMENT.
constexpr DWORD kCategoryKinds[] = {FORMKIND_FORM, FORMKIND_DOCUMENT, FORMKIND_WORKSHEET};

// Gives the normal image, not the selected one. In the Contents list this image is what tells a
// copy or a new-copy item from a folder; -1 stands for no item or a failed lookup.
int ImageOf(const CTreeCtrl& tree, HTREEITEM item)
{
    int image = -1, selected = 0;
    if (!item || !tree.GetItemImage(item, image, selected))
        return -1;
    return image;
}

} // namespace

CFormsExpView::CFormsExpView() : CFormView(IDD)
{
    MapHandlers();
}

CFormsExpView::~CFormsExpView() = default;

void CFormsExpView::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kAllFormsId, m_allForms);
    DDX_Control(dx, kContentsId, m_contents);
}

int CFormsExpView::OnCreate(CREATESTRUCT* cs)
{
    if (CFormView::OnCreate(cs) == -1)
        return -1;
    if (!LoadFormImages(m_images, true) || !m_background.LoadFromResource(ResourceId("IDB_LTGRAY")) ||
        !m_captionBrush.CreateSolidBrush(PALETTERGB(235, 246, 255)))
        return -1;
    return 0;
}

void CFormsExpView::OnDestroy()
{
    // Item data left in the trees now lies past the end of the vector, so RecordOf answers null
    // for late messages instead of reading a freed record.
    m_records.clear();
    CFormView::OnDestroy();
}

// The message is sent, not posted, so the text has to live only for the length of the call.
// Without a main window nothing happens.
void CFormsExpView::SendState(const char* text)
{
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(UWM_EXPLORERSTATE, 0, reinterpret_cast<LPARAM>(text));
}

// ---- Items ----

size_t CFormsExpView::AddRecord(const FormLocator& record)
{
    // Records are only appended between clears, so an index stays good until Rebuild or OnDestroy.
    // A pointer or reference into m_records does not: the next push_back may move the storage.
    m_records.push_back(record);
    return m_records.size() - 1;
}

HTREEITEM CFormsExpView::AddItem(CTreeCtrl& tree, HTREEITEM parent, const std::string& text, int image,
                                 int selectedImage, size_t record, bool bold)
{
    return tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE, text, image,
                           selectedImage, bold ? TVIS_BOLD : 0, TVIS_BOLD, static_cast<LPARAM>(record), parent,
                           TVI_LAST);
}

// The result points into m_records and holds only until the next AddRecord or clear; copy the
// locator before doing either. Null comes back for no item, during a rebuild and for an index out
// of range.
const FormLocator* CFormsExpView::RecordOf(const CTreeCtrl& tree, HTREEITEM item) const
{
    if (!item || m_rebuilding)
        return nullptr;
    const DWORD_PTR index = tree.GetItemData(item);
    return index < m_records.size() ? &m_records[index] : nullptr;
}

// Module and category records have form 0, so they count as having no copies and keep the folder
// images.
bool CFormsExpView::FormHasCopies(const FormLocator* record) const
{
    if (!record || record->formId == 0)
        return false;
    CTaxModule* module = theModuleManager.GetModule(record->moduleIndex);
    return module && module->GetFormManager() && module->GetFormManager()->GetCopyCount(record->formId) > 0;
}

// Selecting sets both images to the open one. Deselecting sets the same closed and open pair as
// BuildTree, worked out from the present copy count, so a form that has lost its last copy goes
// back to a folder.
void CFormsExpView::SetFolderImages(HTREEITEM item, bool selected)
{
    const bool copies = FormHasCopies(RecordOf(m_allForms, item));
    if (selected)
        m_allForms.SetItemImage(item, copies ? kImageFormOpen : kImageOpenFolder,
                                copies ? kImageFormOpen : kImageOpenFolder);
    else
        m_allForms.SetItemImage(item, copies ? kImageForm : kImageFolder, copies ? kImageFormOpen : kImageOpenFolder);
}

void CFormsExpView::BuildTree()
{
    // Module numbers start at 1, which leaves moduleIndex 0 free to mean "no start place" in
    // OnInitialUpdate.
    for (int index = 1; index <= theModuleManager.GetModuleCount(); ++index) {
        CTaxModule* module = theModuleManager.GetModule(index);
        if (!module || !module->IsAttached() || !module->GetFormManager())
            continue;
        const auto moduleIndex = static_cast<BYTE>(index);
        HTREEITEM moduleItem = AddItem(m_allForms, TVI_ROOT, module->GetTitle(), kImageFolder, kImageOpenFolder,
                                       AddRecord({moduleIndex, 0, 0, 0, 0}), true);
        for (BYTE category = 1; category <= 3; ++category) {
            const DWORD kind = kCategoryKinds[category - 1];
            const WORD count = module->GetCategoryFormCount(kind);
            // A module without forms in a category gets no item for it, but the module itself is
            // still listed.
            if (count == 0)
                continue;
            HTREEITEM categoryItem = AddItem(m_allForms, moduleItem, FormCategoryName(category), kImageFolder,
                                             kImageOpenFolder, AddRecord({moduleIndex, category, 0, 0, 0}));
            for (WORD position = 1; position <= count; ++position) {
                const WORD form = module->GetCategoryForm(kind, position);
                if (!form)
                    continue;
                const bool copies = module->GetFormManager()->GetCopyCount(form) > 0;
                AddItem(m_allForms, categoryItem,
                        module->GetFormTitle(form) + " -  " + module->GetFormDescription(form),
                        copies ? kImageForm : kImageFolder, copies ? kImageFormOpen : kImageOpenFolder,
                        AddRecord({moduleIndex, category, form, 0, 0}));
            }
        }
    }
}

// The field number is not compared. Tree records have copy number 0, so a locator that names a
// copy finds nothing until its copyNumber is cleared.
HTREEITEM CFormsExpView::FindItem(const FormLocator& locator) const
{
    // Pre-order: an item's children before its next sibling.
    HTREEITEM item = m_allForms.GetRootItem();
    while (item) {
        const FormLocator* r = RecordOf(m_allForms, item);
        if (r && r->moduleIndex == locator.moduleIndex && r->category == locator.category &&
            r->formId == locator.formId && r->copyNumber == locator.copyNumber)
            return item;
        HTREEITEM next = m_allForms.GetChildItem(item);
        // Without a child, climb until some level has a next sibling: from the last form of
        // category 1 the climb reaches the category item, whose sibling is category 2. Past the
        // last item of the tree, next stays null and the search ends.
        for (HTREEITEM up = item; !next && up; up = m_allForms.GetParentItem(up))
            next = m_allForms.GetNextSiblingItem(up);
        item = next;
    }
    return nullptr;
}

// Starts at the parent, so the item itself is left as it was.
void CFormsExpView::ExpandAncestors(HTREEITEM item)
{
    for (HTREEITEM up = m_allForms.GetParentItem(item); up; up = m_allForms.GetParentItem(up))
        m_allForms.Expand(up, TVE_EXPAND);
}

// Compares with m_currentFolder but does not set it: callers store the new folder after this call.
// Pass refill when the folder is the same but its copies have changed, as after a delete.
void CFormsExpView::ShowContents(HTREEITEM item, bool refill)
{
    if (!item || (item == m_currentFolder && !refill))
        return;
    CWaitCursor wait;
    m_contents.SetRedraw(false);
    m_contents.DeleteAllItems();
    // A folder's children are listed with the record indexes they have in the tree, so no records
    // are added and FindItem can lead from a list item back to its folder.
    if (m_allForms.ItemHasChildren(item)) {
        for (HTREEITEM child = m_allForms.GetChildItem(item); child; child = m_allForms.GetNextSiblingItem(child)) {
            int image = 0, selected = 0;
            m_allForms.GetItemImage(child, image, selected);
            AddItem(m_contents, TVI_ROOT, m_allForms.GetItemText(child), image, selected,
                    m_allForms.GetItemData(child));
        }
    } else if (const FormLocator* record = RecordOf(m_allForms, item)) {
        // A copy is needed here because the AddRecord calls below may move m_records and leave the
        // record pointer dangling.
        const FormLocator form = *record;
        CTaxModule* module = theModuleManager.GetModule(form.moduleIndex);
        CFormManager* forms = module ? module->GetFormManager() : nullptr;
        const WORD count = forms ? forms->GetCopyCount(form.formId) : 0;
        // Positions run from 1 to count, but the record keeps the copy's own number, which need
        // not equal its position.
        for (WORD position = 1; position <= count; ++position)
            if (CFormCopy* copy = forms->GetCopyAt(form.formId, position)) {
                FormLocator copyRecord = form;
                copyRecord.copyNumber = copy->GetCopyNumber();
                AddItem(m_contents, TVI_ROOT, CopyTreeLabel(copy), kImageCopy, kImageCopy, AddRecord(copyRecord));
            }
        // The new-copy item appears only while there is room: with 2 copies of at most 3 the list
        // has three items, with 3 of 3 just the copies. Its record keeps copy number 0, which
        // stands for a new copy.
        if (forms && count < forms->GetMaxCopies(form.formId))
            AddItem(m_contents, TVI_ROOT, NewCopyItemText(module->GetFormName(form.formId)), kImageNewCopy,
                    kImageNewCopy, AddRecord(form));
    }
    m_contents.SetRedraw(true);
    // Turning redraw back on does not by itself repaint what changed while it was off.
    m_contents.Invalidate();
}

void CFormsExpView::UpdateContentsCaption(HTREEITEM item)
{
    std::string path;
    // Walks from the item up to its root and puts each parent in front, so form C under category B
    // of module A reads A\B\C.
    for (HTREEITEM up = item; up; up = m_allForms.GetParentItem(up))
        path = m_allForms.GetItemText(up) + (path.empty() ? "" : "\\" + path);
    SetDlgItemText(kContentsCaption, "Contents of : " + path);
}

// SelectItem normally raises TVN_SELCHANGED, which does much of the same work. The explicit calls
// cover an item that is already selected, for which no notification comes. The list has to be
// filled before its first item can be selected.
void CFormsExpView::GoToFolder(HTREEITEM item)
{
    ShowContents(item, false);
    ExpandAncestors(item);
    m_allForms.SetItemImage(item, kImageOpenFolder, kImageOpenFolder);
    m_allForms.SelectItem(item);
    m_currentFolder = item;
    UpdateContentsCaption(item);
    m_contents.SelectItem(m_contents.GetFirstVisibleItem());
    m_allForms.SetFocus();
}

// ---- Updates ----

void CFormsExpView::OnInitialUpdate()
{
    // The base call binds the two trees through DoDataExchange, so it comes before the image lists
    // are set and the items are added.
    CFormView::OnInitialUpdate();
    SendState("EXPLORER_VIEW");
    if (ThePopupCalendar().IsOpen())
        ThePopupCalendar().Close();
    m_pWindowView = AppServices().GetLowerPane();
    SendState("DISABLE_DELETE");
    m_allForms.SetImageList(&m_images, TVSIL_NORMAL);
    m_contents.SetImageList(&m_images, TVSIL_NORMAL);
    BuildTree();
    SetDlgItemText(kAllFormsCaption, "All Forms");
    SetDlgItemText(kContentsCaption, "All Forms");
    // The tree stops at forms, so the copy and field numbers are cleared; a start place inside a
    // copy then opens at that copy's form.
    FormLocator start = m_start;
    start.copyNumber = 0;
    start.fieldId = 0;
    if (HTREEITEM item = start.moduleIndex ? FindItem(start) : nullptr) {
        GoToFolder(item);
    } else {
        for (HTREEITEM root = m_allForms.GetRootItem(); root; root = m_allForms.GetNextSiblingItem(root))
            m_allForms.Expand(root, TVE_EXPAND);
        m_allForms.SelectItem(m_allForms.GetRootItem());
    }
    m_allForms.SetFocus();
    SendState("DISABLE_OPENQNA");
    // Kept in step with the state text just sent, since the Contents context menu reads this flag
    // to grey its Q&A command.
    m_openQnADisabled = true;
    // The controls are bound now: they take the view's size.
    const CRect client = GetClientRect();
    OnSize(SIZE_RESTORED, client.Width(), client.Height());
}

// Deleting items can raise selection notifications, so the flag keeps the handlers off records and
// handles that are going away. It is cleared before BuildTree because selecting the root at the
// end must reach TVN_SELCHANGED, which fills the Contents list. The old folder handle is dropped
// so that ShowContents cannot compare with it.
void CFormsExpView::Rebuild()
{
    m_rebuilding = true;
    m_allForms.DeleteAllItems();
    m_contents.DeleteAllItems();
    m_records.clear();
    m_currentFolder = nullptr;
    m_rebuilding = false;
    BuildTree();
    for (HTREEITEM root = m_allForms.GetRootItem(); root; root = m_allForms.GetNextSiblingItem(root))
        m_allForms.Expand(root, TVE_EXPAND);
    m_allForms.SelectItem(m_allForms.GetRootItem());
    m_allForms.SetFocus();
}

void CFormsExpView::OnUpdate(CView*, LPARAM hint, void*)
{
    // After hint 4, item handles and record pointers taken earlier are no longer valid.
    switch (hint) {
    case 1:
    case 128:
        ShowWindowViewPanel(m_pWindowView, static_cast<long>(hint));
        break;
    case 4:
        Rebuild();
        break;
    default:
        break;
    }
}

// ---- Layout and look ----

void CFormsExpView::OnSize(UINT type, int cx, int cy)
{
    CFormView::OnSize(type, cx, cy);
    CWnd* allCaption = GetDlgItem(kAllFormsCaption);
    CWnd* contentsCaption = GetDlgItem(kContentsCaption);
    // Sizes can arrive before the controls are bound; OnInitialUpdate calls again once they are.
    if (!m_allForms.GetSafeHwnd() || !m_contents.GetSafeHwnd() || !allCaption || !contentsCaption)
        return;
    // Window rectangles come in screen coordinates, while SetWindowPos places children in client
    // coordinates.
    auto placeOf = [this](CWnd& wnd) {
        CRect rect = wnd.GetWindowRect();
        ScreenToClient(&rect);
        return rect;
    };
    // Leaves 10 units at each side and between the columns: at a width of 800 each column is 385
    // wide, the left one from 10 to 395 and the right one from 405 to 790.
    const int column = cx / 2 - 15;
    const CRect captionRect = placeOf(*contentsCaption);
    const CRect allCaptionRect = placeOf(*allCaption);
    const CRect treeRect = placeOf(m_allForms);
    // A height of 500 with a caption of 15 gives trees of 460; a very low pane is held at 0
    // instead of going negative.
    const int treeHeight = std::max(0, cy - allCaptionRect.Height() - 25);
    constexpr UINT kFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW;
    // Both captions take the top of the Contents caption, which keeps them level. Tops stay as
    // they were; widths and tree heights follow the pane.
    allCaption->SetWindowPos(nullptr, 10, captionRect.top, column, allCaptionRect.Height(), kFlags);
    contentsCaption->SetWindowPos(nullptr, cx / 2 + 5, captionRect.top, column, captionRect.Height(), kFlags);
    m_allForms.SetWindowPos(nullptr, 10, treeRect.top, column, treeHeight, kFlags);
    m_contents.SetWindowPos(nullptr, cx / 2 + 5, treeRect.top, column, treeHeight, kFlags);
}

bool CFormsExpView::OnEraseBkgnd(CDC* dc)
{
    const CRect client = GetClientRect();
    // The trees are cut out of the clip region so that the tiles do not paint over them; restoring
    // the DC puts the clip region back.
    const int saved = dc->SaveDC();
    for (CTreeCtrl* tree : {&m_allForms, &m_contents})
        if (tree->GetSafeHwnd()) {
            CRect rect = tree->GetWindowRect();
            ScreenToClient(&rect);
            dc->ExcludeClipRect(rect);
        }
    // The size checks also keep the loops finite, as a width or height of 0 would never advance
    // them.
    if (m_background.IsLoaded() && m_background.GetWidth() > 0 && m_background.GetHeight() > 0) {
        for (int y = 0; y < client.bottom; y += m_background.GetHeight())
            for (int x = 0; x < client.right; x += m_background.GetWidth())
                m_background.Draw(dc, x, y);
    }
    dc->RestoreDC(saved);
    return true;
}

CBrush* CFormsExpView::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // The text background has the same colour as the brush, so the text does not stand in a box of
    // its own. The brush is a member because the returned pointer is used after this call.
    if (ctlColor == CTLCOLOR_STATIC && dc) {
        dc->SetBkColor(PALETTERGB(235, 246, 255));
        return &m_captionBrush;
    }
    return CFormView::OnCtlColor(dc, wnd, ctlColor);
}

// ---- Command states ----

void CFormsExpView::UpdateContentsStates(bool onFocus)
{
    // Only gaining the focus enables Open; a mere change of selection leaves that state alone.
    if (onFocus)
        SendState("ENABLE_OPEN");
    HTREEITEM selected = m_contents.GetSelectedItem();
    const FormLocator* record = RecordOf(m_contents, selected);
    const int image = ImageOf(m_contents, selected);
    FormItemStates states;
    if (record)
        states = GetFormItemStates(*record, false, !onFocus);
    // Image and item state must both agree. A copy can offer delete and Q&A, a new-copy item Q&A
    // at most, and a folder neither.
    const bool canDelete = image == kImageCopy && states.canDelete;
    SendState(canDelete ? "ENABLE_DELETE" : "DISABLE_DELETE");
    const bool qna = states.openQnA && (image == kImageCopy || image == kImageNewCopy);
    m_openQnADisabled = !qna;
    SendState(qna ? "ENABLE_OPENQNA" : "DISABLE_OPENQNA");
}

// ---- Commands ----

bool CFormsExpView::MoveIntoFolder()
{
    // True means the open is dealt with, even when nothing was selected or no folder matched;
    // false leaves a copy or new-copy item for the caller to open.
    HTREEITEM selected = m_contents.GetSelectedItem();
    const int image = ImageOf(m_contents, selected);
    if (image == kImageNewCopy || image == kImageCopy)
        return false;
    if (const FormLocator* record = RecordOf(m_contents, selected))
        if (HTREEITEM folder = FindItem(*record))
            GoToFolder(folder);
    return true;
}

void CFormsExpView::OnOpen()
{
    if (MoveIntoFolder())
        return;
    const FormLocator* record = RecordOf(m_contents, m_contents.GetSelectedItem());
    if (!record)
        return;
    OpenFormLocator(*record, nullptr, nullptr, m_historyIndex);
}

void CFormsExpView::OnOpenQnA()
{
    if (MoveIntoFolder())
        return;
    if (const FormLocator* record = RecordOf(m_contents, m_contents.GetSelectedItem()))
        OpenQnAForItem(*record);
}

void CFormsExpView::OnDelete()
{
    const FormLocator* record = RecordOf(m_contents, m_contents.GetSelectedItem());
    if (record && ImageOf(m_contents, m_contents.GetSelectedItem()) == kImageCopy) {
        // Copied first, so that the delete does not work on a reference into m_records.
        const FormLocator copy = *record;
        if (DeleteFormItem(copy).deleted) {
            // The folder has not changed, so without the refill flag ShowContents would return at
            // once and the deleted copy would stay listed.
            ShowContents(m_currentFolder, true);
            const bool any = m_contents.GetSelectedItem() != nullptr;
            SendState(any ? "ENABLE_OPEN" : "DISABLE_OPEN");
            SendState(any ? "ENABLE_OPENQNA" : "DISABLE_OPENQNA");
            m_openQnADisabled = !any;
            m_allForms.SetFocus();
        }
    }
    // Runs even when nothing was deleted. After the last copy goes, the count is 0 and the form's
    // item takes the folder images again.
    if (m_currentFolder)
        SetFolderImages(m_currentFolder, false);
}

// Opens straight from the tree only when there is nothing to choose. With no copies it asks for a
// new one, and with one copy of at most one it opens that copy; one copy of at most three returns,
// as a new copy would also be possible. Forms with parent forms are not opened from here.
void CFormsExpView::OnOpenSelectedForm()
{
    HTREEITEM selected = m_allForms.GetSelectedItem();
    const FormLocator* record = RecordOf(m_allForms, selected);
    if (!record || m_allForms.ItemHasChildren(selected) || record->formId == 0)
        return;
    CTaxModule* module = theModuleManager.GetModule(record->moduleIndex);
    CFormManager* forms = module ? module->GetFormManager() : nullptr;
    if (!forms)
        return;
    const WORD n = forms->GetCopyCount(record->formId);
    const WORD m = forms->GetMaxCopies(record->formId);
    if (n != 0 && !(n == 1 && m == 1))
        return; // the copies are in the Contents list
    if (HasParentForms(forms, record->formId))
        return;
    FormLocator locator = *record;
    // With n at 0 this asks for a new copy. With n at 1 the value is a stopgap, replaced below by
    // the copy's real number when the copy is found.
    locator.copyNumber = n;
    if (n == 1)
        if (CFormCopy* copy = forms->GetCopyAt(record->formId, 1))
            locator.copyNumber = copy->GetCopyNumber();
    OpenFormLocator(locator, nullptr, nullptr, m_historyIndex);
}

void CFormsExpView::MapHandlers()
{
    MapCommand(ID_FORMS_OPENCOPY, [this] { OnOpen(); });
    MapCommand(ID_FORMS_OPENQNA, [this] { OnOpenQnA(); });
    MapCommand(ID_FORMS_DELETECOPY, [this] { OnDelete(); });
    // The focused tree decides what is opened. Posting lets this handler return before the open
    // runs, which matters because opening leaves the explorer for the form.
    MapCommand(IDOK, [this] {
        if (CWnd::GetFocus() == &m_allForms)
            PostMessage(UWM_OPENSELECTEDFORM);
        else if (CWnd::GetFocus() == &m_contents)
            PostMessage(UWM_OPENSELECTEDCOPY);
    });
    MapCommand(IDCANCEL, [] {
        // The callback may not be installed, and calling an empty std::function throws.
        if (GetFormsNavigation().resumeLastQuestion)
            GetFormsNavigation().resumeLastQuestion();
    });
    MapCommand(ID_FORMS_EXPANDFOLDER, [this] {
        if (HTREEITEM item = m_allForms.GetSelectedItem())
            m_allForms.Expand(item, TVE_EXPAND);
    });
    MapCommand(ID_FORMS_COLLAPSEFOLDER, [this] {
        if (HTREEITEM item = m_allForms.GetSelectedItem())
            m_allForms.Expand(item, TVE_COLLAPSE);
    });
    MapUpdateCommandUI(ID_EDIT_MARKESTIMATE, [](CCmdUI& ui) {
        ui.Enable(false);
        ui.SetCheck(0);
    });

    // The All Forms tree.
    MapNotify(TVN_SELCHANGING, kAllFormsId, [this](NMHDR& header, LRESULT&) {
        // The item losing the selection gets its closed images here; TVN_SELCHANGED opens the new
        // one. The handle is null when nothing was selected before.
        if (!m_rebuilding)
            if (HTREEITEM old = reinterpret_cast<NMTREEVIEW&>(header).itemOld.hItem)
                SetFolderImages(old, false);
        SendState("DISABLE_DELETE");
    });
    MapNotify(TVN_SELCHANGED, kAllFormsId, [this](NMHDR& header, LRESULT&) {
        SendState("DISABLE_OPEN");
        SendState("DISABLE_OPENQNA");
        m_openQnADisabled = true;
        if (!m_rebuilding)
            if (HTREEITEM item = reinterpret_cast<NMTREEVIEW&>(header).itemNew.hItem) {
                SetFolderImages(item, true);
                ShowContents(item, false);
                // Set only after ShowContents, which would otherwise take this for the folder
                // already shown and leave the list unfilled.
                m_currentFolder = item;
                UpdateContentsCaption(item);
                m_allForms.SetFocus();
            }
        SendState("DISABLE_DELETE");
    });
    MapNotify(NM_CLICK, kAllFormsId, [this](NMHDR&, LRESULT&) {
        // Works on the selected item, not on the one under the pointer.
        if (HTREEITEM item = m_allForms.GetSelectedItem()) {
            if (FormHasCopies(RecordOf(m_allForms, item)))
                m_allForms.SetItemImage(item, kImageFormOpen, kImageFormOpen);
            else
                m_allForms.SetItemImage(item, kImageFolder, kImageOpenFolder);
            UpdateContentsCaption(item);
        }
        SendState("DISABLE_DELETE");
    });
    MapNotify(NM_SETFOCUS, kAllFormsId, [this](NMHDR&, LRESULT&) { SendState("DISABLE_DELETE"); });
    MapNotify(NM_RCLICK, kAllFormsId, [this](NMHDR&, LRESULT& result) {
        // A nonzero result tells the tree that the notification is handled, so it skips its
        // default processing.
        result = 1;
        const CPoint screen = LastMessagePoint();
        // A right click does not move the selection by itself, and the expand and collapse
        // commands act on the selected item.
        if (HTREEITEM hit = TreeItemAtScreen(m_allForms, screen))
            m_allForms.SelectItem(hit);
        CMenu menu;
        if (menu.LoadMenu(156))
            if (CMenu* popup = menu.GetSubMenu(1))
                popup->TrackPopupMenu(TPM_CENTERALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
        SendState("DISABLE_DELETE");
    });
    MapNotify(NM_DBLCLK, kAllFormsId, [this](NMHDR&, LRESULT&) { PostMessage(UWM_OPENSELECTEDFORM); });
    // Enter opens what a double click opens, in both lists.
    MapNotify(NM_RETURN, kAllFormsId, [this](NMHDR&, LRESULT& result) {
        result = 1;
        PostMessage(UWM_OPENSELECTEDFORM);
    });
    MapNotify(NM_RETURN, kContentsId, [this](NMHDR&, LRESULT& result) {
        result = 1;
        PostMessage(UWM_OPENSELECTEDCOPY);
    });

    // The Contents list.
    MapNotify(TVN_SELCHANGED, kContentsId, [this](NMHDR&, LRESULT&) { UpdateContentsStates(false); });
    MapNotify(NM_SETFOCUS, kContentsId, [this](NMHDR&, LRESULT&) { UpdateContentsStates(true); });
    MapNotify(NM_DBLCLK, kContentsId, [this](NMHDR&, LRESULT& result) {
        result = 1;
        PostMessage(UWM_OPENSELECTEDCOPY);
    });
    MapNotify(TVN_KEYDOWN, kContentsId, [this](NMHDR& header, LRESULT&) {
        // The key goes to the main window as a request instead of calling OnDelete directly.
        if (reinterpret_cast<NMTVKEYDOWN&>(header).wVKey == VK_DELETE)
            SendState("PERFORM_DELETE");
    });
    MapNotify(NM_RCLICK, kContentsId, [this](NMHDR&, LRESULT& result) {
        result = 1;
        const CPoint screen = LastMessagePoint();
        HTREEITEM hit = TreeItemAtScreen(m_contents, screen);
        if (!hit)
            return;
        // Selecting comes first: the notification it raises runs UpdateContentsStates, which
        // refreshes m_openQnADisabled before the menu reads it below.
        m_contents.SelectItem(hit);
        CMenu menu;
        CMenu* popup = menu.LoadMenu(156) ? menu.GetSubMenu(0) : nullptr;
        if (!popup)
            return;
        const FormLocator* record = RecordOf(m_contents, hit);
        CFormCopy* copy = record ? FindFormCopy(*record) : nullptr;
        // Delete stays grey for folders, for new-copy items and for a copy with COPY_SHOWN set.
        const bool canDelete = ImageOf(m_contents, hit) == kImageCopy && copy && !copy->TestFlag(COPY_SHOWN);
        popup->EnableMenuItem(ID_FORMS_DELETECOPY, MF_BYCOMMAND | (canDelete ? MF_ENABLED : MF_GRAYED));
        popup->EnableMenuItem(ID_FORMS_OPENQNA, MF_BYCOMMAND | (m_openQnADisabled ? MF_GRAYED : MF_ENABLED));
        popup->TrackPopupMenu(TPM_CENTERALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
    });
}

LRESULT CFormsExpView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UWM_OPENSELECTEDCOPY:
        OnOpen();
        return 1;
    case UWM_OPENSELECTEDFORM:
        OnOpenSelectedForm();
        return 1;
    case UWM_COMMITFIELD:
        return 1;
    case UWM_GETFOCUSFIELD: {
        if (m_rebuilding)
            return 0;
        // The Contents selection wins over the tree's. The answer points into m_records, so the
        // sender must use it before the records change.
        const FormLocator* record = RecordOf(m_contents, m_contents.GetSelectedItem());
        if (!record)
            record = RecordOf(m_allForms, m_allForms.GetSelectedItem());
        return reinterpret_cast<LRESULT>(record);
    }
    case UWM_GETCURRENTMODULE: {
        if (m_rebuilding)
            return 0;
        const FormLocator* record = RecordOf(m_contents, m_contents.GetSelectedItem());
        // This query also has an effect: without a Contents record it turns Open and Q&A off
        // before falling back to the tree's selection.
        if (!record) {
            SendState("DISABLE_OPEN");
            SendState("DISABLE_OPENQNA");
            m_openQnADisabled = true;
            record = RecordOf(m_allForms, m_allForms.GetSelectedItem());
        }
        return record ? reinterpret_cast<LRESULT>(theModuleManager.GetModule(record->moduleIndex)) : 0;
    }
    default:
        return CFormView::WindowProc(message, wParam, lParam);
    }
}
