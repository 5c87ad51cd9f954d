#include "shell/HistoryWnd.h"

#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "interview/engine/QuestionRecord.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/system/Modal.h"
#include "platform/window/PaintDC.h"
#include "shell/HistoryItem.h"
#include "shell/MainFrame.h"
#include "shell/TaxApp.h"
#include "ui/Messages.h"

#include <algorithm>

namespace {

constexpr char kFormGone[] = "The form selected from the history list no longer exists.\r\n ";
constexpr char kStateGone[] = "You no longer have the state module attached to this return.\r\n ";

bool ContainsNoCase(std::string text, const char* word)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text.find(word) != std::string::npos;
}

// A page entry is listed while its form copy and its module are still there.
bool IsPageListed(const CHistoryItem& item)
{
    const QuestionRecord* record = item.GetRecord();
    if (!record)
        return false;
    const FormLocator& page = record->m_locator;
    CTaxModule* module = theModuleManager.GetModule(page.moduleIndex);
    return module && module->GetName() == item.GetModuleName() && FindFormCopy(page);
}

// Forms Explorer positions and the audit's places are not listed, nor a page whose form
// copy or module has gone.
bool IsListed(const CHistoryItem& item)
{
    const std::string& caption = item.GetCaption();
    if (ContainsNoCase(caption, "FORMS EXPLORER") || ContainsNoCase(caption, kAuditGlue))
        return false;
    return item.GetKind() != CHistoryItem::kQuestion || IsPageListed(item);
}

} // namespace

CHistoryWnd::CHistoryWnd() = default;
CHistoryWnd::~CHistoryWnd() = default;

BOOL CHistoryWnd::Create(const CRect& rect, CWnd* parent, UINT id, DWORD style)
{
    return CWnd::Create(nullptr, "", style, rect, parent, id) ? TRUE : FALSE;
}

int CHistoryWnd::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // The list, its pictures and its font wait for the pane's first showing (Refresh):
    // the pane starts hidden and many sessions never open it. The list is filled from
    // the application's history then, so nothing visited before is missed.
    return m_brush.CreateSolidBrush(kBackColor) ? 0 : -1;
}

bool CHistoryWnd::MakeList()
{
    if (m_list.GetSafeHwnd())
        return true;
    if (!m_formImage.LoadFromResource(kFormImage) || !m_pageImage.LoadFromResource(kPageImage))
        return false;
    m_font.CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                                 LBS_HASSTRINGS | LBS_WANTKEYBOARDINPUT;
    if (!m_list.Create(kListStyle, GetClientRect(), this, kListId))
        return false;
    m_list.SetFont(&m_font);
    return true;
}

CHistoryItem* CHistoryWnd::GetLineItem(int line) const
{
    const int index = HistoryIndexOfLine(line);
    return index >= 0 ? theApp.GetHistoryItem(index) : nullptr;
}

int CHistoryWnd::HistoryIndexOfLine(int line) const
{
    if (line < 0 || line >= m_list.GetCount())
        return -1;
    // The line's entry is looked up, never trusted: the history may have changed since
    // the list was filled.
    const auto data = m_list.GetItemData(line);
    for (int i = 0; i < theApp.GetHistoryCount(); ++i) {
        if (reinterpret_cast<DWORD_PTR>(theApp.GetHistoryItem(i)) == data)
            return i;
    }
    return -1;
}

void CHistoryWnd::GoToLine(int line)
{
    const int index = HistoryIndexOfLine(line);
    if (index < 0)
        return;
    theApp.SetHistoryIndex(index);
    theApp.GetHistoryItem(index)->GoTo(1);
}

void CHistoryWnd::Refresh()
{
    if (!GetSafeHwnd() || !MakeList())
        return;
    m_list.ResetContent();
    const int count = theApp.GetHistoryCount();
    for (int i = 0; i < count; ++i) {
        CHistoryItem* item = theApp.GetHistoryItem(i);
        if (!IsListed(*item))
            continue;
        const int line = m_list.AddString(item->GetCaption());
        m_list.SetItemData(line, reinterpret_cast<DWORD_PTR>(item));
    }
    if (count > 0 && count - 5 >= 0)
        m_list.SetTopIndex(count - 5);
}

void CHistoryWnd::CaptionChanged(const CHistoryItem& item)
{
    if (!m_list.GetSafeHwnd())
        return; // the list is filled when the pane is first shown
    const auto data = reinterpret_cast<DWORD_PTR>(&item);
    for (int line = 0; line < m_list.GetCount(); ++line) {
        if (m_list.GetItemData(line) != data)
            continue;
        // A line's text is given only as it is added: the line is put in again at its
        // place (the list repaints it), keeping the selection and where the list is
        // scrolled to.
        const int selected = m_list.GetCurSel();
        const int top = m_list.GetTopIndex();
        m_list.DeleteString(static_cast<UINT>(line));
        if (IsListed(item)) {
            m_list.InsertString(line, item.GetCaption());
            m_list.SetItemData(line, data);
            if (selected == line)
                m_list.SetCurSel(line);
        }
        m_list.SetTopIndex(top);
        return;
    }
}

void CHistoryWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (m_list.GetSafeHwnd()) {
        m_list.MoveWindow(0, 0, cx, cy);
        m_list.ShowWindow(SW_SHOW);
    }
}

void CHistoryWnd::OnPaint()
{
    // The list covers the window.
    CPaintDC dc(this);
}

bool CHistoryWnd::OnEraseBkgnd(CDC* dc)
{
    dc->FillRect(GetClientRect(), &m_brush);
    return true;
}

CBrush* CHistoryWnd::OnCtlColor(CDC* dc, CWnd*, UINT)
{
    dc->SetBkMode(TRANSPARENT);
    return &m_brush;
}

void CHistoryWnd::OnMeasureItem(int id, MEASUREITEMSTRUCT* mis)
{
    if (static_cast<UINT>(id) != kListId || !m_list.GetSafeHwnd())
        return CWnd::OnMeasureItem(id, mis);
    CClientDC dc(&m_list);
    CFont* old = dc.SelectObject(&m_font);
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    dc.SelectObject(old);
    mis->itemWidth = static_cast<UINT>(m_list.GetClientRect().Width());
    mis->itemHeight = static_cast<UINT>(metrics.tmHeight + metrics.tmExternalLeading);
}

void CHistoryWnd::OnDrawItem(int id, DRAWITEMSTRUCT* dis)
{
    if (static_cast<UINT>(id) != kListId)
        return CWnd::OnDrawItem(id, dis);
    if (static_cast<int>(dis->itemID) < 0 || m_list.GetCount() == 0)
        return;
    DrawLine(dis, (dis->itemState & ODS_SELECTED) ? TRUE : FALSE);
}

void CHistoryWnd::DrawLine(DRAWITEMSTRUCT* dis, BOOL selected)
{
    CDC* target = dis->pDC;
    const CRect& item = dis->rcItem;
    if (!m_memDC.IsValid())
        m_memDC.CreateCompatibleDC(target);
    // The bitmap is made again whenever a line is larger than it (the pane was widened);
    // it is never selected between two lines.
    if (!m_bitmap.IsCreated() || item.Width() + 5 > m_bitmapSize.cx || item.Height() + 5 > m_bitmapSize.cy) {
        const CSize size(std::max<int>(item.Width() + 5, m_bitmapSize.cx),
                         std::max<int>(item.Height() + 5, m_bitmapSize.cy));
        m_bitmap.DeleteObject();
        m_bitmapSize = CSize(0, 0);
        if (!m_bitmap.CreateCompatibleBitmap(target, size.cx, size.cy))
            return;
        m_bitmapSize = size;
    }
    CBitmap* oldBitmap = m_memDC.SelectObject(&m_bitmap);
    const CRect line(0, 0, item.Width(), item.Height());
    if (selected) {
        m_memDC.FillSolidRect(line, GetSysColor(COLOR_HIGHLIGHT));
        m_memDC.SetTextColor(0x02FFFFFF);
    } else {
        m_memDC.FillSolidRect(line, kBackColor);
        m_memDC.SetTextColor(0x02000000);
    }
    CFont* oldFont = m_memDC.SelectObject(&m_font);
    m_memDC.SetBkMode(TRANSPARENT);
    const CHistoryItem* entry = GetLineItem(static_cast<int>(dis->itemID));
    CDIBImage& image = entry && entry->GetKind() == CHistoryItem::kQuestion ? m_pageImage : m_formImage;
    image.DrawTransparent(&m_memDC, 0, 0);
    m_memDC.TextOut(15, 0, m_list.GetText(static_cast<int>(dis->itemID)));
    target->BitBlt(item.left, item.top, item.Width(), item.Height(), &m_memDC, 0, 0, SRCCOPY);
    m_memDC.SelectObject(oldFont);
    m_memDC.SelectObject(oldBitmap);
    // The line with the keyboard's focus shows it (Tab reaches the list).
    if (dis->itemState & ODS_FOCUS)
        target->DrawFocusRect(item);
}

bool CHistoryWnd::CommitUpperPane()
{
    CMainFrame* frame = theApp.GetMainFrame();
    CWnd* pane = frame ? frame->GetUpperPane() : nullptr;
    return pane && pane->SendMessage(UWM_COMMITFIELD) != 0;
}

void CHistoryWnd::OnDblClk()
{
    if (!CommitUpperPane())
        return;
    CHistoryItem* item = GetLineItem(m_list.GetCurSel());
    if (!item)
        return;
    const char* refusal = nullptr;
    switch (item->GetKind()) {
    case CHistoryItem::kForm:
    case CHistoryItem::kRelatedForm:
        if (!theApp.IsHistoryItemUsable(*item))
            refusal = kFormGone;
        break;
    case CHistoryItem::kQuestion: {
        const int index = item->GetRecord() ? item->GetRecord()->m_locator.moduleIndex : 0;
        CTaxModule* module = theModuleManager.GetModule(index);
        if (index >= 2 && !(module && module->IsAttached() && module->GetName() == item->GetModuleName()))
            refusal = kStateGone;
        break;
    }
    default:
        break;
    }
    if (refusal) {
        AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    GoToLine(m_list.GetCurSel());
}

int CHistoryWnd::OnVKeyToItem(UINT key, CListBox* listBox, UINT index)
{
    if (key != VK_RETURN)
        return CWnd::OnVKeyToItem(key, listBox, index);
    if (!CommitUpperPane())
        return -2;
    GoToLine(m_list.GetCurSel());
    return -2;
}

bool CHistoryWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kListId && HIWORD(wParam) == LBN_DBLCLK) {
        OnDblClk();
        return true;
    }
    return CWnd::OnCommand(wParam, lParam);
}
