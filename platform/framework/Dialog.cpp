#include "platform/framework/Dialog.h"

#include "platform/draw/Bitmap.h"
#include "platform/draw/GdiObjects.h"
#include "platform/draw/MeasureDC.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/FrameInternal.h"
#include "platform/framework/ModalDialogs.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Modal.h"
#include "platform/system/Text.h"
#include "platform/window/Button.h"
#include "platform/window/ComboBox.h"
#include "platform/window/Edit.h"
#include "platform/window/ListBox.h"
#include "platform/window/ListCtrl.h"
#include "platform/window/MonthCalCtrl.h"
#include "platform/window/ProgressCtrl.h"
#include "platform/window/ScrollBar.h"
#include "platform/window/Static.h"
#include "platform/window/TabCtrl.h"
#include "platform/window/TreeCtrl.h"
#include "platform/window/WndInternal.h"

#include <QDeadlineTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <map>

namespace {

using ControlFactory = std::function<std::unique_ptr<CWnd>()>;

std::map<std::string, ControlFactory>& CustomControls()
{
    static std::map<std::string, ControlFactory> factories;
    return factories;
}

// The control object for a window class of a dialog definition.
std::unique_ptr<CWnd> MakeControl(const std::string& className, bool& custom)
{
    custom = false;
    const std::string name = MakeLower(className);
    if (name == "button")
        return std::make_unique<CButton>();
    if (name == "edit")
        return std::make_unique<CEdit>();
    if (name == "static")
        return std::make_unique<CStatic>();
    if (name == "combobox")
        return std::make_unique<CComboBox>();
    if (name == "listbox")
        return std::make_unique<CListBox>();
    if (name == "syslistview32")
        return std::make_unique<CListCtrl>();
    if (name == "systreeview32")
        return std::make_unique<CTreeCtrl>();
    if (name == "msctls_progress32")
        return std::make_unique<CProgressCtrl>();
    if (name == "sysmonthcal32")
        return std::make_unique<CMonthCalCtrl>();
    if (name == "systabcontrol32")
        return std::make_unique<CTabCtrl>();
    if (name == "scrollbar")
        return std::make_unique<CScrollBar>();
    custom = true;
    for (auto& [registered, factory] : CustomControls()) {
        if (EqualsNoCase(registered, className))
            return factory();
    }
    return std::make_unique<CWnd>();
}

bool IsPushButton(CWnd* wnd)
{
    if (auto* button = dynamic_cast<CButton*>(wnd)) {
        const UINT kind = button->GetButtonStyle() & BS_TYPEMASK;
        return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_OWNERDRAW;
    }
    // A window of the program's own class (a skinned button) counts as pressable.
    return wnd && std::string(WndAccess::Family(*wnd)) == "Window";
}

// A push button drawn by the toolkit, which shows the default look (BS_PUSHBUTTON or
// BS_DEFPUSHBUTTON).
CButton* PlainPushButton(CWnd* wnd)
{
    auto* button = dynamic_cast<CButton*>(wnd);
    if (!button)
        return nullptr;
    const UINT kind = button->GetButtonStyle() & BS_TYPEMASK;
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON ? button : nullptr;
}

bool IsCheckButton(CWnd* wnd)
{
    auto* button = dynamic_cast<CButton*>(wnd);
    if (!button)
        return false;
    const UINT kind = button->GetButtonStyle() & BS_TYPEMASK;
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE ||
           kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

bool IsRadioButton(CWnd* wnd)
{
    auto* button = dynamic_cast<CButton*>(wnd);
    if (!button)
        return false;
    const UINT kind = button->GetButtonStyle() & BS_TYPEMASK;
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

bool IsShown(const CWnd* w)
{
    return (w->GetStyle() & WS_VISIBLE) != 0;
}

std::vector<CWnd*> Children(const CWnd& host)
{
    std::vector<CWnd*> out;
    for (CWnd* w = host.GetWindow(GW_CHILD); w; w = w->GetWindow(GW_HWNDNEXT))
        out.push_back(w);
    return out;
}

// The controls of a dialog, with those of the visible windows inside it that hold
// controls of their own (a property sheet's page).
void CollectControls(const CWnd& host, std::vector<CWnd*>& out)
{
    for (CWnd* w : Children(host)) {
        if (w->GetExStyle() & WS_EX_CONTROLPARENT) {
            if (IsShown(w))
                CollectControls(*w, out);
        } else {
            out.push_back(w);
        }
    }
}

CWnd* FindControl(const CWnd& host, int id)
{
    std::vector<CWnd*> controls;
    CollectControls(host, controls);
    for (CWnd* w : controls) {
        if (w->GetDlgCtrlID() == id)
            return w;
    }
    return nullptr;
}

// Checks a radio button and clears the others of its group (the siblings from the last
// WS_GROUP at or before it up to the next one), shown or not.
void CheckRadioInGroup(CWnd&, CWnd* radio)
{
    auto* button = dynamic_cast<CButton*>(radio);
    if (!button)
        return;
    CWnd* first = radio;
    while (!(first->GetStyle() & WS_GROUP)) {
        CWnd* prev = first->GetWindow(GW_HWNDPREV);
        if (!prev)
            break;
        first = prev;
    }
    for (CWnd* w = first; w; w = w->GetWindow(GW_HWNDNEXT)) {
        if (w != first && (w->GetStyle() & WS_GROUP))
            break;
        if (w != radio && IsRadioButton(w))
            dynamic_cast<CButton*>(w)->SetCheck(BST_UNCHECKED);
    }
    button->SetCheck(BST_CHECKED);
}

// The window of host that the message is for (the focus or the target), if it is host
// or inside it.
CWnd* TargetIn(CWnd& host, const MSG* msg)
{
    CWnd* target = CWnd::FromHandle(msg->hwnd);
    if (!target)
        return nullptr;
    if (target != &host && !host.IsChild(target))
        return nullptr;
    return target;
}

// The control of host that holds target (a control inside a control, such as an
// editable combo box's edit, counts as the outer control).
CWnd* ControlOf(CWnd& host, CWnd* target)
{
    CWnd* w = target;
    while (w && w != &host && w->GetParent() != &host) {
        CWnd* parent = w->GetParent();
        if (parent && (parent->GetExStyle() & WS_EX_CONTROLPARENT) && parent->GetParent() == &host)
            return w;
        w = parent;
    }
    return w == &host ? nullptr : w;
}

// The windows inside host in the order Tab walks them, depth first, with the windows
// inside its controls (a page view's buttons) after their control.
void CollectDescendants(const CWnd& host, std::vector<CWnd*>& out)
{
    for (CWnd* w : Children(host)) {
        out.push_back(w);
        if (IsShown(w))
            CollectDescendants(*w, out);
    }
}

// Alt with a letter, or the letter typed on a button: the control whose caption marks it.
// A label's letter focuses the control after it; a button's presses it (a skinned button
// of the program's own is pressed with BM_CLICK). Buttons inside the dialog's controls
// (the buttons of a page in a view) count too.
bool PressMnemonic(CWnd& host, char typed)
{
    const char letter = ToLower1252(typed);
    std::vector<CWnd*> windows;
    CollectDescendants(host, windows);
    for (CWnd* w : windows) {
        if (!w->IsWindowVisible() || !w->IsWindowEnabled() || MnemonicOf(w->GetWindowText()) != letter)
            continue;
        const bool control = w->GetParent() == &host || ControlOf(host, w) == w;
        if (dynamic_cast<CStatic*>(w) || (dynamic_cast<CButton*>(w) && !IsPushButton(w) && !IsCheckButton(w))) {
            // A label's letter focuses the control that follows it.
            if (!control)
                continue;
            if (CWnd* next = host.GetNextDlgTabItem(w))
                next->SetFocus();
        } else if (auto* button = dynamic_cast<CButton*>(w)) {
            button->SetFocus();
            button->Click();
        } else if (w->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON) {
            const HWND handle = w->GetSafeHwnd();
            w->SetFocus();
            if (CWnd* still = CWnd::FromHandle(handle))
                still->SendMessage(BM_CLICK);
        } else if (control) {
            w->SetFocus();
        } else {
            continue;
        }
        return true;
    }
    return false;
}

} // namespace

void RegisterDialogControlClass(const std::string& className, std::function<std::unique_ptr<CWnd>()> factory)
{
    CustomControls()[className] = std::move(factory);
}

// ---- Dialog units ----

CSize CDialog::BaseUnitsOf(const std::string& faceName, int pointSize, int weight, bool italic)
{
    struct Key
    {
        std::string face;
        int size, weight;
        bool italic;
        bool operator<(const Key& o) const
        {
            return std::tie(face, size, weight, italic) < std::tie(o.face, o.size, o.weight, o.italic);
        }
    };
    static std::map<Key, CSize> cache;
    const Key key{MakeLower(faceName), pointSize, weight, italic};
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    // The platform's measure: the average width of the 52 letters, rounded, and the
    // font's cell height, on a 96 dots-per-inch screen.
    CMeasureDC dc(96);
    LOGFONT lf;
    lf.lfHeight = -MulDiv(pointSize, 96, 72);
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    lf.SetFaceName(faceName);
    CFont font;
    font.CreateFontIndirect(lf);
    CFont* old = dc.SelectObject(&font);
    const CSize letters = dc.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
    CSize base((letters.cx / 26 + 1) / 2, tm.tmHeight);
    if (base.cx <= 0 || base.cy <= 0)
        base = CSize(6, 13);
    cache[key] = base;
    return base;
}

CSize CDialog::BaseUnitsOf(const DialogTemplate& definition)
{
    return BaseUnitsOf(definition.faceName, definition.pointSize, definition.weight, definition.italic);
}

CRect CDialog::MapDialogUnits(const CRect& r, CSize base)
{
    return CRect(MulDiv(r.left, base.cx, 4), MulDiv(r.top, base.cy, 8), MulDiv(r.right, base.cx, 4),
                 MulDiv(r.bottom, base.cy, 8));
}

std::unique_ptr<CFont> CDialog::MakeDialogFont(const DialogTemplate& definition)
{
    auto font = std::make_unique<CFont>();
    LOGFONT lf;
    lf.lfHeight = -MulDiv(definition.pointSize, 96, 72);
    lf.lfWeight = definition.weight;
    lf.lfItalic = definition.italic ? 1 : 0;
    lf.SetFaceName(definition.faceName);
    font->CreateFontIndirect(lf);
    return font;
}

void CDialog::MapDialogRect(CRect* rect) const
{
    if (rect)
        *rect = MapDialogUnits(*rect, m_baseUnits);
}

// ---- Controls of a definition ----

bool CDialog::CreateControls(CWnd& host, const DialogTemplate& definition, CFont* font, CSize baseUnits,
                             std::vector<std::unique_ptr<CWnd>>& owned)
{
    for (const auto& item : definition.items) {
        bool custom = false;
        std::unique_ptr<CWnd> control = MakeControl(item.className, custom);
        if (custom && !RegisterWndClass(item.className, CS_DBLCLKS))
            return false;
        const CRect rect = MapDialogUnits(item.rect, baseUnits);
        const DWORD style = (item.style | WS_CHILD);
        const bool picture = item.className == "Static" && (style & SS_TYPEMASK) == SS_BITMAP;
        if (!control->CreateEx(item.exStyle, custom ? item.className.c_str() : nullptr, picture ? "" : item.text, style,
                               rect, &host, item.id)) {
            std::fprintf(stderr, "Dialog %d: control %u (%s) could not be made\n", definition.id, item.id,
                         item.className.c_str());
            return false;
        }
        if (font)
            control->SetFont(font, false);
        if (picture && !item.text.empty()) {
            CBitmap bitmap;
            if (bitmap.LoadBitmap(ResourceId(item.text)))
                static_cast<CStatic*>(control.get())->SetBitmap(bitmap);
        }
        owned.push_back(std::move(control));
    }
    return true;
}

// ---- The dialog keys ----

bool CDialog::IsDialogMessage(CWnd& host, MSG* msg)
{
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSCHAR && msg->message != WM_CHAR)
        return false;
    CWnd* target = TargetIn(host, msg);
    if (!target)
        return false;
    const UINT code = static_cast<UINT>(target->SendMessage(WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)));
    if (msg->message == WM_CHAR) {
        // The characters of keys the dialog took type nothing.
        const UINT c = static_cast<UINT>(msg->wParam);
        if (c > ' ' && (code & DLGC_BUTTON) && !(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)))
            return PressMnemonic(host, static_cast<char>(c)); // a letter typed on a button is a mnemonic
        return (c == '\r' || c == 27 || c == '\t') && !(code & DLGC_WANTALLKEYS) &&
               !(c == '\t' && (code & DLGC_WANTTAB));
    }
    if (msg->message == WM_SYSCHAR)
        return PressMnemonic(host, static_cast<char>(msg->wParam));
    const UINT vk = static_cast<UINT>(msg->wParam);
    if (code & DLGC_WANTALLKEYS)
        return false;
    CWnd* control = ControlOf(host, target);
    switch (vk) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB)
            return false;
        const bool back = GetKeyState(VK_SHIFT) < 0;
        if (CWnd* next = host.GetNextDlgTabItem(control, back)) {
            next->SetFocus();
            if (next->SendMessage(WM_GETDLGCODE) & DLGC_HASSETSEL)
                next->SendMessage(EM_SETSEL, 0, -1);
        }
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if ((code & DLGC_WANTARROWS) || !control)
            return false;
        CWnd* next = host.GetNextDlgGroupItem(control, vk == VK_LEFT || vk == VK_UP);
        if (next && next != control) {
            next->SetFocus();
            if (IsRadioButton(next) &&
                (dynamic_cast<CButton*>(next)->GetButtonStyle() & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
                CheckRadioInGroup(host, next);
                next->SendMessage(BM_CLICK); // tells the dialog, as a click would
            }
        }
        return true;
    }
    case VK_RETURN: {
        UINT id = 0;
        CWnd* button = nullptr;
        if (control && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
            button = control;
            id = static_cast<UINT>(control->GetDlgCtrlID());
        } else {
            const LRESULT def = host.SendMessage(DM_GETDEFID);
            id = HIWORD(static_cast<uintptr_t>(def)) == DC_HASDEFID ? LOWORD(static_cast<uintptr_t>(def)) : IDOK;
            button = host.GetDlgItem(static_cast<int>(id));
        }
        if (button && !button->IsWindowEnabled()) {
            MessageBeep(0);
            return true;
        }
        host.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                         reinterpret_cast<LPARAM>(button ? button->GetSafeHwnd() : nullptr));
        return true;
    }
    case VK_ESCAPE: {
        CWnd* cancel = host.GetDlgItem(IDCANCEL);
        if (cancel && !cancel->IsWindowEnabled())
            return true;
        host.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IDCANCEL), BN_CLICKED),
                         reinterpret_cast<LPARAM>(cancel ? cancel->GetSafeHwnd() : nullptr));
        return true;
    }
    default:
        return false;
    }
}

// ---- CDialog ----

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog()
{
    // The window goes while this is still a dialog (its handlers are this class's).
    if (GetSafeHwnd())
        DestroyWindow();
}

const DialogTemplate* CDialog::GetTemplate() const
{
    if (m_indirect)
        return m_indirect.get();
    return FindDialogTemplate(static_cast<int>(m_templateId));
}

CFont* CDialog::GetDialogFont() const
{
    return m_font.get();
}

bool CDialog::InitModalIndirect(const DialogTemplate& definition, CWnd* parent)
{
    m_indirect = std::make_unique<DialogTemplate>(definition);
    m_templateId = static_cast<UINT>(definition.id);
    if (parent)
        m_pParentWnd = parent;
    return true;
}

bool CDialog::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.className.empty())
        cs.className = FrameworkWindowClass("Dialog", CS_DBLCLKS, COLOR_3DFACE);
    return CWnd::PreCreateWindow(cs);
}

CWnd* CDialog::ModalOwner() const
{
    CWnd* owner = m_pParentWnd;
    if (!owner) {
        // A dialog asked for in a window of its own (the help's index) stands over that
        // window, not over the main window behind it.
        if (CWnd* active = ToolkitTopLevel(GetActiveWindow()); StandsOnItsOwn(active))
            owner = active;
        else if (CWinApp* app = AfxGetApp())
            owner = app->m_pMainWnd;
    }
    if (owner && !owner->GetSafeHwnd())
        owner = nullptr;
    return owner ? ToolkitTopLevel(owner) : nullptr;
}

bool CDialog::CreateDialogWindow(const DialogTemplate& definition, CWnd* parent, bool modal)
{
    if (GetSafeHwnd())
        return false;
    m_ended = false;
    m_defId = 0;
    m_focusOnActivate = nullptr;
    m_controls.clear();
    m_baseUnits = BaseUnitsOf(definition);
    m_font = MakeDialogFont(definition);

    const bool child = (definition.style & WS_CHILD) != 0;
    DWORD style = definition.style & ~WS_VISIBLE;
    if (!child && (style & WS_POPUP) == 0 && (style & WS_CAPTION) == 0)
        style |= WS_POPUP;
    CRect client = MapDialogUnits(CRect(0, 0, definition.rect.Width(), definition.rect.Height()), m_baseUnits);
    CRect rect = client;
    if (child) {
        CRect at = MapDialogUnits(definition.rect, m_baseUnits);
        rect.OffsetRect(at.left, at.top);
    } else {
        const int border = FrameBorderWidth(style, definition.exStyle);
        rect.InflateRect(border, border);
        rect.OffsetRect(-rect.left, -rect.top);
    }
    CWnd* owner = child ? parent : (parent ? ToolkitTopLevel(parent) : ModalOwner());
    if (!CreateEx(definition.exStyle | (child ? WS_EX_CONTROLPARENT : 0), nullptr, definition.caption, style, rect,
                  owner, child ? static_cast<UINT>(definition.id) : 0))
        return false;
    const HWND handle = GetSafeHwnd();
    SetFont(m_font.get(), false);
    if (!CreateControls(*this, definition, m_font.get(), m_baseUnits, m_controls)) {
        DestroyWindow();
        return false;
    }
    OnCreateControls();
    // The definition's default button stays the default while the look moves with the
    // focus (SetDefID changes it).
    for (CWnd* w : Children(*this)) {
        if (CButton* button = PlainPushButton(w); button && button->GetButtonStyle() == BS_DEFPUSHBUTTON) {
            m_defId = static_cast<UINT>(button->GetDlgCtrlID());
            break;
        }
    }
    SetFocusObserver(&CDialog::OnFocusMoved);
    if (!child) {
        CenterWindow(owner && owner->IsWindowVisible() ? owner : nullptr);
        // A box that never takes the keyboard (WS_EX_NOACTIVATE: a notice that goes by
        // itself) leaves the windows behind it the keys typed while it is up.
        const bool takesKeyboard = !(definition.exStyle & WS_EX_NOACTIVATE);
        // Over a window of its own the dialog blocks every window, as a message box
        // does: that window's family holds no other window, and the main window left
        // open would start a second modal run inside this one.
        if (modal && takesKeyboard && owner && !StandsOnItsOwn(owner))
            FrameWidget(this)->setWindowModality(Qt::WindowModal);
        else if (modal && takesKeyboard)
            FrameWidget(this)->setWindowModality(Qt::ApplicationModal);
    }
    CWnd* first = GetNextDlgTabItem(nullptr);
    const LRESULT setFocus =
        SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(first ? first->GetSafeHwnd() : nullptr), 0);
    if (!IsWindow(handle))
        return false;
    if (setFocus) {
        // The first tab stop takes the focus; a dialog not yet shown gives it when it is
        // first activated.
        std::vector<CWnd*> controls;
        CollectControls(*this, controls);
        for (CWnd* w : controls) {
            if ((w->GetStyle() & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) == (WS_TABSTOP | WS_VISIBLE)) {
                m_focusOnActivate = w->GetSafeHwnd();
                if (IsWindowVisible())
                    GotoDlgCtrl(w);
                break;
            }
        }
    }
    return true;
}

void CDialog::OnActivate(UINT state, CWnd* other, bool minimized)
{
    CWnd::OnActivate(state, other, minimized);
    if (state == WA_INACTIVE) {
        CWnd* focus = GetFocus();
        if (focus && IsChild(focus))
            m_focusOnActivate = focus->GetSafeHwnd();
        return;
    }
    CWnd* target = FromHandle(m_focusOnActivate);
    // A control given the focus while the dialog was not active was chosen to take it now
    // (SetFocus): the toolkit keeps it as the window's focus.
    if (QWidget* frame = FrameWidget(this)) {
        if (CWnd* chosen = WindowContaining(frame->focusWidget()); chosen && chosen != this && IsChild(chosen))
            target = chosen;
    }
    if (target && IsChild(target) && target->IsWindowVisible() && target->IsWindowEnabled()) {
        CWnd* focus = GetFocus();
        if (!focus || !IsChild(focus))
            GotoDlgCtrl(target);
    }
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog() ? 1 : 0;
    case DM_GETDEFID:
        return static_cast<LRESULT>(GetDefID());
    case DM_SETDEFID:
        SetDefID(static_cast<UINT>(wParam));
        return 1;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialog::OnOK()
{
    if (!UpdateData(true))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::OnClose()
{
    // The title bar's close is the Cancel button (when there is one, only while it is enabled).
    CWnd* cancel = GetDlgItem(IDCANCEL);
    if (cancel && !cancel->IsWindowEnabled())
        return;
    SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IDCANCEL), BN_CLICKED),
                reinterpret_cast<LPARAM>(cancel ? cancel->GetSafeHwnd() : nullptr));
}

void CDialog::EndDialog(int result)
{
    m_endCode = result;
    m_ended = true;
    if (ContinueModal())
        EndModalLoop(result);
    else if (!m_inModal && GetSafeHwnd())
        ShowWindow(SW_HIDE);
}

bool CDialog::UpdateData(bool saveAndValidate)
{
    return RunDataExchange(this, saveAndValidate, [this](CDataExchange* dx) { DoDataExchange(dx); });
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::SetDefID(UINT id)
{
    m_defId = id;
    MoveDefaultLook(GetFocus());
}

DWORD CDialog::GetDefID() const
{
    return m_defId ? MAKELONG(static_cast<WORD>(m_defId), DC_HASDEFID) : 0;
}

void CDialog::MoveDefaultLook(CWnd* focus)
{
    // As on the platform: a push button that has the focus looks like the default button
    // (Enter presses it), and while no push button has it the default button does.
    CButton* look = focus && IsChild(focus) ? PlainPushButton(focus) : nullptr;
    if (!look && m_defId)
        look = PlainPushButton(FindControl(*this, static_cast<int>(m_defId)));
    std::vector<CWnd*> controls;
    CollectControls(*this, controls);
    for (CWnd* w : controls) {
        if (CButton* button = PlainPushButton(w)) {
            const UINT kind = button == look ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
            if (button->GetButtonStyle() != kind)
                button->SetButtonStyle(kind);
        }
    }
}

void CDialog::OnFocusMoved(CWnd* focus)
{
    // The window the focus is in (GetParent of a pop-up is its owner).
    CWnd* top = focus;
    while (top && (top->GetStyle() & WS_CHILD))
        top = top->GetParent();
    auto* dialog = dynamic_cast<CDialog*>(top);
    if (!dialog)
        return;
    // The control that gets the keyboard back when the dialog is next activated. Noted as
    // the focus moves: when a dialog opened from this one is activated, it moves the focus
    // to its own first control before this one hears that it lost the activation.
    if (focus != dialog)
        dialog->m_focusOnActivate = focus->GetSafeHwnd();
    dialog->MoveDefaultLook(focus);
}

void CDialog::NextDlgCtrl()
{
    if (CWnd* next = GetNextDlgTabItem(ControlOf(*this, GetFocus())))
        GotoDlgCtrl(next);
}

void CDialog::PrevDlgCtrl()
{
    if (CWnd* prev = GetNextDlgTabItem(ControlOf(*this, GetFocus()), true))
        GotoDlgCtrl(prev);
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (!control)
        return;
    control->SetFocus();
    if (control->SendMessage(WM_GETDLGCODE) & DLGC_HASSETSEL)
        control->SendMessage(EM_SETSEL, 0, -1);
}

bool CDialog::PreTranslateMessage(MSG* msg)
{
    if (CWnd::PreTranslateMessage(msg))
        return true;
    // F1 in a dialog window (or in a page inside one) asks for help as its Help button
    // does: the platform's help request goes up to the dialog, which passes ID_HELP on to
    // its owner and the application. Without this the key reaches no one: the main
    // window's accelerators are not the dialog's.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1 && GetKeyState(VK_CONTROL) >= 0 &&
        !(GetStyle() & WS_CHILD)) {
        SendMessage(WM_COMMAND, ID_HELP);
        return true;
    }
    return IsDialogMessage(*this, msg);
}

bool CDialog::OnCmdMsg(UINT id, int code, void* extra, CmdHandlerQuery* query)
{
    if (CWnd::OnCmdMsg(id, code, extra, query))
        return true;
    if (code == CN_COMMAND && (id == IDOK || id == IDCANCEL || id == IDHELP)) {
        if (query) {
            query->target = this;
            return true;
        }
        if (id == IDOK)
            OnOK();
        else if (id == IDCANCEL)
            OnCancel();
        else
            SendMessage(WM_COMMAND, ID_HELP); // the Help button asks the application for help
        return true;
    }
    // Menu-style commands the dialog does not handle go to its owner window (a frame
    // routes them on through its view and document), then to the application.
    if ((code == CN_COMMAND || code == CN_UPDATE_COMMAND_UI) && id >= 0x8000 && id < 0xF000) {
        if (CWnd* owner = GetParent(); owner && owner->OnCmdMsg(id, code, extra, query))
            return true;
        if (CWinApp* app = AfxGetApp())
            return app->OnCmdMsg(id, code, extra, query);
    }
    return false;
}

// ---- The modal run ----

void CDialog::FillRequest(ModalRequest& request)
{
    request.kind = m_modalKind;
    request.title = GetWindowText();
    request.resourceId = static_cast<int>(m_templateId);
    request.window = this;
    std::string text;
    std::vector<CWnd*> controls;
    CollectControls(*this, controls);
    for (CWnd* w : controls) {
        const int id = w->GetDlgCtrlID();
        if (dynamic_cast<CStatic*>(w)) {
            const std::string t = w->GetWindowText();
            if (!t.empty() && IsShown(w))
                text += (text.empty() ? "" : "\n") + StripMnemonics(t);
            if (id != 0xFFFF)
                request.controlTexts[id] = t;
        } else if (dynamic_cast<CEdit*>(w)) {
            request.controlTexts[id] = w->GetWindowText();
        } else if (IsCheckButton(w)) {
            request.controlValues[id] = dynamic_cast<CButton*>(w)->GetCheck();
        } else if (auto* combo = dynamic_cast<CComboBox*>(w)) {
            request.controlValues[id] = combo->GetCurSel();
        } else if (auto* list = dynamic_cast<CListBox*>(w)) {
            request.controlValues[id] = list->GetCurSel();
        }
    }
    request.text = text;
}

void CDialog::ApplyRequest(const ModalRequest& request, const ModalRequest& before)
{
    // Only what the handler changed in the request is set: a control it worked itself
    // (typing, clicking) keeps what it did.
    for (const auto& [id, value] : request.controlValues) {
        auto it = before.controlValues.find(id);
        if (it != before.controlValues.end() && it->second == value)
            continue;
        CWnd* w = FindControl(*this, id);
        if (IsRadioButton(w) && value == BST_CHECKED)
            CheckRadioInGroup(*this, w);
        else if (IsCheckButton(w))
            dynamic_cast<CButton*>(w)->SetCheck(value);
        else if (auto* combo = dynamic_cast<CComboBox*>(w))
            combo->SetCurSel(value);
        else if (auto* list = dynamic_cast<CListBox*>(w))
            list->SetCurSel(value);
    }
    for (const auto& [id, text] : request.controlTexts) {
        auto it = before.controlTexts.find(id);
        if (it != before.controlTexts.end() && it->second == text)
            continue;
        if (CWnd* w = FindControl(*this, id))
            w->SetWindowText(text);
    }
}

bool CDialog::PressForResult(int result)
{
    CWnd* control = result > 0 && result <= 0xFFFF ? GetDlgItem(result) : nullptr;
    if (control && IsPushButton(control)) {
        // A disabled button cannot be pressed: the dialog stays.
        if (!control->IsWindowEnabled() || !IsShown(control))
            return false;
        SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(result), BN_CLICKED),
                    reinterpret_cast<LPARAM>(control->GetSafeHwnd()));
        return true;
    }
    if (result == IDOK || result == IDCANCEL) {
        // Enter and Esc without a button of that id.
        SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(result), BN_CLICKED), 0);
        return true;
    }
    EndDialog(result);
    return true;
}

namespace {

// The dialogs in DoModal, by handle, the innermost last.
std::vector<HWND>& ModalRuns()
{
    static std::vector<HWND> runs;
    return runs;
}

} // namespace

CDialog* InnermostModalDialog()
{
    for (auto it = ModalRuns().rbegin(); it != ModalRuns().rend(); ++it)
        if (auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandle(*it)))
            return dialog;
    return nullptr;
}

INT_PTR CDialog::DoModal()
{
    const DialogTemplate* definition = GetTemplate();
    if (!definition) {
        std::fprintf(stderr, "Dialog %u has no definition\n", m_templateId);
        return -1;
    }
    const DialogTemplate copy = *definition; // the definition may be replaced while the dialog runs
    m_inModal = true;
    m_endCode = -1;
    // By its handle: what the dialog does may destroy that window and free its object
    // (a page rebuilt under the dialog), and handles are never reused.
    const CWnd* focusBefore = GetFocus();
    const HWND previousFocus = focusBefore ? focusBefore->GetSafeHwnd() : nullptr;
    if (!CreateDialogWindow(copy, m_pParentWnd, true)) {
        m_inModal = false;
        // OnInitDialog may have ended the dialog before it was shown.
        return m_ended ? m_endCode : -1;
    }
    const HWND handle = GetSafeHwnd();
    ModalRuns().push_back(handle);
    // A test's handler answers as a person would: it may act on the dialog, and what it
    // returns is pressed until the dialog ends. The dialog stays up while a press is
    // refused (a value the dialog does not accept), and the handler is asked again.
    int rounds = 0;
    while (!m_ended && IsWindow(handle)) {
        bool real = false;
        ModalRequest request;
        FillRequest(request);
        request.unprompted = AreQuestionsUnprompted();
        const ModalRequest before = request;
        const int result = RunModal(request, [&] {
            real = true;
            // A dialog that came up by itself holds the keys of its first moments for the
            // window behind it, as a message box does (CUnpromptedQuestions).
            if (request.unprompted) {
                if (QWidget* frame = FrameWidget(this))
                    frame->setProperty(kTypedAheadUntilProperty,
                                       QDeadlineTimer(CUnpromptedQuestions::kTypedAheadMs).deadline());
            }
            ShowWindow(SW_SHOW);
            return RunModalLoop();
        });
        if (real) {
            if (!m_ended) {
                m_ended = true;
                m_endCode = result;
            }
            break;
        }
        if (m_ended || !IsWindow(handle))
            break;
        ApplyRequest(request, before);
        PressForResult(result);
        if (!m_ended && ++rounds >= 20) {
            std::fprintf(stderr, "Dialog \"%s\" did not end after %d answers; cancelled\n", GetWindowText().c_str(),
                         rounds);
            EndDialog(IDCANCEL);
        }
    }
    ModalRuns().erase(std::find(ModalRuns().begin(), ModalRuns().end(), handle));
    if (CWnd* self = FromHandle(handle))
        self->DestroyWindow();
    m_inModal = false;
    // A window the dialog opened behind itself (the help its License button shows)
    // takes the keyboard now; else the focus goes back where it was.
    CWnd* behind = TakeWindowShownBehindModal(handle);
    if (behind && behind->IsWindowVisible())
        behind->SetForegroundWindow();
    else if (CWnd* previous = FromHandle(previousFocus); previous && previous->IsWindowVisible())
        previous->SetFocus();
    return m_endCode;
}

// ---- Modeless ----

bool CDialog::Create(UINT templateId, CWnd* parent)
{
    m_templateId = templateId;
    if (parent)
        m_pParentWnd = parent;
    const DialogTemplate* definition = GetTemplate();
    return definition && CreateIndirect(*definition, parent);
}

bool CDialog::CreateIndirect(const DialogTemplate& definition, CWnd* parent)
{
    if (parent)
        m_pParentWnd = parent;
    m_inModal = false;
    if (!CreateDialogWindow(definition, m_pParentWnd, false))
        return false;
    if (definition.style & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    return true;
}
