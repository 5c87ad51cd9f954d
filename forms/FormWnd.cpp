// The form window's life: creation, loading and letting go of a copy, the messages
// of the system, the mapping of its contexts, and scrolling.

#include "forms/FormWnd.h"

#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "forms/FormDrawing.h"
#include "forms/FormFieldRules.h"
#include "forms/FormMapping.h"
#include "forms/FormTextLayout.h"
#include "platform/draw/DC.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/framework/WinApp.h"
#include "platform/window/PaintDC.h"
#include "ui/AppServices.h"
#include "ui/Messages.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The form window's natural scale: 1440 layout units (twips) an inch.
constexpr int kTwipsPerInch = 1440;
constexpr int kDroppedChoiceWidth = 80;

std::vector<CFormWnd*>& FormWindows()
{
    static std::vector<CFormWnd*> windows;
    return windows;
}

// The window a control stands in: up its parents, not on to its owner (a dialog's
// GetTopLevelParent is the main window that owns it).
const CWnd* WindowOfControl(const CWnd* wnd)
{
    while (wnd && (wnd->GetStyle() & WS_CHILD))
        wnd = wnd->GetParent();
    return wnd;
}

} // namespace

CFormWnd::CFormWnd()
{
    m_whiteBrush.CreateSolidBrush(PALETTERGB(255, 255, 255));
    m_blueBrush.CreateSolidBrush(PALETTERGB(235, 246, 255));
    AddCopyHolder(this);
    FormWindows().push_back(this);
}

CFormWnd::~CFormWnd()
{
    Unload(false, true);
    RemoveCopyHolder(this);
    std::erase(FormWindows(), this);
}

void CFormWnd::MarkShownCopiesAgain()
{
    for (CFormWnd* window : FormWindows())
        if (window->m_copy && !window->m_unloaded)
            window->m_copy->SetFlag(COPY_SHOWN, TRUE);
}

bool CFormWnd::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, "Test Form Window", style | WS_CHILD | WS_VSCROLL | WS_HSCROLL, rect, parent, id);
}

int CFormWnd::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    if (!m_hint.Create(CRect(10, 10, 100, 100), this, kHintId))
        return -1;
    m_hint.ShowWindow(SW_HIDE);
    // The field buttons stand beside the editor once the owner makes them
    // (m_hasFieldButtons); this window draws and places nothing for them before.
    if (!m_backButton.Create(0, 0, this, kBackButtonId, ResourceId(int(kBackBitmap)), 15, 1))
        return -1;
    m_backButton.ShowWindow(SW_HIDE);
    if (!m_fieldEdit.Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, CRect(0, 0, 50, 16), this, kFieldEditId))
        return -1;
    m_fieldEdit.SetMargins(0, 0);
    if (!m_choiceBox.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL | WS_HSCROLL, CRect(0, 0, 50, 16),
                            this, kChoiceBoxId))
        return -1;
    m_valueFont.DeleteObject(); // a window made again keeps its object
    m_editorFont.DeleteObject();
    if (!m_valueFont.CreateFontIndirect(MakeValueFont(FormSurface::Screen, false)))
        return -1;
    if (!m_editorFont.CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Courier New"))
        return -1;
    m_fieldEdit.SetFont(&m_editorFont, false);
    m_choiceBox.SetFont(&m_editorFont, false);
    EnableToolTips(true);
    return 0;
}

void CFormWnd::OnDestroy()
{
    if (ThePopupCalendar().GetOwnerWindow() == this)
        ThePopupCalendar().Close();
    CWnd::OnDestroy();
}

void CFormWnd::EnableZoom(bool on)
{
    m_zoomEnabled = on;
    m_fittedExtent = CSize();
    if (GetSafeHwnd()) {
        UpdateScrollRanges();
        Invalidate();
    }
}

void CFormWnd::SetLocator(const FormLocator* locator)
{
    m_locator = locator ? *locator : FormLocator{};
}

CalendarOwnerKind CFormWnd::GetCalendarOwnerKind() const
{
    return m_hostKind == kFormsViewHost ? CalendarOwnerKind::FormsView : CalendarOwnerKind::Other;
}

// ---- Loading and letting go ----

void CFormWnd::LoadForm()
{
    m_backButton.ShowWindow(SW_HIDE);
    HideEditors();
    m_currentItem = 0;
    m_currentField = nullptr;
    m_layout = FormLayout();
    m_layoutProblem.clear();
    m_binding = LayoutBinding();
    m_textLines.clear();
    ForgetFieldButtonsPlace();
    m_fittedExtent = CSize();
    m_copy = nullptr;
    m_module = theModuleManager.GetModule(m_locator.moduleIndex);
    if (!m_module) {
        Invalidate();
        return;
    }
    m_formName = m_module->GetFormName(m_locator.formId);
    m_forms = m_module->GetFormManager();
    CFormCopy* copy = m_forms ? m_forms->GetCopy(m_locator.formId, m_locator.copyNumber) : nullptr;
    if (!copy) {
        Invalidate();
        return;
    }
    m_copy = copy;
    m_formId = m_locator.formId;
    m_copyNumber = m_locator.copyNumber;
    m_fieldId = m_locator.fieldId;
    m_copy->SetFlag(COPY_SHOWN, TRUE);
    m_unloaded = false;
    if (!LoadFormLayout(m_module, m_formId, m_layout)) {
        m_layoutProblem = m_module->GetFormDisplayName(m_formId) +
                          " cannot be shown: " + m_module->GetFormLayoutProblem(m_formId) +
                          ".\n\nPlease reinstall the program and all state modules.";
        Invalidate();
        return;
    }
    m_formWidth = m_layout.width;
    m_formEnd = m_layout.height;
    UpdateScrollRanges();
    m_binding = BindLayoutFields(m_layout, m_copy, m_formId, m_forms);
    if (m_binding.unknownNames > 0)
        Beep(10, 100); // the layout names fields the module does not know
    MeasureTextLines();
    m_choiceBox.ShowWindow(SW_HIDE);
    m_choiceBox.SetDroppedWidth(kDroppedChoiceWidth);

    m_copy->Calculate();
    if (CWnd* parent = GetParent())
        parent->SendMessage(UWM_FIELDCOMMITTED);
    std::string title;
    if (!m_copy->TestFlag(COPY_NOMODULETITLE))
        title = m_module->GetTitle() + " ";
    title += m_module->GetFormTitle(m_formId);
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(UWM_SETFORMTITLE, 0, reinterpret_cast<LPARAM>(title.c_str()));

    SetRedraw(false);
    m_fieldEdit.SetModify(false);
    // The forms view shows the form first and focuses the field after; the window view
    // makes it current at once, without an editor unless the form has the keyboard: the
    // page above gives the keyboard to its own first control next, and its box of the
    // field puts the editor there (UWM_GOTOFIELD).
    if (m_hostKind == kWindowViewHost) {
        m_editorOnField = HasKeyboard();
        GoToField(m_fieldId);
    } else
        PostMessage(UWM_GOTOFIELD, m_fieldId, m_formId);
    SetRedraw(true);
    ScrollTo(SB_HORZ, 0);
    ScrollTo(SB_VERT, 0);
    Invalidate();
}

void CFormWnd::Unload(bool autoSave, bool destroying)
{
    if (m_fieldEdit.GetSafeHwnd())
        m_fieldEdit.ShowWindow(SW_HIDE);
    CAppServices& app = AppServices();
    if (autoSave && !app.IsAutoSaving())
        app.AutoSave();
    m_layout = FormLayout();
    m_binding = LayoutBinding();
    m_textLines.clear();
    const bool closing = app.IsClosing();
    if (!closing && !m_unloaded && m_copy) {
        m_copy->SetFlag(COPY_SHOWN, FALSE);
        // A copy that holds nothing entered goes with its window.
        if (!m_copy->TestFlag(COPY_ENTERED) && !m_copy->TestFlag(COPY_REQUIRED) && m_module)
            m_module->DeleteFormCopy(m_copy);
    }
    m_copy = nullptr;
    if (!destroying) {
        m_currentField = nullptr;
        m_currentItem = 0;
    }
    m_locator = FormLocator{};
    m_unloaded = true;
}

void CFormWnd::OnCopyGoing(CFormCopy* copy)
{
    if (!copy || copy != m_copy)
        return;
    // Nothing of the copy may be reached once it is freed: the binding, the editors and
    // the calendar hold its fields.
    m_copy = nullptr;
    m_currentField = nullptr;
    m_currentItem = 0;
    m_layout = FormLayout();
    m_binding = LayoutBinding();
    m_textLines.clear();
    ForgetFieldButtonsPlace();
    m_locator = FormLocator{};
    m_unloaded = true;
    m_fieldEdit.SetField(nullptr);
    m_choiceBox.SetField(nullptr);
    if (ThePopupCalendar().GetOwnerWindow() == this)
        ThePopupCalendar().Close();
    if (!GetSafeHwnd())
        return;
    m_fieldEdit.SetModify(false);
    HideEditors();
    m_hint.ShowWindow(SW_HIDE);
    UpdateScrollRanges();
    Invalidate();
}

// ---- Mapping and scrolling ----

int CFormWnd::GetZoomLevel() const
{
    return m_zoomEnabled ? AppServices().GetFormZoomLevel() : kZoomNatural;
}

CSize CFormWnd::ViewportExtent() const
{
    CClientDC dc(const_cast<CFormWnd*>(this));
    const int lpx = dc.GetDeviceCaps(LOGPIXELSX);
    const int lpy = dc.GetDeviceCaps(LOGPIXELSY);
    const int level = GetZoomLevel();
    if (level == kZoomNatural)
        return CSize(lpx, lpy);
    CRect window = GetWindowRect();
    return FormViewportExtent(level, window.Width() - GetSystemMetrics(SM_CXVSCROLL), lpx, lpy);
}

void CFormWnd::PrepareMapping(CDC& dc, bool scrolled) const
{
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(kTwipsPerInch, -kTwipsPerInch);
    dc.SetViewportExt(ViewportExtent());
    dc.SetWindowOrg(m_origin);
    // The scroll position moves the viewport in whole pixels, so that what the window
    // scrolled by pixels and what it paints afresh meet exactly.
    if (scrolled)
        dc.SetViewportOrg(-GetScrollPos(SB_HORZ), -GetScrollPos(SB_VERT));
    else
        dc.SetViewportOrg(0, 0);
}

CRect CFormWnd::DeviceRectOfBox(const CRect& logical) const
{
    CClientDC dc(const_cast<CFormWnd*>(this));
    PrepareMapping(dc, false);
    CRect r = logical;
    dc.LPtoDP(&r);
    r.NormalizeRect();
    return r;
}

CPoint CFormWnd::LayoutPointOfClient(CPoint client) const
{
    CClientDC dc(const_cast<CFormWnd*>(this));
    PrepareMapping(dc, true);
    dc.DPtoLP(&client);
    return client;
}

CRect CFormWnd::ClientRectOfRecord(size_t index) const
{
    if (index >= m_layout.items.size())
        return CRect();
    CRect r = DeviceRectOfBox(RecordRect(m_layout.items[index]));
    r.OffsetRect(-GetScrollPos(SB_HORZ), -GetScrollPos(SB_VERT));
    return r;
}

void CFormWnd::UpdateScrollRanges()
{
    if (!GetSafeHwnd())
        return;
    CClientDC dc(this);
    PrepareMapping(dc, false);
    CPoint corner(m_formWidth, m_formEnd);
    dc.LPtoDP(&corner);
    const CRect client = GetClientRect();
    const CSize extent = ViewportExtent();
    const bool natural = extent.cx == dc.GetDeviceCaps(LOGPIXELSX) && extent.cy == dc.GetDeviceCaps(LOGPIXELSY);
    const FormScrollRanges ranges =
        m_layout.IsEmpty()
            ? FormScrollRanges{}
            : ComputeFormScrollRanges(corner, client.Width(), client.Height(), GetSystemMetrics(SM_CXVSCROLL), natural);
    // Only a change is set: showing or hiding a bar resizes the client area, which
    // would otherwise come back here without end.
    for (const auto& [bar, maximum] : {std::pair{SB_HORZ, ranges.horizontal}, std::pair{SB_VERT, ranges.vertical}}) {
        int low = 0, high = 0;
        GetScrollRange(bar, &low, &high);
        if (low != 0 || high != maximum)
            SetScrollRange(bar, 0, maximum);
        if (GetScrollPos(bar) > maximum)
            SetScrollPos(bar, maximum);
    }
}

void CFormWnd::ScrollTo(int bar, int position)
{
    int low = 0, high = 0;
    GetScrollRange(bar, &low, &high);
    position = std::clamp(position, 0, std::max(0, high));
    const int current = GetScrollPos(bar);
    if (position == current)
        return;
    SetScrollPos(bar, position);
    if (bar == SB_VERT)
        ScrollWindow(0, current - position);
    else
        ScrollWindow(current - position, 0);
    PlaceEditor();
    UpdateWindow();
    if (ThePopupCalendar().IsOpen() && ThePopupCalendar().GetOwnerWindow() == this)
        ThePopupCalendar().TrackField();
}

void CFormWnd::OnVScroll(UINT code, UINT pos, CScrollBar*)
{
    int low = 0, high = 0;
    GetScrollRange(SB_VERT, &low, &high);
    ScrollTo(SB_VERT, FormScrollTarget(code, GetScrollPos(SB_VERT), high, GetClientRect().Height(), int(pos)));
}

void CFormWnd::OnHScroll(UINT code, UINT pos, CScrollBar*)
{
    int low = 0, high = 0;
    GetScrollRange(SB_HORZ, &low, &high);
    ScrollTo(SB_HORZ, FormScrollTarget(code, GetScrollPos(SB_HORZ), high, GetClientRect().Width(), int(pos)));
}

bool CFormWnd::OnMouseWheel(UINT, short delta, CPoint)
{
    int low = 0, high = 0;
    GetScrollRange(SB_VERT, &low, &high);
    ScrollTo(SB_VERT, FormWheelTarget(delta, GetScrollPos(SB_VERT), high));
    return true;
}

void CFormWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    UpdateScrollRanges();
    // The size sets the scale at half-way and fit width.
    PlaceEditor();
    Invalidate();
}

// ---- Messages ----

LRESULT CFormWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UWM_UNLOADFORM:
        Unload(wParam != 1, false);
        return 1;
    case UWM_REFRESHFORM:
        RefreshValues();
        return 1;
    case UWM_FIELDCHANGED:
        if (wParam == kFieldStored) {
            const auto* stored = reinterpret_cast<const FieldChangedInfo*>(lParam);
            ShowStoredInEditor(stored);
            InvalidateFieldRecords(stored);
            RefreshValues();
            return 1;
        }
        return OnFieldChanged(lParam);
    case UWM_LOCATEFIELD:
        return OnLocateField(lParam);
    case UWM_GETFOCUSFIELD:
        return reinterpret_cast<LRESULT>(&m_locator);
    case UWM_NEXTFIELD:
        return OnNextField(wParam);
    case UWM_GOTOFIELD:
        return OnGotoField(wParam, lParam);
    case UWM_EDITORBACK:
        if (!m_editorOnField && HasKeyboard()) {
            m_editorOnField = true;
            if (m_currentItem != 0)
                FocusItem(m_currentItem, TRUE);
            GiveKeyboardToEditor();
        }
        return 1;
    case UWM_PAGEFIELDLEFT: {
        // The keyboard on its way into the window view (a click on the form or its field
        // buttons passes the view on its way) is the form's: it places the editor itself.
        const CWnd* focus = GetFocus();
        const CWnd* owner = GetParent();
        if (m_hostKind == kWindowViewHost && !HasKeyboard() &&
            !(focus && owner && (focus == owner || owner->IsChild(focus))))
            DropEditor();
        return 1;
    }
    case UWM_ENSUREVISIBLE:
        if (m_fieldEdit.IsWindowVisible()) {
            CRect edit = m_fieldEdit.GetWindowRect();
            ScreenToClient(&edit);
            const CRect client = GetClientRect();
            if (edit.top < client.top || edit.bottom > client.bottom)
                FocusItem(m_currentItem, TRUE);
        }
        return 1;
    case UWM_CANCELENTRY:
        if (wParam == 0)
            m_hint.Show(FALSE);
        return 1;
    case UWM_FORMGOBACK:
        OnCommand(kBackButtonId, 0);
        return 1;
    case UWM_COMMITFIELD:
        return OnCommitField(wParam, lParam);
    case UWM_INVALIDENTRY:
        return OnInvalidEntry(wParam, lParam);
    case UWM_CHOICEFOCUSLEFT:
        OnChoiceFocusLeft();
        return 1;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

bool CFormWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // Below the interview the editor goes with the keyboard when it leaves for the page
    // or the window view's buttons, unless it holds an entry not yet stored (the frame's
    // commit stores what it shows). A dialog or menu opened from the field keeps it.
    if (HIWORD(wParam) == EN_KILLFOCUS && id == kFieldEditId && m_hostKind == kWindowViewHost &&
        !m_fieldEdit.GetModify() && !HasKeyboard()) {
        const CWnd* focus = GetFocus();
        if (focus && WindowOfControl(focus) == WindowOfControl(this))
            DropEditor();
    }
    // The editor took what was typed or pasted: the hint of a key or an entry refused
    // before has had its say. (A refused key changes nothing, or its change is noted as
    // refused by the time the change is told.)
    if (HIWORD(wParam) == EN_CHANGE && id == kFieldEditId && !m_fieldEdit.IsHintShown() &&
        m_hint.GetSafeHwnd() && m_hint.IsWindowVisible())
        m_hint.Show(FALSE);
    switch (id) {
    case kBackButtonId:
        if (SendMessage(UWM_COMMITFIELD)) {
            AppServices().GoBack();
        } else {
            SendMessage(UWM_NEXTFIELD, 2);
        }
        return true;
    case ID_EDIT_ADDDETAILS:
    case ID_EDIT_OPENSUPPORTINGFORM:
    case ID_FORM_CALCULATOR:
    case ID_FORM_INSTRUCTIONS:
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_COMMAND, wParam, lParam);
        return true;
    default:
        return CWnd::OnCommand(wParam, lParam);
    }
}

INT_PTR CFormWnd::OnToolHitTest(CPoint point, TOOLINFO* ti) const
{
    if (ti && m_backButton.GetSafeHwnd() && m_backButton.IsWindowVisible()) {
        CRect button = m_backButton.GetWindowRect();
        ScreenToClient(&button);
        if (button.PtInRect(point)) {
            ti->hwnd = GetSafeHwnd();
            ti->uId = kBackButtonId;
            ti->rect = button;
            ti->text = "Click to go back";
            return kBackButtonId;
        }
    }
    return -1;
}

LRESULT CFormWnd::OnFieldChanged(LPARAM lParam)
{
    const auto* info = reinterpret_cast<const FieldChangedInfo*>(lParam);
    if (!info || info->formNumber != m_formId || !info->field)
        return 1;
    switch (info->field->GetType()) {
    case FIELD_CHECK:
    case FIELD_GROUPCHECK:
        RefreshValues();
        break;
    case FIELD_DISPLAY:
        break;
    case FIELD_CHOICE:
    case FIELD_CHOICELABEL:
        if (m_choiceBox.IsWindowVisible())
            m_choiceBox.SetCurSel(info->choiceIndex);
        break;
    default:
        // The typing of the field's own editor elsewhere (an interview page), shown as it
        // happens. That editor checks and stores it: left unmodified here, it is never
        // stored past that editor's refusal.
        if (m_fieldEdit.IsWindowVisible() && info->text && m_fieldEdit.GetField() == info->field) {
            m_fieldEdit.SetWindowText(info->text);
            m_fieldEdit.SetModify(false);
            FitEditorToText();
        }
        break;
    }
    return 1;
}

void CFormWnd::ShowStoredInEditor(const FieldChangedInfo* info)
{
    // The editor showed the typing of the field's own editor elsewhere (OnFieldChanged);
    // stored, the value is shown as this form shows it, not as it was typed.
    const int index = FocusableRecord(m_currentItem);
    if (!info || !info->field || index < 0 || !m_fieldEdit.IsWindowVisible() || m_fieldEdit.GetField() != info->field ||
        m_fieldEdit.GetModify())
        return;
    m_fieldEdit.SetText(MakeEditorSetup(*info->field, m_layout.items[size_t(index)]).text);
    m_fieldEdit.SetModify(false);
    FitEditorToText();
}

void CFormWnd::InvalidateFieldRecords(const FieldChangedInfo* info)
{
    // Stored by another edit of the field (a page's box), the value is drawn again where
    // this form shows it: no editor of this window may be on the box to move off it and
    // draw it (the page's keyboard went on to a button, say).
    if (!info || !info->field || info->formNumber != m_formId)
        return;
    for (size_t i = 0; i < m_layout.items.size(); ++i)
        if (m_binding.FieldOf(i) == info->field)
            InvalidateRecord(i);
}

LRESULT CFormWnd::OnLocateField(LPARAM lParam) const
{
    auto* field = reinterpret_cast<CFormField*>(lParam);
    if (!field)
        return 0;
    for (size_t i = 0; i < m_layout.items.size(); ++i) {
        CFormField* bound = m_binding.FieldOf(i);
        if (m_layout.items[i].type == kLayoutEntry && bound && bound->GetFieldId() == field->GetFieldId())
            return m_layout.items[i].places;
    }
    return 0;
}
