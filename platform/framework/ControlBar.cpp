/*
 * Gives the bars along a frame's edges their common behaviour. Creating a bar registers it with
 * its parent frame, and destroying it takes it out again, so the frame's list follows the window's
 * life. Commands and notifications the bar does not handle go on to its owner, and idle updates
 * arrive as a message that ends in OnUpdateCmdUI. Layout and painting must agree on the two units
 * each border line takes.
 */
#include "platform/framework/ControlBar.h"

#include "platform/draw/DC.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/framework/FrameInternal.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/Resources.h"
#include "platform/window/ToolTips.h"

CControlBar::CControlBar() = default;

// By now the derived part is gone, so messages sent during DestroyWindow reach only this class's
// overrides.
CControlBar::~CControlBar()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

// The resource string holds the prompt, a line feed and then the tip: "Print the page", line feed,
// "Print" gives "Print". Without a line feed there is no tip.
std::string CControlBar::ToolTipTextOf(UINT id)
{
    const std::string text = LoadString(id);
    const size_t nl = text.find('\n');
    return nl == std::string::npos ? std::string() : text.substr(nl + 1);
}

bool CControlBar::CreateBar(DWORD style, CWnd* parent, UINT id, const CRect& rect)
{
    // The low word holds the bar's CBRS_ style, the high word the window's.
    m_dwStyle = style & 0xFFFF;
    const DWORD windowStyle = (style & 0xFFFF0000u) | WS_CHILD | WS_CLIPSIBLINGS;
    if (!CWnd::CreateEx(0, FrameworkWindowClass("ControlBar", CS_DBLCLKS, COLOR_3DFACE), "", windowStyle, rect, parent,
                        id))
        return false;
    if (m_dwStyle & CBRS_TOOLTIPS)
        EnableToolTips(true);
    // A parent that is not a frame is allowed; the bar is then simply not registered anywhere.
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent))
        frame->AddControlBar(this);
    return true;
}

void CControlBar::SetBarStyle(DWORD style)
{
    m_dwStyle = style & 0xFFFF;
    EnableToolTips((m_dwStyle & CBRS_TOOLTIPS) != 0);
    // The border flags change the bar's size, so the frame has to lay out again.
    if (CFrameWnd* frame = GetDockingFrame())
        frame->RecalcLayout();
}

bool CControlBar::IsVisible() const
{
    return GetSafeHwnd() && (GetStyle() & WS_VISIBLE);
}

CFrameWnd* CControlBar::GetDockingFrame() const
{
    return dynamic_cast<CFrameWnd*>(GetParent());
}

void CControlBar::SetBorders(int left, int top, int right, int bottom)
{
    m_cxLeftBorder = left;
    m_cyTopBorder = top;
    m_cxRightBorder = right;
    m_cyBottomBorder = bottom;
}

// Gives the bar's thickness from its margins, with 32767 as the length when it stretches. A
// horizontal bar with margins of 1 and 1 and both border lines is 1 + 1 + 2 + 2 = 6 high.
CSize CControlBar::CalcFixedLayout(bool stretch, bool horizontal)
{
    CSize size(0, 0);
    if (horizontal) {
        size.cx = stretch ? 32767 : 0;
        size.cy = m_cyTopBorder + m_cyBottomBorder;
    } else {
        size.cy = stretch ? 32767 : 0;
        size.cx = m_cxLeftBorder + m_cxRightBorder;
    }
    if (m_dwStyle & CBRS_BORDER_TOP)
        size.cy += 2;
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        size.cy += 2;
    return size;
}

void CControlBar::OnUpdateCmdUI(CFrameWnd*, bool) {}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_IDLEUPDATECMDUI) {
        // Hidden bars skip the update. The owner is asked first and the parent frame only when the
        // owner is not a frame.
        if (IsVisible()) {
            CFrameWnd* target = dynamic_cast<CFrameWnd*>(GetOwner());
            if (!target)
                target = GetDockingFrame();
            if (target)
                OnUpdateCmdUI(target, wParam != 0);
        }
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

bool CControlBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CWnd::OnCommand(wParam, lParam))
        return true;
    // What the bar does not handle is its owner's (the frame's) business.
    CWnd* owner = GetOwner();
    // The test against this keeps a bar that owns itself from sending the command to itself
    // without end.
    return owner && owner != this && owner->SendMessage(WM_COMMAND, wParam, lParam) != 0;
}

bool CControlBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (CWnd::OnNotify(wParam, lParam, result))
        return true;
    CWnd* owner = GetOwner();
    if (!owner || owner == this)
        return false;
    *result = owner->SendMessage(WM_NOTIFY, wParam, lParam);
    return true;
}

// Draws each border as a shadow line above a light one and shrinks rect by those two units,
// leaving the caller the area inside.
void CControlBar::DrawBorders(CDC* dc, CRect& rect)
{
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    if (m_dwStyle & CBRS_BORDER_TOP) {
        dc->FillSolidRect(rect.left, rect.top, rect.Width(), 1, shadow);
        dc->FillSolidRect(rect.left, rect.top + 1, rect.Width(), 1, light);
        rect.top += 2;
    }
    if (m_dwStyle & CBRS_BORDER_BOTTOM) {
        dc->FillSolidRect(rect.left, rect.bottom - 2, rect.Width(), 1, shadow);
        dc->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, light);
        rect.bottom -= 2;
    }
}

bool CControlBar::OnEraseBkgnd(CDC* dc)
{
    if (!dc)
        return false;
    CRect rect = GetClientRect();
    dc->FillSolidRect(rect, GetSysColor(COLOR_3DFACE));
    DrawBorders(dc, rect);
    return true;
}

void CControlBar::OnDestroy()
{
    // The frame drops its pointer to the bar before the base class handles the destruction.
    if (CFrameWnd* frame = GetDockingFrame())
        frame->RemoveControlBar(this);
    CWnd::OnDestroy();
}
