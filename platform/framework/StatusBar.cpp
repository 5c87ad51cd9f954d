/*
 * Shows a row of text panes along a frame's edge. SetIndicators builds the panes from command ids
 * and measures each one's string resource; Layout turns widths and styles into rectangles, afresh
 * for each paint or query, so no stored positions can go stale. During command updates
 * OnUpdateCmdUI sends each pane with a command id through a CStatusCmdUI, which writes the answers
 * back as pane styles and text. The setters store the new state and invalidate the window, and
 * OnPaint draws from it.
 */
#include "platform/framework/StatusBar.h"

#include "platform/draw/GdiObjects.h"
#include "platform/draw/MeasureDC.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/Resources.h"
#include "platform/window/PaintDC.h"

namespace {

constexpr int kPaneGap = 2;     // between panes
// Layout adds this on both sides of a pane's width and OnPaint takes it off again, so the text
// gets exactly the width that was measured.
constexpr int kPanePadding = 3; // inside a pane's border, left and right

// Command UI of a status pane: a disabled pane shows no text.
class CStatusCmdUI : public CCmdUI
{
public:
    explicit CStatusCmdUI(CStatusBar& bar) : m_bar(bar) {}
    void Enable(bool on = true) override
    {
        // The pane is found through m_nIndex, which OnUpdateCmdUI must set first. Only the
        // disabled bit changes; the border and stretch bits stay.
        m_enabled = on;
        m_bEnableChanged = true;
        const int index = static_cast<int>(m_nIndex);
        UINT style = m_bar.GetPaneStyle(index);
        style = on ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED);
        m_bar.SetPaneStyle(index, style);
    }
    void SetCheck(int check = 1) override
    {
        m_checked = check;
        const int index = static_cast<int>(m_nIndex);
        UINT style = m_bar.GetPaneStyle(index);
        // A checked pane is drawn with a raised border instead of a sunken one.
        style = check ? (style | SBPS_POPOUT) : (style & ~SBPS_POPOUT);
        m_bar.SetPaneStyle(index, style);
    }
    void SetText(const std::string& text) override
    {
        m_text = text;
        m_textChanged = true;
        m_bar.SetPaneText(static_cast<int>(m_nIndex), text);
    }

private:
    CStatusBar& m_bar;
};

std::string FirstLine(const std::string& text)
{
    const size_t nl = text.find('\n');
    return nl == std::string::npos ? text : text.substr(0, nl);
}

} // namespace

CStatusBar::CStatusBar()
{
    m_cxLeftBorder = 0;
    m_cyTopBorder = 2;
    m_cyBottomBorder = 0;
}

CStatusBar::~CStatusBar() = default;

bool CStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    return CreateEx(parent, 0, style, id);
}

bool CStatusBar::CreateEx(CWnd* parent, DWORD, DWORD style, UINT id)
{
    if (!CreateBar(style, parent, id))
        return false;
    SetFont(GetStockFont(DEFAULT_GUI_FONT), false);
    return true;
}

int CStatusBar::TextWidth(const std::string& text) const
{
    // The measuring font must be the one OnPaint draws with, or the panes would not fit their
    // texts. The old font goes back before the device context ends.
    CMeasureDC dc(96);
    CFont* old = dc.SelectObject(GetStockFont(DEFAULT_GUI_FONT));
    const int w = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
    return w;
}

bool CStatusBar::SetIndicators(const UINT* ids, int count)
{
    // The former panes and their texts are dropped. A null ids makes count separators; otherwise
    // it must point to at least count ids.
    m_panes.clear();
    for (int i = 0; i < count; ++i) {
        Pane p;
        p.id = ids ? ids[i] : ID_SEPARATOR;
        if (p.id == ID_SEPARATOR) {
            // The message pane stretches and has no border of its own.
            p.style = i == 0 ? (SBPS_NOBORDERS | SBPS_STRETCH) : SBPS_NORMAL;
            // The width hardly matters for the first pane, as Layout gives it the spare room.
            p.width = i == 0 ? 1 : 0;
        } else {
            p.text = FirstLine(LoadString(p.id));
            // The resource text fixes the width. A later SetPaneText does not measure again, so a
            // longer text is cut with an ellipsis.
            p.width = TextWidth(p.text);
        }
        m_panes.push_back(std::move(p));
    }
    if (!m_panes.empty() && m_panes[0].id == ID_SEPARATOR)
        m_panes[0].text = LoadString(AFX_IDS_IDLEMESSAGE);
    Invalidate();
    return true;
}

UINT CStatusBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].id : 0;
}

int CStatusBar::CommandToIndex(UINT id) const
{
    // If two panes share an id, the first one is found.
    for (int i = 0; i < GetCount(); ++i) {
        if (m_panes[static_cast<size_t>(i)].id == id)
            return i;
    }
    return -1;
}

// For a client width of 400, no left border and panes of 1 (stretching) and 40, the fixed part is
// 9 + 48 = 57 and the spare room 343. The first pane spans 0 to 350, the second 352 to 398, and
// the last gap ends at 400.
std::vector<CRect> CStatusBar::Layout() const
{
    std::vector<CRect> rects(m_panes.size());
    const CRect client = GetClientRect();
    const int top = m_cyTopBorder + ((m_dwStyle & CBRS_BORDER_TOP) ? 2 : 0);
    const int bottom = client.bottom - m_cyBottomBorder;
    int fixed = 0;
    int stretchers = 0;
    for (const Pane& p : m_panes) {
        fixed += p.width + 2 * kPanePadding + kPaneGap;
        if (p.style & SBPS_STRETCH)
            ++stretchers;
    }
    // In a window too narrow for the fixed widths nothing is shared out, and the last panes run
    // past the right edge.
    const int extra = std::max(0, client.Width() - fixed - m_cxLeftBorder);
    int x = m_cxLeftBorder;
    for (size_t i = 0; i < m_panes.size(); ++i) {
        const Pane& p = m_panes[i];
        int w = p.width + 2 * kPanePadding;
        // Several stretching panes get equal shares; the pixels left over by the division stay
        // unused.
        if ((p.style & SBPS_STRETCH) && stretchers > 0)
            w += extra / stretchers;
        rects[i] = CRect(x, top, x + w, bottom);
        x += w + kPaneGap;
    }
    return rects;
}

void CStatusBar::GetItemRect(int index, CRect* rect) const
{
    const auto rects = Layout();
    *rect = index >= 0 && static_cast<size_t>(index) < rects.size() ? rects[static_cast<size_t>(index)] : CRect();
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width)
{
    if (index < 0 || index >= GetCount())
        return;
    Pane& p = m_panes[static_cast<size_t>(index)];
    // The pane's text is kept. The width is that of the text alone, without the padding Layout
    // adds.
    p.id = id;
    p.style = style;
    p.width = std::max(0, width);
    Invalidate();
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const
{
    if (index < 0 || index >= GetCount()) {
        id = style = 0;
        width = 0;
        return;
    }
    const Pane& p = m_panes[static_cast<size_t>(index)];
    id = p.id;
    style = p.style;
    width = p.width;
}

UINT CStatusBar::GetPaneStyle(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].style : 0;
}

void CStatusBar::SetPaneStyle(int index, UINT style)
{
    // Command updates set the same style again and again; leaving early here spares a repaint each
    // time.
    if (index < 0 || index >= GetCount() || m_panes[static_cast<size_t>(index)].style == style)
        return;
    m_panes[static_cast<size_t>(index)].style = style;
    Invalidate();
}

std::string CStatusBar::GetPaneText(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].text : std::string();
}

bool CStatusBar::SetPaneText(int index, const std::string& text, bool update)
{
    if (index < 0 || index >= GetCount())
        return false;
    Pane& p = m_panes[static_cast<size_t>(index)];
    // An unchanged text counts as success but causes no repaint.
    if (p.text == text)
        return true;
    p.text = text;
    // With update false the text is stored and appears at the next repaint.
    if (update)
        Invalidate();
    return true;
}

CSize CStatusBar::CalcFixedLayout(bool stretch, bool horizontal)
{
    CSize size = CControlBar::CalcFixedLayout(stretch, horizontal);
    if (horizontal) {
        TEXTMETRIC tm;
        CMeasureDC dc(96);
        CFont* old = dc.SelectObject(GetStockFont(DEFAULT_GUI_FONT));
        dc.GetTextMetrics(&tm);
        dc.SelectObject(old);
        // The text and the panes' sunken borders, one pixel of air above and below.
        size.cy += tm.tmHeight + 2 * 2 + 2;
    }
    return size;
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, bool)
{
    CStatusCmdUI state(*this);
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        const UINT id = m_panes[static_cast<size_t>(i)].id;
        // Separators have no command to ask about, so the message pane's text is left alone here.
        if (id == ID_SEPARATOR)
            continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = id;
        // A pane nobody updates keeps its state (panes are not commands).
        state.DoUpdate(target, false);
    }
}

void CStatusBar::OnSize(UINT type, int cx, int cy)
{
    CControlBar::OnSize(type, cx, cy);
    // A new width moves the panes after a stretching one, so the whole bar is redrawn and not just
    // the uncovered part.
    Invalidate();
}

LRESULT CStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Text set on the window goes to the first pane instead of the base class; a null pointer
    // clears it.
    if (message == WM_SETTEXT) {
        SetPaneText(0, lParam ? reinterpret_cast<const char*>(lParam) : "");
        return 1;
    }
    return CControlBar::WindowProc(message, wParam, lParam);
}

void CStatusBar::OnPaint()
{
    CPaintDC dc(this);
    const auto rects = Layout();
    CFont* old = dc.SelectObject(GetStockFont(DEFAULT_GUI_FONT));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    for (size_t i = 0; i < m_panes.size(); ++i) {
        const Pane& p = m_panes[i];
        CRect r = rects[i];
        if (!(p.style & SBPS_NOBORDERS)) {
            if (p.style & SBPS_POPOUT)
                dc.Draw3dRect(r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
            else
                dc.Draw3dRect(r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        }
        // A disabled pane keeps its border and its place, and only the text is left out.
        if (p.style & SBPS_DISABLED)
            continue;
        r.DeflateRect(kPanePadding, 1);
        // An ampersand is drawn as it stands, since DT_NOPREFIX turns off mnemonics.
        dc.DrawText(p.text, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    dc.SelectObject(old);
}
