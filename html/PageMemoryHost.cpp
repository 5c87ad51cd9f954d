#include "html/PageMemoryHost.h"

#include "html/HTMLAttribute.h"
#include "html/HTMLFont.h"
#include "platform/draw/DC.h"
#include "platform/draw/SystemMetrics.h"

#include <algorithm>
#include <cstdlib>

// ---- A child window in memory ----

CPageMemoryWindow::CPageMemoryWindow(CPageMemoryHost* host, PageChildKind kind, DWORD style, const CRect& rect, int id,
                                     std::string_view text)
    : m_host(host), m_kind(kind), m_style(style), m_rect(rect), m_id(id), m_text(text)
{
    // A drop-down list's window is as tall as its closed box; the height it is made with
    // is the height of its list when dropped.
    if (m_kind == PageChildKind::ComboBox)
        m_rect.bottom = m_rect.top + ClosedComboHeight();
}

int CPageMemoryWindow::ClosedComboHeight() const
{
    return (m_hasFont ? std::abs(m_font.lfHeight) : 13) + 8;
}

CPageMemoryWindow::~CPageMemoryWindow()
{
    if (m_host)
        m_host->Forget(this);
}

void CPageMemoryWindow::DestroyWindow()
{
    m_alive = false;
    m_visible = false;
    if (m_host)
        m_host->Forget(this);
    m_host = nullptr;
}

void CPageMemoryWindow::SetSize(int width, int height)
{
    m_rect.right = m_rect.left + width;
    m_rect.bottom = m_rect.top + height;
}

CSize CPageMemoryWindow::WindowSizeForClient(CSize client) const
{
    const int edge = m_clientEdge ? 2 : 0;
    return CSize(client.cx + 2 * edge, client.cy + 2 * edge);
}

void CPageMemoryWindow::SetFont(const LOGFONT& font)
{
    m_font = font;
    m_hasFont = true;
    if (m_kind == PageChildKind::ComboBox)
        m_rect.bottom = m_rect.top + ClosedComboHeight();
}

bool CPageMemoryWindow::GetFont(LOGFONT& font) const
{
    if (m_hasFont)
        font = m_font;
    return m_hasFont;
}

void CPageMemoryWindow::SetText(std::string_view text)
{
    m_text = text;
    if (m_limit > 0 && static_cast<int>(m_text.size()) > m_limit && m_kind != PageChildKind::Button)
        m_text.resize(static_cast<size_t>(m_limit));
}

int CPageMemoryWindow::GetLineCount() const
{
    return static_cast<int>(std::count(m_text.begin(), m_text.end(), '\n')) + 1;
}

std::string CPageMemoryWindow::GetLine(int line) const
{
    size_t start = 0;
    for (int i = 0; i < line; ++i) {
        start = m_text.find('\n', start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    size_t end = m_text.find('\n', start);
    std::string text = m_text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    return text;
}

void CPageMemoryWindow::SetSel(int start, int end)
{
    m_selStart = start;
    m_selEnd = end;
}

void CPageMemoryWindow::ResetContent()
{
    m_items.clear();
    m_selected.clear();
    m_curSel = -1;
    m_topIndex = 0;
}

int CPageMemoryWindow::AddString(std::string_view text)
{
    m_items.emplace_back(text);
    m_selected.push_back(false);
    return static_cast<int>(m_items.size()) - 1;
}

std::string CPageMemoryWindow::GetItemText(int index) const
{
    if (index < 0 || index >= GetCount())
        return {};
    return m_items[static_cast<size_t>(index)];
}

void CPageMemoryWindow::SetCurSel(int index)
{
    m_curSel = (index >= 0 && index < GetCount()) ? index : -1;
}

void CPageMemoryWindow::SetItemSelected(int index, bool selected)
{
    if (index >= 0 && index < GetCount()) {
        m_selected[static_cast<size_t>(index)] = selected;
        if (selected && m_curSel < 0)
            m_curSel = index;
    }
}

bool CPageMemoryWindow::IsItemSelected(int index) const
{
    if (index < 0 || index >= GetCount())
        return false;
    if (m_style & PageStyle::ListMultipleSel)
        return m_selected[static_cast<size_t>(index)];
    return index == m_curSel;
}

void CPageMemoryWindow::Paint(CDC* dc) const
{
    if (!m_alive || !m_visible)
        return;
    LOGFONT font;
    if (m_hasFont)
        font = m_font;
    else if (CFont* gui = GetStockFont(DEFAULT_GUI_FONT))
        font = gui->LogFont();
    CFontScope scope(dc, font);
    const COLORREF oldColor = dc->SetTextColor(GetSysColor(m_enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CRect r = m_rect;
    auto sunken = [&](CRect& box) {
        dc->FillSolidRect(box, GetSysColor(COLOR_WINDOW));
        if (m_clientEdge)
            dc->DrawEdge(&box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    };
    switch (m_kind) {
    case PageChildKind::Edit: {
        sunken(r);
        const std::string shown = m_passwordChar ? std::string(m_text.size(), m_passwordChar) : m_text;
        CRect area(r.left + 2, r.top, r.right - 2, r.bottom);
        dc->DrawText(shown, &area, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        break;
    }
    case PageChildKind::TextArea: {
        sunken(r);
        CRect area(r.left + 2, r.top + 1, r.right - 2, r.bottom - 1);
        dc->DrawText(m_text, &area, DT_EDITCONTROL | DT_WORDBREAK | DT_NOPREFIX);
        break;
    }
    case PageChildKind::Button: {
        dc->FillSolidRect(r, GetSysColor(COLOR_BTNFACE));
        CRect edge = r;
        dc->DrawEdge(&edge, EDGE_RAISED, BF_RECT);
        dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
        dc->DrawText(m_text, &r, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        break;
    }
    case PageChildKind::CheckBox:
    case PageChildKind::RadioButton: {
        CRect box(r.left, r.top, r.left + 13, r.top + 13);
        if (m_kind == PageChildKind::CheckBox) {
            dc->FillSolidRect(box, GetSysColor(COLOR_WINDOW));
            dc->DrawEdge(&box, EDGE_SUNKEN, BF_RECT);
            if (m_check) {
                CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
                CPen* old = dc->SelectObject(&pen);
                dc->MoveTo(box.left + 3, box.top + 6);
                dc->LineTo(box.left + 5, box.top + 9);
                dc->LineTo(box.left + 10, box.top + 3);
                dc->SelectObject(old);
            }
        } else {
            CBrush white(GetSysColor(COLOR_WINDOW));
            CPen pen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
            CBrush* oldBrush = dc->SelectObject(&white);
            CPen* oldPen = dc->SelectObject(&pen);
            dc->Ellipse(box);
            if (m_check) {
                CBrush black(RGB(0, 0, 0));
                dc->SelectObject(&black);
                dc->Ellipse(box.left + 4, box.top + 4, box.right - 4, box.bottom - 4);
                dc->SelectObject(&white);
            }
            dc->SelectObject(oldPen);
            dc->SelectObject(oldBrush);
        }
        break;
    }
    case PageChildKind::ComboBox: {
        CRect frame = r;
        sunken(frame);
        CRect edge = r;
        dc->DrawEdge(&edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        const int arrow = std::min(16, edge.Height());
        CRect button(edge.right - arrow, edge.top, edge.right, edge.bottom);
        dc->FillSolidRect(button, GetSysColor(COLOR_BTNFACE));
        CRect buttonEdge = button;
        dc->DrawEdge(&buttonEdge, EDGE_RAISED, BF_RECT);
        const CPoint centre = button.CenterPoint();
        const CPoint triangle[] = {
            {centre.x - 4, centre.y - 2}, {centre.x + 4, centre.y - 2}, {centre.x, centre.y + 2}};
        CBrush black(RGB(0, 0, 0));
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        CBrush* oldBrush = dc->SelectObject(&black);
        CPen* oldPen = dc->SelectObject(&pen);
        dc->Polygon(triangle, 3);
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
        CRect area(edge.left + 2, edge.top, button.left - 1, edge.bottom);
        dc->DrawText(GetItemText(m_curSel), &area, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        break;
    }
    case PageChildKind::ListBox: {
        sunken(r);
        const int lineHeight = std::max(1, dc->GetTextExtent("X").cy);
        int y = r.top;
        for (int i = std::max(0, m_topIndex); i < GetCount() && y < r.bottom; ++i, y += lineHeight) {
            CRect item(r.left, y, r.right, std::min(r.bottom, y + lineHeight));
            if (IsItemSelected(i)) {
                dc->FillSolidRect(item, GetSysColor(COLOR_HIGHLIGHT));
                dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
            } else {
                dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
            }
            CRect text(item.left + 2, item.top, item.right, item.bottom);
            dc->DrawText(m_items[static_cast<size_t>(i)], &text, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        }
        break;
    }
    }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColor);
}

// ---- The host ----

CPageMemoryHost::~CPageMemoryHost()
{
    // Windows still alive belong to controls of documents that outlive this host; they
    // must not call back.
    for (CPageMemoryWindow* window : m_children)
        window->m_host = nullptr;
}

int CPageMemoryHost::GetFreeChildId() const
{
    std::vector<int> used;
    for (const CPageMemoryWindow* window : m_children)
        used.push_back(window->GetDlgCtrlID());
    return FirstFreeChildId(std::move(used), m_links);
}

std::unique_ptr<CPageChildWindow> CPageMemoryHost::CreateChildWindow(PageChildKind kind, DWORD style, const CRect& rect,
                                                                     int id, std::string_view text)
{
    if (m_failCreation)
        return nullptr;
    auto window = std::make_unique<CPageMemoryWindow>(this, kind, style, rect, id, text);
    m_children.push_back(window.get());
    return window;
}

void CPageMemoryHost::CreateLinkWindow(const std::string& target, short linkIndex, CSection* section)
{
    m_links.push_back({target, linkIndex, section, GetFreeChildId()});
}

bool CPageMemoryHost::IsLinkFocused(const CHTMLLink& link) const
{
    return m_focusedLink != 0 && link.index == m_focusedLink;
}

void CPageMemoryHost::ClearLinks()
{
    m_links.clear();
}

void CPageMemoryHost::PaintChildren(CDC* dc) const
{
    for (const CPageMemoryWindow* window : m_children)
        window->Paint(dc);
}

void CPageMemoryHost::Forget(CPageMemoryWindow* window)
{
    m_children.erase(std::remove(m_children.begin(), m_children.end(), window), m_children.end());
    if (m_focusChild == window)
        m_focusChild = nullptr;
    m_scrollRequests.erase(std::remove(m_scrollRequests.begin(), m_scrollRequests.end(), window),
                           m_scrollRequests.end());
}
