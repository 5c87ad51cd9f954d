#include "forms/FormsTreeView.h"

#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "core/TaxModule.h"
#include "forms/FormCopyNames.h"
#include "forms/FormItemCommands.h"
#include "platform/framework/Menu.h"
#include "platform/framework/SplitterWnd.h"
#include "platform/framework/WinApp.h"
#include "platform/window/Cursor.h"
#include "ui/AppServices.h"
#include "ui/Messages.h"
#include "ui/ViewTabKeys.h"

namespace {

constexpr DWORD kCategoryKinds[] = {FORMKIND_FORM, FORMKIND_DOCUMENT, FORMKIND_WORKSHEET};

bool SameItem(const FormLocator& a, const FormLocator& b)
{
    return a.moduleIndex == b.moduleIndex && a.category == b.category && a.formId == b.formId &&
           a.copyNumber == b.copyNumber;
}

} // namespace

const char* FormCategoryName(int category)
{
    switch (category) {
    case 1:
        return "Forms and Schedules";
    case 2:
        return "Documents Received";
    case 3:
        return "Worksheets";
    default:
        return "Hidden Forms";
    }
}

const char* NewCopyItemText(const std::string& formName)
{
    if (formName == "USWD1P1")
        return "Open Short Term Capital Gains Summary";
    if (formName == "USWD1P2")
        return "Open Long Term Capital Gains Summary";
    return "New Copy";
}

bool ShowsNewCopyItem(CFormManager* forms, WORD form)
{
    return forms && forms->GetCopyCount(form) < forms->GetMaxCopies(form);
}

CFormsTreeView::CFormsTreeView()
{
    MapCommand(ID_FORMS_OPENCOPY, [this] { OnOpen(); });
    MapCommand(ID_FORMS_OPENQNA, [this] { OnOpenQnA(); });
    MapCommand(ID_FORMS_DELETECOPY, [this] { OnDelete(); });
    MapCommand(IDCANCEL, [this] { HideTree(); });
    MapCommand(ID_FORMS_EXPANDFOLDER, [this] {
        if (HTREEITEM item = m_tree.GetSelectedItem())
            m_tree.Expand(item, TVE_EXPAND);
    });
    MapCommand(ID_FORMS_COLLAPSEFOLDER, [this] {
        if (HTREEITEM item = m_tree.GetSelectedItem())
            m_tree.Expand(item, TVE_COLLAPSE);
    });
    MapNotify(NM_DBLCLK, kTreeId, [this](NMHDR&, LRESULT& result) {
        result = 1; // no expanding of its own
        OnDoubleClick();
    });
    // Enter opens the selected form or copy (a folder opens or closes), as a double click.
    MapNotify(NM_RETURN, kTreeId, [this](NMHDR&, LRESULT& result) {
        result = 1;
        PostMessage(UWM_OPENSELECTEDCOPY);
    });
    MapNotify(NM_RCLICK, kTreeId, [this](NMHDR&, LRESULT& result) {
        result = 1;
        ShowContextMenu(LastMessagePoint());
    });
    MapNotify(NM_SETFOCUS, kTreeId, [this](NMHDR&, LRESULT&) { UpdateCommandStates(true); });
    MapNotify(TVN_SELCHANGED, kTreeId, [this](NMHDR&, LRESULT&) { UpdateCommandStates(false); });
}

CFormsTreeView::~CFormsTreeView() = default;

int CFormsTreeView::OnCreate(CREATESTRUCT* cs)
{
    if (CView::OnCreate(cs) == -1)
        return -1;
    if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS,
                            {}, kToolBarId) ||
        !m_toolBar.LoadToolBar(240))
        return -1;
    // The bar's buttons stand in the view's tab order, before the tree.
    m_toolBar.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    if (!m_tree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                           TVS_SHOWSELALWAYS,
                       CRect(0, 0, 100, 100), this, kTreeId))
        return -1;
    if (!LoadFormImages(m_images, true))
        return -1;
    return 0;
}

void CFormsTreeView::OnDestroy()
{
    FreeLocators();
    m_tree.SetImageList(nullptr, TVSIL_NORMAL);
    CView::OnDestroy();
}

void CFormsTreeView::OnDraw(CDC*) {}

void CFormsTreeView::FreeLocators()
{
    m_records.clear();
}

void CFormsTreeView::OnSetFocus(CWnd* oldWnd)
{
    CView::OnSetFocus(oldWnd);
    if (m_tree.GetSafeHwnd())
        m_tree.SetFocus();
}

void CFormsTreeView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    if (cx > 0 && cx < kMinimumWidth) {
        if (auto* splitter = dynamic_cast<CSplitterWnd*>(GetParent())) {
            splitter->SetColumnInfo(0, kMinimumWidth, 0);
            splitter->RecalcLayout();
        }
    }
    PlaceBarAndTree(cx, cy);
    if (cx > 0)
        Settings().WriteSettingInt("DATA", "FORMSSPLITTERWIDTH", cx);
}

void CFormsTreeView::PlaceBarAndTree(int cx, int cy)
{
    if (!m_toolBar.GetSafeHwnd() || !m_tree.GetSafeHwnd())
        return;
    // The bar is as tall as its rows at the pane's width: in a narrow pane its buttons
    // wrap, and the tree starts below the last row.
    const int height = m_toolBar.HeightFor(cx);
    m_toolBar.SetWindowPos(nullptr, 0, -2, cx, height, SWP_NOZORDER | SWP_NOACTIVATE);
    const int y = height - 2;
    m_tree.MoveWindow(0, y, cx, std::max(0, cy - y));
}

// ---- Building ----

HTREEITEM CFormsTreeView::AddItem(HTREEITEM parent, const std::string& text, int image, int selectedImage,
                                  const FormLocator& record, bool bold)
{
    m_records.push_back(record);
    return m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE, text, image,
                             selectedImage, bold ? TVIS_BOLD : 0, TVIS_BOLD, static_cast<LPARAM>(m_records.size() - 1),
                             parent, TVI_LAST);
}

const FormLocator* CFormsTreeView::RecordOf(HTREEITEM item) const
{
    if (!item)
        return nullptr;
    const DWORD_PTR index = m_tree.GetItemData(item);
    return index < m_records.size() ? &m_records[index] : nullptr;
}

void CFormsTreeView::BuildTree()
{
    for (int index = 1; index <= theModuleManager.GetModuleCount(); ++index) {
        CTaxModule* module = theModuleManager.GetModule(index);
        if (!module || !module->IsAttached() || !module->GetFormManager())
            continue;
        const auto moduleIndex = static_cast<BYTE>(index);
        HTREEITEM moduleItem =
            AddItem(TVI_ROOT, module->GetTitle(), kImageFolder, kImageOpenFolder, {moduleIndex, 0, 0, 0, 0}, true);
        for (BYTE category = 1; category <= 3; ++category) {
            const DWORD kind = kCategoryKinds[category - 1];
            const WORD count = module->GetCategoryFormCount(kind);
            if (count == 0)
                continue;
            HTREEITEM categoryItem = AddItem(moduleItem, FormCategoryName(category), kImageFolder, kImageOpenFolder,
                                             {moduleIndex, category, 0, 0, 0});
            for (WORD position = 1; position <= count; ++position)
                if (const WORD form = module->GetCategoryForm(kind, position))
                    AddFormItem(categoryItem, module, moduleIndex, category, form);
        }
    }
}

void CFormsTreeView::AddFormItem(HTREEITEM category, CTaxModule* module, BYTE moduleIndex, BYTE category_, WORD form)
{
    const FormLocator record{moduleIndex, category_, form, 0, 0};
    const bool hasCopies = module->GetFormManager()->GetCopyCount(form) > 0;
    HTREEITEM item =
        AddItem(category, module->GetFormTitle(form) + " -  " + module->GetFormDescription(form),
                hasCopies ? kImageForm : kImageFolder, hasCopies ? kImageFormOpen : kImageOpenFolder, record);
    AddCopyItems(item, record);
}

void CFormsTreeView::AddCopyItems(HTREEITEM formItem, FormLocator form)
{
    CTaxModule* module = theModuleManager.GetModule(form.moduleIndex);
    CFormManager* forms = module ? module->GetFormManager() : nullptr;
    if (!forms)
        return;
    const WORD count = forms->GetCopyCount(form.formId);
    for (WORD position = 1; position <= count; ++position) {
        CFormCopy* copy = forms->GetCopyAt(form.formId, position);
        if (!copy)
            continue;
        FormLocator record = form;
        record.copyNumber = copy->GetCopyNumber();
        record.fieldId = 0;
        AddItem(formItem, CopyTreeLabel(copy), kImageCopy, kImageCopy, record);
    }
    if (count < forms->GetMaxCopies(form.formId)) {
        FormLocator record = form;
        record.copyNumber = 0;
        record.fieldId = 0;
        AddItem(formItem, NewCopyItemText(module->GetFormName(form.formId)), kImageNewCopy, kImageNewCopy, record);
    }
}

void CFormsTreeView::UpdateFormItemImage(HTREEITEM formItem, const FormLocator& form)
{
    CTaxModule* module = theModuleManager.GetModule(form.moduleIndex);
    const bool hasCopies =
        module && module->GetFormManager() && module->GetFormManager()->GetCopyCount(form.formId) > 0;
    m_tree.SetItemImage(formItem, hasCopies ? kImageForm : kImageFolder, hasCopies ? kImageFormOpen : kImageOpenFolder);
}

HTREEITEM CFormsTreeView::GetNextTreeItem(HTREEITEM item) const
{
    if (!item)
        return nullptr;
    if (HTREEITEM child = m_tree.GetChildItem(item))
        return child;
    for (HTREEITEM up = item; up; up = m_tree.GetParentItem(up))
        if (HTREEITEM next = m_tree.GetNextSiblingItem(up))
            return next;
    return nullptr;
}

HTREEITEM CFormsTreeView::FindItem(const FormLocator& locator) const
{
    for (HTREEITEM item = m_tree.GetRootItem(); item; item = GetNextTreeItem(item))
        if (const FormLocator* record = RecordOf(item); record && SameItem(*record, locator))
            return item;
    return nullptr;
}

void CFormsTreeView::ExpandAncestors(HTREEITEM item)
{
    for (HTREEITEM up = m_tree.GetParentItem(item); up; up = m_tree.GetParentItem(up))
        m_tree.Expand(up, TVE_EXPAND);
}

const FormLocator* CFormsTreeView::FocusLocator() const
{
    CWnd* pane = AppServices().GetMainFrame() ? AppServices().GetUpperPane()
                 : GetParent()                ? GetParent()->GetParent()
                                              : nullptr;
    return pane ? reinterpret_cast<const FormLocator*>(pane->SendMessage(UWM_GETFOCUSFIELD)) : nullptr;
}

void CFormsTreeView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    m_toolBar.OnExplorerState("EXPLORER_VIEW");
    const CRect client = GetClientRect();
    PlaceBarAndTree(client.Width(), client.Height());
    m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    BuildTree();
    const FormLocator* shown = FocusLocator();
    if (!shown)
        return;
    if (HTREEITEM item = FindItem(*shown)) {
        ExpandAncestors(item);
        m_tree.SelectItem(item);
        return;
    }
    for (HTREEITEM root = m_tree.GetRootItem(); root; root = m_tree.GetNextSiblingItem(root))
        m_tree.Expand(root, TVE_EXPAND);
    m_tree.SelectItem(m_tree.GetRootItem());
    m_tree.SetFocus();
}

void CFormsTreeView::OnUpdate(CView*, LPARAM hint, void*)
{
    if (hint != 4)
        return;
    m_tree.DeleteAllItems();
    FreeLocators();
    BuildTree();
    if (const FormLocator* shown = FocusLocator())
        if (HTREEITEM item = FindItem(*shown))
            m_tree.SelectItem(item);
}

// ---- Keeping copies in step ----

void CFormsTreeView::RebuildFormItem(FormLocator locator)
{
    locator.copyNumber = 0;
    locator.fieldId = 0;
    HTREEITEM formItem = FindItem(locator);
    if (!formItem)
        return;
    m_tree.SetRedraw(false);
    while (HTREEITEM child = m_tree.GetChildItem(formItem))
        m_tree.DeleteItem(child);
    AddCopyItems(formItem, *RecordOf(formItem));
    UpdateFormItemImage(formItem, locator);
    m_tree.SetRedraw(true);
}

bool CFormsTreeView::CopyItemsMatch(HTREEITEM formItem) const
{
    const FormLocator* form = RecordOf(formItem);
    CTaxModule* module = form ? theModuleManager.GetModule(form->moduleIndex) : nullptr;
    CFormManager* forms = module ? module->GetFormManager() : nullptr;
    if (!forms)
        return true;
    WORD listed = 0;
    for (HTREEITEM child = m_tree.GetChildItem(formItem); child; child = m_tree.GetNextSiblingItem(child)) {
        int image = -1, selected = 0;
        m_tree.GetItemImage(child, image, selected);
        const FormLocator* record = RecordOf(child);
        if (image != kImageCopy || !record)
            continue;
        if (!FindFormCopy(*record))
            return false;
        ++listed;
    }
    return listed == forms->GetCopyCount(form->formId);
}

void CFormsTreeView::SyncCopyItems()
{
    m_tree.SetRedraw(false);
    for (HTREEITEM item = GetNextTreeItem(m_tree.GetRootItem()); item; item = GetNextTreeItem(item)) {
        int image = -1, selected = 0;
        m_tree.GetItemImage(item, image, selected);
        const FormLocator* record = RecordOf(item);
        if (!record || record->formId == 0 || record->copyNumber != 0 || image == kImageNewCopy ||
            image == kImageCopy || CopyItemsMatch(item))
            continue;
        // The form's item stays; its copy items are made again (which may move the records).
        RebuildFormItem(*record);
    }
    m_tree.SetRedraw(true);
}

void CFormsTreeView::OnSelectFormInTree(CFormCopy* copy)
{
    if (!copy)
        return;
    const FormLocator locator = LocatorOfCopy(copy);
    SyncCopyItems();
    HTREEITEM item = FindItem(locator);
    if (!item) {
        RebuildFormItem(locator);
        item = FindItem(locator);
    }
    if (item && copy->TestFlag(COPY_SHOWN)) {
        m_tree.SelectItem(item);
        UpdateCommandStates(false);
    }
}

void CFormsTreeView::OnFormCopyChanged(CFormCopy* copy)
{
    const std::string label = CopyTreeLabel(copy);
    HTREEITEM item = FindItem(LocatorOfCopy(copy));
    if (item && !label.empty() && label != m_tree.GetItemText(item))
        RelabelCopies();
}

void CFormsTreeView::RelabelCopies()
{
    for (HTREEITEM item = GetNextTreeItem(m_tree.GetRootItem()); item; item = GetNextTreeItem(item)) {
        int image = -1, selected = 0;
        m_tree.GetItemImage(item, image, selected);
        const FormLocator* record = RecordOf(item);
        if (image != kImageCopy || !record)
            continue;
        if (CFormCopy* copy = FindFormCopy(*record)) {
            const std::string label = CopyTreeLabel(copy);
            if (!label.empty() && label != m_tree.GetItemText(item))
                m_tree.SetItemText(item, label);
        }
    }
}

// ---- Commands ----

void CFormsTreeView::UpdateCommandStates(bool onFocus)
{
    if (onFocus)
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(UWM_EXPLORERSTATE, 0, reinterpret_cast<LPARAM>("ENABLE_OPEN"));
    HTREEITEM selected = m_tree.GetSelectedItem();
    const FormLocator* record = RecordOf(selected);
    FormItemStates states;
    if (record && !(onFocus && m_tree.ItemHasChildren(selected)))
        states = GetFormItemStates(*record, m_tree.ItemHasChildren(selected), !onFocus);
    m_bDelete = states.canDelete;
    m_bOpenQnA = states.openQnA;
    m_toolBar.OnExplorerState(m_bDelete ? "ENABLE_DELETE" : "DISABLE_DELETE");
    m_toolBar.OnExplorerState(m_bOpenQnA ? "ENABLE_OPENQNA" : "DISABLE_OPENQNA");
}

void CFormsTreeView::OnOpen()
{
    HTREEITEM selected = m_tree.GetSelectedItem();
    const FormLocator* record = RecordOf(selected);
    if (!record)
        return;
    if (record->formId == 0) {
        m_tree.Expand(selected, TVE_TOGGLE);
        return;
    }
    FormLocator locator = *record;
    CTaxModule* module = theModuleManager.GetModule(locator.moduleIndex);
    CFormManager* forms = module ? module->GetFormManager() : nullptr;
    if (!forms)
        return;
    CFormCopy* copy = nullptr;
    if (m_tree.ItemHasChildren(selected)) {
        const WORD n = forms->GetCopyCount(locator.formId);
        const WORD m = forms->GetMaxCopies(locator.formId);
        if (n > 1 || (n == 1 && m > 1) || HasParentForms(forms, locator.formId)) {
            m_tree.Expand(selected, TVE_TOGGLE);
            return;
        }
        if (n == 1) {
            copy = forms->GetCopyAt(locator.formId, 1);
            if (!copy)
                return;
            locator.copyNumber = copy->GetCopyNumber();
        }
    }
    OpenFormLocator(locator, copy, GetParent() ? GetParent()->GetParent() : nullptr);
}

void CFormsTreeView::OnOpenQnA()
{
    HTREEITEM selected = m_tree.GetSelectedItem();
    const FormLocator* record = RecordOf(selected);
    if (!record || m_tree.ItemHasChildren(selected))
        return;
    OpenQnAForItem(*record);
}

void CFormsTreeView::OnDelete()
{
    HTREEITEM selected = m_tree.GetSelectedItem();
    const FormLocator* record = RecordOf(selected);
    if (!record || m_tree.ItemHasChildren(selected))
        return;
    const FormLocator locator = *record;
    const DeleteOutcome outcome = DeleteFormItem(locator);
    if (!outcome.deleted)
        return;
    const bool any = m_tree.GetSelectedItem() != nullptr;
    if (CWnd* main = AfxGetMainWnd()) {
        main->SendMessage(UWM_EXPLORERSTATE, 0, reinterpret_cast<LPARAM>(any ? "ENABLE_OPEN" : "DISABLE_OPEN"));
        main->SendMessage(UWM_EXPLORERSTATE, 0, reinterpret_cast<LPARAM>(any ? "ENABLE_OPENQNA" : "DISABLE_OPENQNA"));
    }
    m_bOpenQnA = any;
    m_tree.SetFocus();
    SyncCopyItems();
    if (outcome.recreated)
        RelabelCopies();
}

void CFormsTreeView::HideTree()
{
    if (auto* splitter = dynamic_cast<CSplitterWnd*>(GetParent())) {
        splitter->SetColumnInfo(0, 0, 0);
        splitter->RecalcLayout();
    }
}

void CFormsTreeView::OnDoubleClick()
{
    CPoint point = LastMessagePoint();
    m_tree.ScreenToClient(&point);
    UINT flags = 0;
    HTREEITEM hit = m_tree.HitTest(point, &flags);
    if (hit && hit == m_tree.GetSelectedItem() && (flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)))
        PostMessage(UWM_OPENSELECTEDCOPY);
}

void CFormsTreeView::ShowContextMenu(CPoint screen)
{
    ShowContextMenu(TreeItemAtScreen(m_tree, screen), screen);
}

void CFormsTreeView::ShowContextMenu(HTREEITEM hit, CPoint screen)
{
    if (!hit)
        return;
    m_tree.SelectItem(hit);
    CMenu menu;
    if (!menu.LoadMenu(156))
        return;
    const bool folder = m_tree.ItemHasChildren(hit);
    CMenu* popup = menu.GetSubMenu(folder ? 1 : 0);
    if (!popup)
        return;
    if (!folder) {
        popup->EnableMenuItem(ID_FORMS_DELETECOPY, MF_BYCOMMAND | (m_bDelete ? MF_ENABLED : MF_GRAYED));
        popup->EnableMenuItem(ID_FORMS_OPENQNA, MF_BYCOMMAND | (m_bOpenQnA ? MF_ENABLED : MF_GRAYED));
    }
    popup->TrackPopupMenu(TPM_CENTERALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

void CFormsTreeView::ShowContextMenuAtSelection()
{
    HTREEITEM item = m_tree.GetSelectedItem();
    CRect rect;
    if (!item || !m_tree.GetItemRect(item, &rect, true))
        return;
    m_tree.ClientToScreen(&rect);
    ShowContextMenu(item, CPoint(rect.CenterPoint().x, rect.bottom));
}

// The menu key asks for the menu at no point (-1, -1): it opens under the selected item.
// A right click has opened it already (NM_RCLICK).
void CFormsTreeView::OnContextMenu(CWnd* wnd, CPoint screen)
{
    if (wnd == &m_tree && screen == CPoint(-1, -1))
        ShowContextMenuAtSelection();
    else
        CView::OnContextMenu(wnd, screen);
}

// Shift+F10 opens the selected item's menu too, so that its commands (Open Q&A, Delete
// Copy) are in reach of the keyboard.
bool CFormsTreeView::PreTranslateMessage(MSG* msg)
{
    if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && msg->wParam == VK_F10 &&
        GetKeyState(VK_SHIFT) < 0 && GetFocus() == &m_tree) {
        ShowContextMenuAtSelection();
        return true;
    }
    // Tab and Shift+Tab go round the tree and the bar's buttons.
    if (MoveFocusOnTab(*this, *msg))
        return true;
    return CView::PreTranslateMessage(msg);
}

LRESULT CFormsTreeView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UWM_OPENSELECTEDCOPY:
        OnOpen();
        return 1;
    case UWM_SELECTFORMINTREE:
        OnSelectFormInTree(reinterpret_cast<CFormCopy*>(wParam));
        return 0;
    case UWM_GETCURRENTMODULE: {
        CWnd* pane = AppServices().GetUpperPane();
        return pane ? pane->SendMessage(UWM_GETCURRENTMODULE, wParam, lParam) : 0;
    }
    default:
        return CView::WindowProc(message, wParam, lParam);
    }
}
