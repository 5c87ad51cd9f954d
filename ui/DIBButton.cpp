#include "ui/DIBButton.h"

#include "platform/draw/DC.h"
#include "platform/draw/MeasureDC.h"
#include "platform/framework/WinApp.h"
#include "platform/window/Cursor.h"
#include "platform/window/PaintDC.h"
#include "ui/Messages.h"

namespace {

constexpr UINT_PTR kAnimationTimer = 1;
constexpr UINT_PTR kHoverTimer = 2;
constexpr UINT_PTR kLeaveTimer = 3;
// One step of the press animation.
constexpr UINT kAnimationStepMs = 100;
// How long the mouse must rest on a hover-notify button before its parent hears of it:
// long enough that sweeping across the step tabs opens no menus.
constexpr UINT kHoverHeldMs = 250;
// While the cursor is over a button, how often the button looks whether it is still there.
constexpr UINT kLeaveCheckMs = 100;
// The hand over skinned buttons (its hot spot is the finger's tip, 5, 0).
constexpr int kHandCursor = 310;

// The room a push button keeps on each side of its caption: its focus mark lies in it
// and never touches the text. A caption wider than the picture less this widens the button.
constexpr int kCaptionMargin = 8;
// The focus mark's distance from a push button's edge, inside the skin's own border.
constexpr int kFocusInset = 3;
// How much of each end of a push button's picture keeps its shape when the button is
// wider than the picture (the rounded corners); the middle is stretched between them.
constexpr int kPictureEnd = 8;

constexpr int kRowOrder[] = {kRowNormal, kRowPressed, kRowHover, kRowFocused, kRowDisabled, kRowFocusedChecked};

// No double clicks (a double click arrives as two clicks), the hand, no background: the
// button paints every pixel itself.
const char* ButtonClass()
{
    static const char* name = AfxRegisterWndClass(0, LoadCursor(kHandCursor));
    return name;
}

bool IsClickKey(UINT key)
{
    return key == VK_SPACE || key == VK_RETURN;
}

} // namespace

CDIBButton::CDIBButton() = default;

CDIBButton::~CDIBButton()
{
    DestroyWindow();
}

BOOL CDIBButton::Create(int x, int y, CWnd* parent, UINT id, const ResourceId& bitmap, int rowFlags, int pressedFrames)
{
    return CreateButton(x, y, parent, id, bitmap, rowFlags, pressedFrames);
}

BOOL CDIBButton::CreateWithText(int x, int y, CWnd* parent, UINT id, const ResourceId& bitmap, int rowFlags,
                                const std::string& caption, int pressedFrames)
{
    m_caption = caption;
    return CreateButton(x, y, parent, id, bitmap, rowFlags, pressedFrames);
}

BOOL CDIBButton::CreateCheckBox(int x, int y, CWnd* parent, UINT id, const ResourceId& bitmap, int rowFlags,
                                const std::string& caption, int pressedFrames)
{
    m_caption = caption;
    m_checkBox = TRUE;
    if (!CreateButton(x, y, parent, id, bitmap, rowFlags, pressedFrames))
        return FALSE;
    m_buffered = TRUE;
    return TRUE;
}

BOOL CDIBButton::CreateRadioButton(int x, int y, CWnd* parent, UINT id, const ResourceId& bitmap, int rowFlags,
                                   const std::string& caption, BOOL group, int pressedFrames, BOOL tabStop)
{
    m_caption = caption;
    m_radio = TRUE;
    m_tabStop = tabStop;
    if (rowFlags & kRowFocusedChecked)
        m_hoverNotify = TRUE;
    if (!CreateButton(x, y, parent, id, bitmap, rowFlags, pressedFrames))
        return FALSE;
    if (group)
        ModifyStyle(0, WS_GROUP);
    m_buffered = TRUE;
    return TRUE;
}

BOOL CDIBButton::CreateButton(int x, int y, CWnd* parent, UINT id, const ResourceId& bitmap, int rowFlags,
                              int pressedFrames)
{
    m_rowFlags = rowFlags;
    m_pressedFrames = pressedFrames;
    m_mouseInside = FALSE;
    m_mouseDown = FALSE;
    m_checked = FALSE;
    m_currentFrame = 0;
    m_backBuffer.reset();
    m_buffered = FALSE;

    const CSize text = CaptionExtent();
    if (!m_image.LoadFromResource(bitmap))
        return FALSE;
    const int height = std::max(GetRowHeight(), static_cast<int>(text.cy));
    const int width = m_image.GetWidth() + text.cx;
    DWORD style = WS_CHILD | WS_VISIBLE;
    if (m_tabStop)
        style |= WS_TABSTOP;
    // The caption is the window's text too, where the dialog keys look for its letter.
    return CWnd::Create(ButtonClass(), m_caption, style, CRect(x, y, x + width, y + height), parent, id) ? TRUE : FALSE;
}

// ---- The strip ----

int CDIBButton::GetRowCount() const
{
    int rows = 0;
    for (int flag : kRowOrder)
        if (m_rowFlags & flag)
            rows += flag == kRowPressed ? m_pressedFrames : 1;
    return rows;
}

int CDIBButton::GetRowHeight() const
{
    const int rows = GetRowCount();
    return rows > 0 ? m_image.GetHeight() / rows : m_image.GetHeight();
}

int CDIBButton::RowOf(int state) const
{
    if (!(m_rowFlags & state))
        return 0;
    int row = 0;
    for (int flag : kRowOrder) {
        if (flag == state) {
            if (flag == kRowPressed)
                row += std::clamp(m_currentFrame, 1, std::max(m_pressedFrames, 1)) - 1;
            return row;
        }
        if (m_rowFlags & flag)
            row += flag == kRowPressed ? m_pressedFrames : 1;
    }
    return 0;
}

int CDIBButton::VisualState() const
{
    const bool focused = GetFocus() == this;
    int state;
    if (!IsWindowEnabled())
        state = kRowDisabled;
    else if (m_checked)
        state = kRowPressed;
    else if (m_mouseInside)
        state = kRowHover;
    else if (m_hoverNotify && m_attachedPopup && ::IsWindow(m_attachedPopup->GetSafeHwnd()))
        state = kRowHover;
    else if (focused)
        state = kRowFocused;
    else
        state = kRowNormal;
    // The release animation runs back through the pressed rows.
    if (state != kRowDisabled && m_currentFrame > 0)
        state = kRowPressed;
    if ((m_rowFlags & kRowFocusedChecked) && focused && m_checked)
        state = kRowFocusedChecked;
    return state;
}

bool CDIBButton::RowShowsFocus(int state) const
{
    return (state == kRowFocused || state == kRowFocusedChecked) && (m_rowFlags & state) != 0;
}

// ---- Look ----

CFont* CDIBButton::CaptionFont() const
{
    return m_font ? m_font.get() : GetStockFont(ANSI_VAR_FONT);
}

CSize CDIBButton::CaptionExtent() const
{
    if (m_caption.empty() || !(m_radio || m_checkBox))
        return CSize(0, 0);
    CScreenDC dc;
    dc.SelectObject(CaptionFont());
    const CSize extent = dc.GetTextExtent(m_caption);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    return CSize(extent.cx + tm.tmAveCharWidth + 4, extent.cy);
}

CSize CDIBButton::PushCaptionExtent(CDC* dc) const
{
    CRect text(0, 0, 0, 0);
    dc->DrawText(m_caption, &text, DT_CALCRECT | DT_SINGLELINE);
    return CSize(text.Width(), text.Height());
}

void CDIBButton::FitPushCaption()
{
    if (m_radio || m_checkBox || m_caption.empty() || !GetSafeHwnd() || !m_image.IsLoaded() || m_image.IsStretched())
        return;
    CScreenDC dc;
    dc.SelectObject(CaptionFont());
    const int width = std::max(m_image.GetWidth(), static_cast<int>(PushCaptionExtent(&dc).cx) + 2 * kCaptionMargin);
    const CRect client = GetClientRect();
    if (width != client.Width())
        SetWindowPos(nullptr, 0, 0, width, client.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}

void CDIBButton::DrawRow(CDC* dc, int top, int row, int rowHeight, int width)
{
    const int pictureWidth = m_image.GetWidth();
    const int source = row * rowHeight;
    if (width <= pictureWidth || m_image.IsStretched() || pictureWidth <= 2 * kPictureEnd) {
        m_image.DrawPart(dc, 0, top, pictureWidth, rowHeight, 0, source);
        return;
    }
    // A push button widened for its caption: the picture's ends as they are, its middle
    // stretched between them.
    m_image.DrawPart(dc, 0, top, kPictureEnd, rowHeight, 0, source);
    m_image.DrawPartTo(dc, CRect(kPictureEnd, top, width - kPictureEnd, top + rowHeight), kPictureEnd, source,
                       pictureWidth - 2 * kPictureEnd, rowHeight);
    m_image.DrawPart(dc, width - kPictureEnd, top, kPictureEnd, rowHeight, pictureWidth - kPictureEnd, source);
}

void CDIBButton::MakeBackBuffer()
{
    if (m_backBuffer || !GetSafeHwnd())
        return;
    const CRect client = GetClientRect();
    CScreenDC screen;
    auto buffer = std::make_unique<CBitmap>();
    if (buffer->CreateCompatibleBitmap(&screen, std::max(client.Width(), 1), std::max(client.Height(), 1)))
        m_backBuffer = std::move(buffer);
}

void CDIBButton::SetFont(const std::string& faceName, int pointSize, BOOL bold, BOOL italic)
{
    LOGFONT lf;
    lf.SetFaceName(faceName);
    lf.lfCharSet = DEFAULT_CHARSET;
    // Always 96 dots per inch: the skin's pictures are drawn for that.
    lf.lfHeight = -MulDiv(pointSize, 96, 72);
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = italic ? 1 : 0;
    auto font = std::make_unique<CFont>();
    if (!font->CreateFontIndirect(lf))
        return;
    m_font = std::move(font);
    if (!GetSafeHwnd())
        return;
    FitPushCaption();
    if (!m_caption.empty() && (m_radio || m_checkBox)) {
        const CSize text = CaptionExtent();
        SetWindowPos(nullptr, 0, 0, m_image.GetWidth() + text.cx, std::max(GetRowHeight(), static_cast<int>(text.cy)),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
        m_backBuffer.reset(); // made again, to the new size, when next painted
    }
    Invalidate();
}

void CDIBButton::SetTextColor(COLORREF color)
{
    m_textColor = color | 0x02000000;
}

void CDIBButton::SetHoverTextColor(COLORREF color)
{
    m_hoverTextColor = color | 0x02000000;
}

void CDIBButton::SetText(const std::string& caption)
{
    m_caption = caption;
    if (GetSafeHwnd()) {
        FitPushCaption();
        SetWindowText(caption);
        Invalidate(true);
    }
}

void CDIBButton::SetSize(int cx, int cy)
{
    m_image.SetStretchSize(cx, cy);
    if (GetSafeHwnd())
        SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOZORDER);
}

BOOL CDIBButton::SetBitmap(const ResourceId& bitmap)
{
    if (!m_image.LoadFromResource(bitmap))
        return FALSE;
    if (GetSafeHwnd())
        Invalidate(false);
    return TRUE;
}

void CDIBButton::Repaint()
{
    if (!GetSafeHwnd())
        return;
    InvalidateRect(nullptr, false);
    UpdateWindow();
}

// ---- State ----

void CDIBButton::SetCheck(BOOL check)
{
    check = check ? TRUE : FALSE;
    if (check == m_checked)
        return;
    m_checked = check;
    if (m_checked && m_currentFrame < m_pressedFrames)
        ++m_currentFrame;
    else if (!m_checked && m_currentFrame > 0)
        --m_currentFrame;
    Repaint();
    if (m_radio && m_checked)
        ClearGroup();
    if (m_pressedFrames > 1 && GetSafeHwnd()) {
        KillTimer(kAnimationTimer);
        const bool running = m_checked ? m_currentFrame < m_pressedFrames : m_currentFrame > 0;
        if (running)
            SetTimer(kAnimationTimer, kAnimationStepMs);
    }
}

// Unchecks the other radio buttons of this one's group: backwards up to the sibling
// that starts the group, forwards up to the next group.
void CDIBButton::ClearGroup()
{
    if (!GetSafeHwnd())
        return;
    if (!(GetStyle() & WS_GROUP)) {
        for (CWnd* w = GetWindow(GW_HWNDPREV); w; w = w->GetWindow(GW_HWNDPREV)) {
            if (auto* button = dynamic_cast<CDIBButton*>(w)) {
                if (!button->m_radio)
                    break;
                button->SetCheck(FALSE);
            }
            if (w->GetStyle() & WS_GROUP)
                break;
        }
    }
    for (CWnd* w = GetWindow(GW_HWNDNEXT); w; w = w->GetWindow(GW_HWNDNEXT)) {
        if (auto* button = dynamic_cast<CDIBButton*>(w)) {
            if ((w->GetStyle() & WS_GROUP) || !button->m_radio)
                break;
            button->SetCheck(FALSE);
        }
    }
}

void CDIBButton::Notify()
{
    CWnd* parent = GetParent();
    if (parent)
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), BN_CLICKED),
                            reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

// ---- Timers ----

void CDIBButton::OnTimer(UINT_PTR id)
{
    if (id == kLeaveTimer) {
        CheckCursorLeft();
        return;
    }
    if (m_checked && m_currentFrame < m_pressedFrames) {
        ++m_currentFrame;
        Invalidate(false);
    } else if (!m_checked && m_currentFrame > 0) {
        --m_currentFrame;
        Invalidate(false);
    } else {
        KillTimer(id);
    }
    if (id == kHoverTimer && !m_mouseDown) {
        KillTimer(kHoverTimer);
        m_hoverTimerRunning = FALSE;
        if (CWnd* parent = GetParent())
            parent->SendMessage(UWM_BUTTONHOVER, reinterpret_cast<WPARAM>(this), 1);
    }
}

// ---- Mouse ----

// The point is over this button and nothing lies on top of it there (a window over the
// button takes the hover away).
bool CDIBButton::HitTest(CPoint point) const
{
    if (!GetClientRect().PtInRect(point) || !IsWindowEnabled() || !IsWindowVisible())
        return false;
    CPoint screen = point;
    ClientToScreen(&screen);
    return CWnd::WindowFromPoint(screen) == this;
}

// The application's main window; a button outside any application (a test's window)
// answers to its own top-level window.
CWnd* CDIBButton::ForegroundOwner() const
{
    CWnd* main = AfxGetMainWnd();
    return main ? main : GetTopLevelParent();
}

void CDIBButton::OnMouseMove(UINT flags, CPoint point)
{
    const bool inside = HitTest(point);
    if (GetCapture() == this) {
        if (!inside && !(flags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)))
            ReleaseCapture();
    } else if (inside) {
        // Held while the cursor is over the button, so that it sees the cursor leave.
        SetCapture();
    }
    if (inside != (m_mouseInside != FALSE)) {
        m_mouseInside = inside;
        if (!m_radio && !m_checkBox && m_mouseDown)
            SetCheck(inside); // the pressed look leaves and comes back with the cursor
        else
            Invalidate(false);
    }
    WatchForLeaving();
    if (inside && m_hoverNotify && !m_hoverTimerRunning && GetForegroundWindow() &&
        GetForegroundWindow() == ForegroundOwner()) {
        SetTimer(kHoverTimer, kHoverHeldMs);
        m_hoverTimerRunning = TRUE;
    }
    if (!inside && m_hoverNotify) {
        KillTimer(kHoverTimer);
        m_hoverTimerRunning = FALSE;
        if (CWnd* parent = GetParent())
            parent->SendMessage(UWM_BUTTONHOVER, reinterpret_cast<WPARAM>(this), 0);
    }
}

// The button hears the cursor leave only while the cursor moves over one of the
// program's windows: one that leaves it for another program, for a dialog that the
// click opened, or faster than the moves are reported, is missed. While the hover
// look shows, the button looks where the cursor is.
void CDIBButton::WatchForLeaving()
{
    if (m_mouseInside && !m_leaveTimerRunning && GetSafeHwnd()) {
        SetTimer(kLeaveTimer, kLeaveCheckMs);
        m_leaveTimerRunning = TRUE;
    }
}

void CDIBButton::CheckCursorLeft()
{
    CPoint cursor;
    if (!m_mouseInside || !GetCursorPos(&cursor)) {
        KillTimer(kLeaveTimer);
        m_leaveTimerRunning = FALSE;
        return;
    }
    ScreenToClient(&cursor);
    // A press held outside keeps the capture and hears the moves; only a free cursor is
    // looked for.
    if (m_mouseDown || HitTest(cursor))
        return;
    KillTimer(kLeaveTimer);
    m_leaveTimerRunning = FALSE;
    // As a move there would have been heard.
    OnMouseMove(0, cursor);
}

void CDIBButton::OnLButtonDown(UINT, CPoint point)
{
    m_mouseInside = HitTest(point);
    if (!m_mouseInside)
        return;
    WatchForLeaving();
    SetCapture();
    if (m_focusOnClick)
        SetFocus();
    m_mouseDown = TRUE;
    if (!m_radio && !m_checkBox)
        SetCheck(TRUE);
}

void CDIBButton::OnLButtonUp(UINT, CPoint point)
{
    const BOOL wasChecked = m_checked;
    m_mouseInside = HitTest(point);
    if (m_mouseInside) {
        if (m_radio) {
            if (!m_checked || TakesBackItsMark())
                SetCheck(!m_checked);
        } else if (m_checkBox) {
            SetCheck(!m_checked);
        } else {
            SetCheck(FALSE);
        }
    }
    if (GetCapture() == this)
        ReleaseCapture();
    m_mouseDown = FALSE;
    WatchForLeaving();
    const bool changed = (m_radio || m_checkBox) ? wasChecked != m_checked : (wasChecked && !m_checked);
    if (changed || m_hoverNotify)
        Notify();
}

// Only another window taking the capture takes the hover away; letting it go (a release
// over the button) leaves the cursor where it is.
void CDIBButton::OnCaptureChanged(CWnd* wnd)
{
    if (wnd && wnd != this && m_mouseInside) {
        m_mouseInside = FALSE;
        Invalidate(false);
    }
}

void CDIBButton::OnDestroy()
{
    if (GetCapture() == this)
        ReleaseCapture();
    CWnd::OnDestroy();
}

// ---- Keyboard ----

LRESULT CDIBButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != BM_CLICK)
        return CWnd::WindowProc(message, wParam, lParam);
    // Pressed by the program or by the letter of its caption: as a click.
    if (!IsWindowEnabled())
        return 0;
    const BOOL wasChecked = m_checked;
    if (m_radio)
        SetCheck(!m_checked || !TakesBackItsMark());
    else if (m_checkBox)
        SetCheck(!m_checked);
    if ((!m_radio && !m_checkBox) || wasChecked != m_checked)
        Notify();
    return 0;
}

UINT CDIBButton::OnGetDlgCode()
{
    UINT code = CWnd::OnGetDlgCode() | DLGC_BUTTON;
    // While Enter is down the button wants it, so that it reaches the button and not the
    // dialog's default button.
    if (GetKeyState(VK_RETURN) < 0)
        code |= DLGC_WANTMESSAGE;
    return code;
}

void CDIBButton::OnKeyDown(UINT nChar, UINT, UINT nFlags)
{
    // A held key repeats its key-down: only the first one presses.
    if (!IsClickKey(nChar) || (nFlags & KF_REPEAT))
        return;
    if (!m_radio && !m_checkBox)
        SetCheck(TRUE);
    m_keyDown = TRUE;
}

void CDIBButton::OnKeyUp(UINT nChar, UINT, UINT)
{
    if (!IsClickKey(nChar)) {
        m_keyDown = FALSE;
        return;
    }
    const BOOL wasChecked = m_checked;
    if (m_radio) {
        if (m_keyDown && (!m_checked || TakesBackItsMark()))
            SetCheck(!m_checked);
    } else if (m_checkBox) {
        if (m_keyDown)
            SetCheck(!m_checked);
    } else {
        SetCheck(FALSE);
    }
    m_keyDown = FALSE;
    const bool changed = (m_radio || m_checkBox) ? wasChecked != m_checked : (wasChecked && !m_checked);
    if (changed)
        Notify();
}

// The focus and the enabled state pick the row, so both repaint at once.
void CDIBButton::OnSetFocus(CWnd*)
{
    Invalidate(false);
}

void CDIBButton::OnKillFocus(CWnd*)
{
    Invalidate(false);
}

void CDIBButton::OnEnable(bool)
{
    Invalidate(false);
}

// ---- Painting ----

bool CDIBButton::OnEraseBkgnd(CDC*)
{
    return true;
}

void CDIBButton::OnPaint()
{
    CPaintDC paint(this);
    CPalette* paintPalette = nullptr;
    if (CPalette* palette = m_image.GetPalette()) {
        paintPalette = paint.SelectPalette(palette, false);
        paint.RealizePalette();
    }

    const int state = VisualState();
    const int rowHeight = GetRowHeight();
    const int row = RowOf(state);
    const CSize caption = (m_radio || m_checkBox) && !m_caption.empty() ? CaptionExtent() : CSize(0, 0);
    const int imageTop = (m_radio || m_checkBox) && !m_caption.empty() ? std::max(0, (caption.cy - rowHeight) / 2) : 0;
    const CRect client = GetClientRect();

    CDC memory;
    CDC* dc = &paint;
    CBitmap* oldBitmap = nullptr;
    if (m_buffered)
        MakeBackBuffer();
    if (m_backBuffer) {
        if (!memory.CreateCompatibleDC(&paint))
            return;
        oldBitmap = memory.SelectObject(m_backBuffer.get());
        // The parent paints its own background under the button, in its own coordinates.
        CRect inParent = GetWindowRect();
        if (CWnd* parent = GetParent()) {
            parent->ScreenToClient(&inParent);
            memory.SetWindowOrg(inParent.left, inParent.top);
            parent->SendMessage(UWM_PAINTCHILDBKGND, reinterpret_cast<WPARAM>(&memory),
                                reinterpret_cast<LPARAM>(GetSafeHwnd()));
        }
        memory.SetWindowOrg(0, 0);
        dc = &memory;
    }

    DrawRow(dc, imageTop, row, rowHeight, client.Width());

    if (!m_caption.empty()) {
        CFont* oldFont = dc->SelectObject(CaptionFont());
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(state == kRowHover      ? m_hoverTextColor
                         : state == kRowDisabled ? m_disabledTextColor
                                                 : m_textColor);
        const CSize extent = PushCaptionExtent(dc);
        const int textWidth = extent.cx;
        const int textHeight = extent.cy;
        int x, y;
        if (m_radio || m_checkBox) {
            TEXTMETRIC tm;
            dc->GetTextMetrics(&tm);
            x = m_image.GetWidth() + tm.tmAveCharWidth + 2;
            y = std::max(0, (rowHeight - textHeight) / 2);
        } else {
            const int pictureWidth = client.Width();
            const int pictureHeight = std::min(rowHeight, client.Height());
            x = (pictureWidth - textWidth) / 2;
            y = (pictureHeight - textHeight) / 2;
        }
        CRect text(x, y, x + textWidth, y + textHeight);
        dc->DrawText(m_caption, &text, DT_SINGLELINE);
        if (GetFocus() == this) {
            // The caption keeps its colour. A check or radio kind frames its caption;
            // a push button shows the focus inside its edge, clear of the caption: the
            // strip's focused row where it shows, else a dotted frame (white under the
            // dots, so that it shows on a dark face). The mouse resting on the button
            // (the hover row) or a press (the pressed row) hides that row, and the focus
            // must still show: the button clicked keeps it once the dialog it opened
            // has gone, with the mouse still over it.
            CRect mark = text;
            if (m_radio || m_checkBox)
                mark.InflateRect(2, 0);
            else
                mark = CRect(kFocusInset, kFocusInset, client.Width() - kFocusInset,
                             std::min(rowHeight, client.Height()) - kFocusInset);
            if (m_radio || m_checkBox || !RowShowsFocus(state)) {
                dc->FrameRect(mark, GetStockBrush(WHITE_BRUSH));
                dc->DrawFocusRect(mark);
            }
        }
        dc->SelectObject(oldFont);
    } else if (GetFocus() == this && !RowShowsFocus(state)) {
        // A picture without a caption whose row shown is not a focused one (the Help
        // Center's tool buttons have none) still shows the focus: the platform's dotted
        // frame inside it.
        CRect mark(0, imageTop, std::min(client.Width(), m_image.GetWidth()), imageTop + rowHeight);
        mark.DeflateRect(3, 3);
        dc->DrawFocusRect(mark);
    }

    if (m_backBuffer) {
        paint.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
        memory.SelectObject(oldBitmap);
    }
    if (paintPalette)
        paint.SelectPalette(paintPalette, false);
}

BOOL CreateCaptionButton(CDIBButton& button, int x, int y, CWnd* parent, UINT id, const ResourceId& bitmap,
                         const std::string& caption, int pointSize)
{
    if (!button.CreateWithText(x, y, parent, id, bitmap,
                               kRowNormal | kRowPressed | kRowHover | kRowFocused | kRowDisabled, caption, 1))
        return FALSE;
    button.SetFont("Arial", pointSize, TRUE, FALSE);
    button.SetTextColor(0x02E9E6E4);
    button.SetHoverTextColor(0x02FFFFFF);
    return TRUE;
}
