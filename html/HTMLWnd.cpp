#include "html/HTMLWnd.h"

#include "core/DataFile.h"
#include "core/ModuleManager.h"
#include "html/FormControls.h"
#include "html/HTMLUrlWnd.h"
#include "html/PageFieldEditor.h"
#include "html/PageViewRules.h"
#include "html/PageViewSeams.h"
#include "html/Section.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/system/File.h"
#include "platform/system/Text.h"
#include "platform/window/Cursor.h"
#include "platform/window/PaintDC.h"
#include "ui/DIBButton.h"
#include "ui/HintWnd.h"
#include "ui/Messages.h"

#include <algorithm>
#include <stdexcept>

namespace {
// The windows of a cleared page are deleted when this timer fires, after the message
// that cleared the page is done.
constexpr UINT_PTR kRetireTimer = 1;
constexpr DWORD kPageViewStyle = 0x56330000; // child, visible, clip siblings and children, both bars, group, tab stop
// The hand over links.
constexpr int kLinkCursor = 310;
} // namespace

CHTMLWnd::CHTMLWnd() : m_pModules(&theModuleManager), m_hint(std::make_unique<CHintWnd>())
{
    m_document.SetHost(this);
    m_document.SetShowPictures(true);
    m_document.SetDocumentStyle("Arial", "Courier New", 12, 0, 0, 0xFF0000, 0xFFFFFF);
    m_document.SetControlFont("MS Sans Serif", GetSystemMetrics(SM_CXFULLSCREEN) <= 640 ? 8 : 10, 0);
    SetLinkColor(kLinkBlue);
    m_context = MakePagePreprocessor(*this);
    AddCopyHolder(this);
}

CHTMLWnd::~CHTMLWnd()
{
    RemoveCopyHolder(this);
    ClearPage();
    m_strArchivePath.clear();
    m_strHelpSetTitle.clear();
    m_linkWindows.clear();
    m_retired.clear();
}

BOOL CHTMLWnd::Create(const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, "", kPageViewStyle, rect, parent, id);
}

CPageViewOwner* CHTMLWnd::Owner() const
{
    return dynamic_cast<CPageViewOwner*>(GetParent());
}

// ---- Creation and destruction ----

int CHTMLWnd::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    SCROLLINFO empty;
    empty.fMask = SIF_ALL;
    SetScrollInfo(SB_VERT, empty, false);
    SetScrollInfo(SB_HORZ, empty, false);
    CWnd* parent = GetParent();
    if (!m_hint->Create(CRect(), parent, static_cast<UINT>(-1)))
        return -1;
    CPageViewOwner* owner = Owner();
    m_bInInterview = owner && owner->IsInterviewView();
    if (m_bInInterview && GetDetailsButtonHooks().create) {
        m_detailsButton = GetDetailsButtonHooks().create(parent, kDetailsButtonId);
        if (!m_detailsButton || !m_detailsButton->GetSafeHwnd())
            return -1;
        m_detailsButton->ShowWindow(SW_HIDE);
    }
    return 0;
}

void CHTMLWnd::OnDestroy()
{
    CWnd::OnDestroy();
    ClearPage();
    if (m_hint->GetSafeHwnd())
        m_hint->Detach();
}

void CHTMLWnd::PostNcDestroy()
{
    if (m_bAutoDelete)
        delete this;
}

void CHTMLWnd::RetireWindow(std::unique_ptr<CWnd> wnd)
{
    if (!wnd)
        return;
    if (wnd->GetSafeHwnd())
        wnd->DestroyWindow();
    m_retired.push_back(std::move(wnd));
    if (GetSafeHwnd())
        SetTimer(kRetireTimer, 0);
}

void CHTMLWnd::FreeRetired()
{
    std::vector<std::unique_ptr<CWnd>> going;
    going.swap(m_retired);
}

void CHTMLWnd::OnTimer(UINT_PTR id)
{
    if (id != kRetireTimer) {
        CWnd::OnTimer(id);
        return;
    }
    KillTimer(kRetireTimer);
    FreeRetired();
}

// ---- Pages ----

void CHTMLWnd::ClearPage()
{
    // What an earlier clear retired is no longer on any stack.
    FreeRetired();
    m_document.Reset();
    m_anchors.clear();
    m_context->Reset();
    m_nContentHeight = 0;
    SetFocusChild(nullptr);
    m_pPressedLink = nullptr;
    m_pendingEdit = nullptr;
    m_strTitle.clear();
    ClearLinks();
    for (auto& link : m_linkWindows)
        RetireWindow(std::move(link));
    m_linkWindows.clear();
    if (GetSafeHwnd()) {
        SCROLLINFO empty;
        empty.fMask = SIF_ALL;
        SetScrollInfo(SB_VERT, empty, true);
        SetScrollInfo(SB_HORZ, empty, true);
    }
}

void CHTMLWnd::OnCopyGoing(CFormCopy* copy)
{
    if (!copy)
        return;
    const auto& controls = m_document.FormControls();
    if (std::any_of(controls.begin(), controls.end(), [copy](CFormControl* c) { return c->Holds(copy); })) {
        ClearPage();
        if (GetSafeHwnd())
            Invalidate();
    }
    if (CFormField* focus = m_document.GetFocusField(); focus && focus->GetCopy() == copy)
        m_document.SetFocusField(nullptr);
    if (m_document.GetFormCopy() == copy) {
        m_document.SetFormContext(nullptr, nullptr, nullptr);
        // What the page shows is read again from no copy: it is prepared again.
        m_context->Prime(m_pModules, nullptr, nullptr);
    }
}

BOOL CHTMLWnd::LoadPage(const std::function<std::string()>& obtain, const std::function<void(std::string&)>& post)
{
    ClearPage();
    m_strArchivePath.clear();
    m_strHelpSetTitle.clear();
    BOOL result = TRUE;
    try {
        const std::string text = obtain();
        m_context->Prime(m_pModules, m_document.GetFormManager(), m_document.GetFormCopy());
        std::string output = m_context->Preprocess(text);
        if (post)
            post(output);
        if (!m_document.GetControlBinder())
            m_document.SetControlBinder(GetDefaultControlBinder());
        CHTMLParser parser;
        parser.ParseBuffer(&m_document, &m_anchors, output.data(), static_cast<int>(output.size()));
    } catch (const std::exception&) {
        ClearPage();
        result = FALSE;
    }
    m_strTitle = m_document.Title();
    m_document.Title().clear();
    Relayout();
    return result;
}

BOOL CHTMLWnd::LoadHTML(std::string_view text, BOOL unlinkGlossary)
{
    return LoadPage([&] { return WrapPageText(text); },
                    [&](std::string& output) {
                        if (unlinkGlossary)
                            m_context->UnlinkRepeatedGlossaryTerms(output);
                    });
}

BOOL CHTMLWnd::LoadFile(const std::string& path)
{
    return LoadPage(
        [&] {
            std::string bytes;
            if (!ReadWholeFile(path, bytes))
                throw std::runtime_error("The page file could not be read.");
            return bytes;
        },
        nullptr);
}

BOOL CHTMLWnd::LoadHelpPage(const std::string& archivePath, const std::string& pageLink, const char* searchPhrase)
{
    const HelpPageLink link = ParseHelpPageLink(pageLink);
    const BOOL result = LoadPage(
        [&] {
            CDataFile archive;
            if (archive.Open(archivePath) != 1) {
                archive.Close();
                throw std::runtime_error("The help archive could not be opened.");
            }
            m_strArchivePath = archivePath;
            std::string title;
            if (archive.GetEntrySize("TITLE") > 0 && archive.ReadEntry("TITLE", title))
                m_strHelpSetTitle = title.substr(0, title.find('\0'));
            std::string page;
            const bool found = archive.ReadEntry(link.entry, page) && !page.empty();
            archive.Close();
            if (!found)
                throw std::runtime_error("The help page is not in its archive.");
            return page;
        },
        [&](std::string& output) {
            if (searchPhrase && *searchPhrase)
                m_context->HighlightSearchHits(output, searchPhrase);
        });
    if (!link.anchor.empty())
        GoToAnchor(link.anchor);
    SetBackgroundColor(kLightBlue);
    return result;
}

void CHTMLWnd::Relayout()
{
    m_nContentHeight = 0;
    if (!GetSafeHwnd())
        return;
    const CRect client = GetClientRect();
    int contentWidth = 0;
    if (!client.IsRectEmpty()) {
        CClientDC dc(this);
        int maxRight = 0;
        int charIndex = 0;
        const int height = m_document.Layout(&dc, 4, client.Width() - 16, &maxRight, &charIndex);
        if (height != 0) {
            contentWidth = maxRight + 16;
            m_nContentHeight = height + 8;
        }
        // A paint that draws nothing (a context outside painting) moves the controls of
        // the page to their places and shows them. A page with controls laid out while
        // its window's parents are still hidden (the first page, before the main window
        // is first shown) has them in place for the window's first paint, which draws
        // them with the page: shown by the paint itself, each would be painted again,
        // and the page under it.
        if (IsWindowVisible() || ((GetStyle() & WS_VISIBLE) && !m_document.FormControls().empty())) {
            m_document.SetScrollTop(0);
            CRect band = client;
            band.bottom = m_nContentHeight;
            m_document.Paint(&dc, band, client.Width(), 8, 4);
        }
    }
    if (m_nContentHeight != 0) {
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        const bool tall = m_nContentHeight > client.Height();
        info.nMax = tall ? m_nContentHeight - 1 : 0;
        info.nPage = tall ? client.Height() : 0;
        SetScrollInfo(SB_VERT, info, true);
        const bool wide = contentWidth > client.Width();
        info.nMax = wide ? contentWidth - 1 : 0;
        info.nPage = wide ? client.Width() : 0;
        SetScrollInfo(SB_HORZ, info, true);
    }
    Invalidate(true);
}

void CHTMLWnd::GoToAnchor(const std::string& name)
{
    const auto found = m_anchors.find(MakeUpper(name));
    if (found == m_anchors.end() || !found->second || !GetSafeHwnd())
        return;
    const CRect client = GetClientRect();
    if (m_nContentHeight <= client.Height())
        return;
    SetScrollPos(SB_VERT, AnchorScrollTarget(found->second->GetTop(), m_nContentHeight, client.Height()), true);
    Invalidate(true);
}

// ---- Look ----

void CHTMLWnd::SetBackgroundBitmap(const std::string& bitmapName)
{
    m_document.SetBackgroundBitmapName(bitmapName);
}

void CHTMLWnd::SetBackgroundColor(COLORREF color)
{
    m_document.SetBackgroundColor(color);
}

void CHTMLWnd::SetBaseFontSize(int points)
{
    m_document.baseSize = points;
}

void CHTMLWnd::SetLinkColor(COLORREF color)
{
    m_document.SetLinkColor(color | kPaletteFlag);
}

void CHTMLWnd::SetFormContext(const FormLocator& locator)
{
    if (locator.formId == 0) {
        m_document.SetFormContext(nullptr, nullptr, nullptr);
        return;
    }
    // A locator kept from before a state module was removed names no module: no context.
    CTaxModule* module = m_pModules->GetModule(locator.moduleIndex);
    CFormManager* forms = module ? module->GetFormManager() : nullptr;
    CFormCopy* copy = forms ? forms->GetCopy(locator.formId, locator.copyNumber) : nullptr;
    if (!copy) {
        m_document.SetFormContext(nullptr, nullptr, nullptr);
        return;
    }
    m_document.SetFormContext(module, forms, copy);
    m_document.SetFocusField(nullptr);
}

// ---- Painting ----

bool CHTMLWnd::OnEraseBkgnd(CDC* dc)
{
    const CRect client = GetClientRect();
    if (const CBitmap* tile = m_document.GetBackgroundBitmap(); tile && tile->Width() > 0 && tile->Height() > 0) {
        const int h = GetScrollPos(SB_HORZ);
        const int v = GetScrollPos(SB_VERT);
        dc->TileBitmap(*tile, client, CPoint(-(h % tile->Width()), -(v % tile->Height())));
    } else {
        dc->FillSolidRect(client, m_document.GetBackgroundColor() | kPaletteFlag);
    }
    if (m_bInInterview) {
        if (CPageViewOwner* owner = Owner())
            owner->PaintBackgroundFor(dc, this);
    }
    return true;
}

void CHTMLWnd::OnPaint()
{
    CPaintDC dc(this);
    m_document.SetScrollTop(GetScrollPos(SB_VERT));
    const CRect client = GetClientRect();
    m_document.Paint(&dc, client, client.Width(), 8 - GetScrollPos(SB_HORZ), 4);
    // A page that holds the focus itself (for its scrolling keys) shows it with a
    // dotted frame inside its edge.
    m_focusFramed = GetFocus() == this;
    if (m_focusFramed) {
        CRect frame = client;
        frame.DeflateRect(1, 1);
        dc.DrawFocusRect(frame);
    }
}

void CHTMLWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    Relayout();
    if (m_detailsButton)
        PlaceDetailsButton(GetFocus());
}

// ---- Scrolling ----

void CHTMLWnd::Scroll(int bar, UINT code)
{
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(bar, &info) || info.nMax == 0)
        return;
    const CRect client = GetClientRect();
    const int target = ScrollCodeTarget(code, info, bar == SB_VERT ? client.Height() : client.Width());
    if (target == info.nPos)
        return;
    if (m_bInInterview) {
        if (CPageViewOwner* owner = Owner())
            owner->InvalidateDecorations();
    }
    if (bar == SB_VERT)
        ScrollWindow(0, info.nPos - target);
    else
        ScrollWindow(info.nPos - target, 0);
    SetScrollPos(bar, target, true);
    if (m_focusFramed)
        Invalidate(false); // the frame stays at the edge, not with the page
    if (m_detailsButton)
        PlaceDetailsButton(GetFocus());
}

void CHTMLWnd::ScrollVerticallyTo(int position)
{
    const int current = GetScrollPos(SB_VERT);
    if (position == current)
        return;
    ScrollWindow(0, current - position);
    SetScrollPos(SB_VERT, position, true);
}

void CHTMLWnd::OnHScroll(UINT code, UINT /*pos*/, CScrollBar* /*bar*/)
{
    Scroll(SB_HORZ, code);
}

void CHTMLWnd::OnVScroll(UINT code, UINT /*pos*/, CScrollBar* /*bar*/)
{
    Scroll(SB_VERT, code);
}

bool CHTMLWnd::OnMouseWheel(UINT /*flags*/, short zDelta, CPoint /*pt*/)
{
    // One line a message, whatever the size of the turn.
    Scroll(SB_VERT, zDelta > 0 ? SB_LINEUP : SB_LINEDOWN);
    return false;
}

void CHTMLWnd::OnKeyDown(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/)
{
    switch (nChar) {
    case VK_UP:
        Scroll(SB_VERT, SB_LINEUP);
        break;
    case VK_DOWN:
        Scroll(SB_VERT, SB_LINEDOWN);
        break;
    case VK_PRIOR:
        Scroll(SB_VERT, SB_PAGEUP);
        break;
    case VK_NEXT:
        Scroll(SB_VERT, SB_PAGEDOWN);
        break;
    case VK_ESCAPE:
        if (GetDlgCtrlID() == static_cast<int>(kPopupPageId)) {
            if (CWnd* parent = GetParent())
                parent->SendMessage(WM_COMMAND, ID_POPUP_CLOSE, 0);
        }
        break;
    default:
        break;
    }
}

UINT CHTMLWnd::OnGetDlgCode()
{
    UINT code = CWnd::OnGetDlgCode();
    for (int key : {VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT}) {
        if (GetKeyState(key) < 0)
            code |= DLGC_WANTALLKEYS;
    }
    return code;
}

void CHTMLWnd::ScrollIntoView(CWnd* child)
{
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    if (!child || !GetScrollInfo(SB_VERT, &info) || info.nMax <= 0)
        return;
    CRect rect = child->GetWindowRect();
    ScreenToClient(&rect);
    const CRect client = GetClientRect();
    const int target = ScrollIntoViewTarget(info, rect.top, rect.bottom, client.top, client.bottom);
    if (target != info.nPos) {
        ScrollVerticallyTo(target);
        UpdateWindow();
    }
}

void CHTMLWnd::ScrollIntoView(CPageChildWindow& window)
{
    ScrollIntoView(WindowOf(&window));
}

// ---- Links ----

void CHTMLWnd::CreateLinkWindow(const std::string& target, short linkIndex, CSection* section)
{
    if (!GetSafeHwnd())
        return;
    auto link = std::make_unique<CHTMLUrlWnd>(target, linkIndex, section);
    if (link->Create(this, static_cast<UINT>(GetFreeChildId())))
        m_linkWindows.push_back(std::move(link));
}

bool CHTMLWnd::IsLinkFocused(const CHTMLLink& link) const
{
    auto* focus = dynamic_cast<CHTMLUrlWnd*>(GetFocus());
    return focus && focus->GetParent() == this && focus->m_nLinkIndex == link.index;
}

void CHTMLWnd::SetFocusRect(const CRect& rect)
{
    CPageWindowHost::SetFocusRect(rect);
    m_rcFocus = rect;
}

bool CHTMLWnd::HitTest(CPoint client, CHTMLLink& link)
{
    CClientDC dc(this);
    CFormControl* image = nullptr;
    return m_document.HitTestLink(&dc, client.x, client.y + GetScrollPos(SB_VERT) - 4, link, &image);
}

void CHTMLWnd::OnLButtonDown(UINT flags, CPoint point)
{
    CHTMLLink link;
    if (HitTest(point, link)) {
        for (auto& window : m_linkWindows) {
            if (window->m_nLinkIndex == link.index) {
                m_pPressedLink = window.get();
                window->SetFocus();
                break;
            }
        }
    }
    CWnd::OnLButtonDown(flags, point);
}

void CHTMLWnd::OnLButtonUp(UINT flags, CPoint point)
{
    CHTMLLink link;
    if (HitTest(point, link) && m_pPressedLink && m_pPressedLink->m_nLinkIndex == link.index) {
        m_pPressedLink = nullptr;
        if (CWnd* parent = GetParent())
            parent->SendMessage(UWM_LINKCLICKED, reinterpret_cast<WPARAM>(link.target.c_str()), 0);
        return;
    }
    m_pPressedLink = nullptr;
    CWnd::OnLButtonUp(flags, point);
}

bool CHTMLWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (wnd == this && hitTest == HTCLIENT) {
        CPoint point;
        GetCursorPos(&point);
        ScreenToClient(&point);
        CHTMLLink link;
        if (HitTest(point, link)) {
            ::SetCursor(LoadCursor(kLinkCursor));
            return true;
        }
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

// ---- Focus ----

void CHTMLWnd::OnSetFocus(CWnd* oldWnd)
{
    CWnd::OnSetFocus(oldWnd);
    CWnd* parent = GetParent();
    CWnd* focused = nullptr;
    if (CWnd* first = WindowOf(GetFocusChild()); first && first->GetSafeHwnd()) {
        SetFocusChild(nullptr);
        first->SetFocus();
    } else if (CWnd* child = GetWindow(GW_CHILD)) {
        for (; child; child = child->GetWindow(GW_HWNDNEXT)) {
            if (!dynamic_cast<CHTMLUrlWnd*>(child) && child != m_detailsButton.get())
                break;
        }
        if (child) {
            if (!dynamic_cast<CPageFieldEditor*>(child) && IsPageCalendarOpen())
                ClosePageCalendar();
            child->SetFocus();
            focused = child;
        } else if (CHTMLUrlWnd* link = EdgeLink(CameBackwards(oldWnd))) {
            // A page of links only (the Help Center's contents): its first link takes the
            // focus, its last when the focus came backwards, so that Tab reaches them;
            // the page scrolls to it.
            link->SetFocus();
            link->ScrollIntoPage();
        } else if (parent) {
            parent->SendMessage(WM_NEXTDLGCTL, 0, 0);
        }
    } else if (parent) {
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        GetScrollInfo(SB_VERT, &info);
        // A page that scrolls keeps the focus for the scrolling keys.
        if (info.nMax == 0) {
            parent->SendMessage(WM_NEXTDLGCTL, CameBackwards(oldWnd) ? 1 : 0, 0);
        } else {
            Invalidate(false);
        }
    }
    if (m_detailsButton)
        PlaceDetailsButton(focused);
}

void CHTMLWnd::OnKillFocus(CWnd* newWnd)
{
    CWnd::OnKillFocus(newWnd);
    if (m_focusFramed)
        Invalidate(false);
}

bool CHTMLWnd::CameBackwards(CWnd* oldWnd)
{
    // Backwards is Shift+Tab (or Shift+F6): a click on the next control, or a program's
    // SetFocus while that control has the focus, goes forwards.
    if (GetKeyState(VK_SHIFT) >= 0)
        return false;
    CWnd* parent = GetParent();
    // The focus may come from inside the next control (a link of the pane after this
    // one): that control, the parent's own child, is what the tab order names.
    CWnd* from = oldWnd;
    while (from && parent && from->GetParent() != parent)
        from = from->GetParent();
    return from && parent->GetNextDlgTabItem(this) == from;
}

CHTMLUrlWnd* CHTMLWnd::EdgeLink(bool last) const
{
    CHTMLUrlWnd* found = nullptr;
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        auto* link = dynamic_cast<CHTMLUrlWnd*>(child);
        if (link && link->IsWindowEnabled() && (link->GetStyle() & WS_VISIBLE)) {
            found = link;
            if (!last)
                break;
        }
    }
    return found;
}

LRESULT CHTMLWnd::OnNextField(WPARAM direction, CWnd* from)
{
    if (!GetSafeHwnd())
        return 0;
    if (auto* editor = dynamic_cast<CPageFieldEditor*>(from);
        editor && editor->GetField() && editor->GetField()->GetType() == FIELD_DATE && IsPageCalendarOpen())
        ClosePageCalendar();
    if (direction > 1)
        return 0;
    const bool previous = direction == 1;
    // Windows that are shown and enabled take the focus; a control not placed yet (its
    // page is not shown) cannot.
    auto takes = [](CWnd* w) { return w->IsWindowEnabled() && (w->GetStyle() & WS_VISIBLE); };
    if (from && from->GetParent() == this) {
        for (CWnd* w = from->GetWindow(previous ? GW_HWNDPREV : GW_HWNDNEXT); w;
             w = w->GetWindow(previous ? GW_HWNDPREV : GW_HWNDNEXT)) {
            if (takes(w)) {
                w->SetFocus();
                return 0;
            }
        }
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_NEXTDLGCTL, previous ? 1 : 0, 0);
        return 0;
    }
    CWnd* w = GetWindow(GW_CHILD);
    if (w && previous)
        w = w->GetWindow(GW_HWNDLAST);
    for (; w; w = w->GetWindow(previous ? GW_HWNDPREV : GW_HWNDNEXT)) {
        if (takes(w)) {
            w->SetFocus();
            break;
        }
    }
    return 0;
}

// ---- Details button and answer buttons ----

void CHTMLWnd::PlaceDetailsButton(CWnd* focusWindow)
{
    if (!m_bInInterview || !m_detailsButton || !m_detailsButton->GetSafeHwnd())
        return;
    CWnd* parent = GetParent();
    auto* editor = dynamic_cast<CPageFieldEditor*>(focusWindow);
    const auto* locator = reinterpret_cast<const FormLocator*>(SendMessage(UWM_GETFOCUSFIELD));
    CWnd& button = *m_detailsButton;
    if (editor && parent && locator && locator->fieldId > 0) {
        if (GetDetailsButtonHooks().updateForField)
            GetDetailsButtonHooks().updateForField(&button, *locator, focusWindow);
        CRect page = GetWindowRect();
        parent->ScreenToClient(&page);
        CRect field = focusWindow->GetWindowRect();
        parent->ScreenToClient(&field);
        CRect before = button.GetWindowRect();
        parent->ScreenToClient(&before);
        const int width = before.Width();
        // Only a button that was on the screen leaves an area to repaint: a hidden one
        // (at a page's first field, or at the next field after the last one took it
        // away) was painted over when it went.
        const bool wasShown = (button.GetStyle() & WS_VISIBLE) != 0;
        SCROLLINFO v;
        v.fMask = SIF_ALL;
        GetScrollInfo(SB_VERT, &v);
        SCROLLINFO h;
        h.fMask = SIF_ALL;
        GetScrollInfo(SB_HORZ, &h);
        const int vb = v.nMax > 0 ? 15 : 0;
        const int hb = h.nMax > 0 ? 15 : 0;
        const int x = field.right + width < page.right - vb ? field.right : field.left - width;
        button.SetWindowPos(nullptr, x, field.top + 1, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
        if (wasShown)
            parent->RedrawWindow(&before, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        const bool inside = field.top > page.top && field.bottom < page.bottom - hb && field.right > page.left &&
                            field.left < page.right;
        button.ShowWindow(inside ? SW_SHOW : SW_HIDE);
        if (inside) {
            // Over the page view, which was made before it and covers the same place:
            // sibling windows are stacked, and one below another is not seen.
            button.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            button.Invalidate(true);
        }
        return;
    }
    if (button.GetStyle() & WS_VISIBLE) {
        CRect area = button.GetWindowRect();
        button.ShowWindow(SW_HIDE);
        if (parent) {
            parent->ScreenToClient(&area);
            parent->RedrawWindow(&area, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
    }
}

void CHTMLWnd::PressAnswerButton(char key)
{
    const char* caption = key == 'y' ? "&YES" : key == 'n' ? "&NO" : key == 'c' ? "&CONTINUE" : nullptr;
    if (!caption)
        return;
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        auto* button = dynamic_cast<CDIBButton*>(child);
        if (!button || button->IsRadio() || button->IsCheckBox())
            continue;
        if (MakeUpper(button->GetText()) == caption) {
            child->SetFocus();
            SendMessage(WM_COMMAND, MAKEWPARAM(child->GetDlgCtrlID(), 0),
                        reinterpret_cast<LPARAM>(child->GetSafeHwnd()));
            return;
        }
    }
}

// ---- Messages ----

bool CHTMLWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == ID_EDIT_ADDDETAILS && lParam == 0) {
        // Only while the button stands beside a field: the parent opens its details.
        if (m_detailsButton && (m_detailsButton->GetStyle() & WS_VISIBLE)) {
            if (CWnd* parent = GetParent())
                parent->SendMessage(WM_COMMAND, wParam, lParam);
        }
        return true;
    }
    return CPageWindowHost::OnCommand(wParam, lParam);
}

LRESULT CHTMLWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UWM_NEXTFIELD:
        return OnNextField(wParam, CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
    case UWM_INVALIDENTRY:
        return OnInvalidEntry(wParam, lParam);
    case UWM_COMMITFIELD:
        return OnCommitField(wParam);
    case UWM_GETFOCUSFIELD:
        return OnGetFocusField();
    case UWM_PAINTCHILDBKGND:
        if (CDC* dc = reinterpret_cast<CDC*>(wParam))
            OnEraseBkgnd(dc);
        return 0;
    case UWM_SETFIELDTEXT:
        return OnSetFieldText(reinterpret_cast<const char*>(wParam));
    default:
        return CPageWindowHost::WindowProc(message, wParam, lParam);
    }
}
