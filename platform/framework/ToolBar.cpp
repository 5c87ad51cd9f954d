/*
 * Keeps the buttons in one vector and derives the strip's geometry from it: GetItemRect walks the
 * items from the left, and layout, painting and hit testing use the rectangles it yields. Style
 * bits hold each button's state; the command update pass rewrites them through a small CCmdUI
 * adapter, and a changed style repaints the bar. A click is a press that takes the capture and a
 * release over the same button, and ends as a WM_COMMAND to the owner. New buttons or sizes ask
 * the docking frame, if there is one, for a later layout.
 */
#include "platform/framework/ToolBar.h"

#include "platform/draw/SystemMetrics.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/Resources.h"
#include "platform/window/PaintDC.h"

namespace {

constexpr int kSeparatorWidth = 8;

// Command UI of a toolbar button: enabling and checking change its style.
class CToolCmdUI : public CCmdUI
{
public:
    // Holds only a reference, so it must not outlive the bar. OnUpdateCmdUI makes one per pass and
    // sets m_nIndex before each DoUpdate; the overrides below find their button by that index.
    explicit CToolCmdUI(CToolBar& bar) : m_bar(bar) {}
    void Enable(bool on = true) override
    {
        m_enabled = on;
        m_bEnableChanged = true;
        UINT style = m_bar.GetButtonStyle(static_cast<int>(m_nIndex));
        // Only the disabled bit changes, so a check mark survives. SetButtonStyle drops an
        // unchanged style, which keeps repeated update passes from repainting.
        style = on ? (style & ~TBBS_DISABLED) : (style | TBBS_DISABLED);
        m_bar.SetButtonStyle(static_cast<int>(m_nIndex), style);
    }
    void SetCheck(int check = 1) override
    {
        m_checked = check;
        // Both check bits go first so that they exclude each other: a button at 2 that is set to 1
        // loses TBBS_INDETERMINATE. A value other than 1 or 2 leaves it unchecked.
        UINT style = m_bar.GetButtonStyle(static_cast<int>(m_nIndex)) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (check == 1)
            style |= TBBS_CHECKED;
        else if (check == 2)
            style |= TBBS_INDETERMINATE;
        // The checkbox bit is added even for 0, so a button stays a checkbox once a handler has
        // set its check state.
        m_bar.SetButtonStyle(static_cast<int>(m_nIndex), style | TBBS_CHECKBOX);
    }
    void SetText(const std::string& text) override
    {
        m_text = text;
        m_textChanged = true;
        m_bar.SetButtonText(static_cast<int>(m_nIndex), text);
    }

private:
    CToolBar& m_bar;
};

} // namespace

CToolBar::CToolBar()
{
    m_cxLeftBorder = 4;
    m_cyTopBorder = 2;
    m_cyBottomBorder = 2;
}

CToolBar::~CToolBar() = default;

bool CToolBar::Create(CWnd* parent, DWORD style, UINT id)
{
    return CreateEx(parent, 0, style, CRect(), id);
}

bool CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, const CRect& borders, UINT id)
{
    // A null rectangle, the default, keeps the constructor's borders.
    if (!borders.IsRectNull())
        SetBorders(borders.left, borders.top, borders.right, borders.bottom);
    if (!CreateBar(style, parent, id))
        return false;
    // Only the low 16 bits are applied, where a control's own styles lie; the high word holds the
    // general window styles, which came in through style.
    if (ctrlStyle)
        ModifyStyle(0, ctrlStyle & 0xFFFF);
    return true;
}

bool CToolBar::LoadToolBar(UINT id)
{
    const ToolBarTemplate* t = FindToolBarTemplate(static_cast<int>(id));
    if (!t)
        return false;
    // A 16 by 15 image gives a 23 by 22 button, the same as the bar's default sizes.
    SetSizes(CSize(t->imageSize.cx + 7, t->imageSize.cy + 7), t->imageSize);
    // A bitmap that fails to load does not stop the buttons from being set; the result is that of
    // SetButtons alone.
    if (!t->bitmap.empty())
        LoadBitmap(ResourceId(t->bitmap));
    return SetButtons(t->buttons.data(), static_cast<int>(t->buttons.size()));
}

bool CToolBar::LoadBitmap(const ResourceId& id)
{
    // Loaded into a local first, so a failure leaves the present images in place.
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(id))
        return false;
    m_images = std::move(bitmap);
    Invalidate();
    return true;
}

bool CToolBar::SetButtons(const UINT* ids, int count)
{
    m_buttons.clear();
    // Images are numbered over the buttons only, because the bitmap has no cell for a gap: button,
    // separator, button get images 0, -1 and 1.
    int image = 0;
    for (int i = 0; i < count; ++i) {
        Button b;
        b.id = ids ? ids[i] : 0;
        if (ids && b.id == ID_SEPARATOR) {
            b.style = TBBS_SEPARATOR;
        } else {
            b.image = image++;
        }
        m_buttons.push_back(b);
    }
    if (CFrameWnd* frame = GetDockingFrame())
        frame->DelayRecalcLayout();
    Invalidate();
    return true;
}

void CToolBar::SetSizes(CSize button, CSize image)
{
    m_sizeImage = image;
    // Enforces the minimum around the image: with a 16 by 15 image, a request for 20 by 20 becomes
    // 23 by 21.
    m_sizeButton = CSize(std::max(button.cx, image.cx + 7), std::max(button.cy, image.cy + 6));
    if (CFrameWnd* frame = GetDockingFrame())
        frame->DelayRecalcLayout();
    Invalidate();
}

UINT CToolBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].id : 0;
}

int CToolBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < GetCount(); ++i) {
        // Separators are passed over, so the id of a gap does not match one. With duplicate ids
        // the first button wins.
        if (m_buttons[static_cast<size_t>(i)].id == id && !(m_buttons[static_cast<size_t>(i)].style & TBBS_SEPARATOR))
            return i;
    }
    return -1;
}

// Adds up the widths of the shown items before index. With the default sizes, button, separator,
// button span 4 to 27, 27 to 35 and 35 to 58. A hidden item or an index out of range yields an
// empty rectangle.
void CToolBar::GetItemRect(int index, CRect* rect) const
{
    *rect = CRect();
    int x = m_cxLeftBorder;
    const int y = m_cyTopBorder + ((m_dwStyle & CBRS_BORDER_TOP) ? 2 : 0);
    for (int i = 0; i < GetCount(); ++i) {
        const Button& b = m_buttons[static_cast<size_t>(i)];
        // A hidden item takes no room, so the later ones close up.
        if (b.style & TBBS_HIDDEN)
            continue;
        const int w = (b.style & TBBS_SEPARATOR) ? kSeparatorWidth : m_sizeButton.cx;
        if (i == index) {
            *rect = CRect(x, y, x + w, y + m_sizeButton.cy);
            return;
        }
        x += w;
    }
}

UINT CToolBar::GetButtonStyle(int index) const
{
    return index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].style : 0;
}

void CToolBar::SetButtonStyle(int index, UINT style)
{
    // The test for an equal style matters: the update pass sets styles again and again, and each
    // pass would otherwise repaint the bar.
    if (index < 0 || index >= GetCount() || m_buttons[static_cast<size_t>(index)].style == style)
        return;
    m_buttons[static_cast<size_t>(index)].style = style;
    Invalidate();
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const
{
    if (index < 0 || index >= GetCount()) {
        id = style = 0;
        image = -1;
        return;
    }
    const Button& b = m_buttons[static_cast<size_t>(index)];
    id = b.id;
    style = b.style;
    // For a separator the image parameter carries its width instead of an image index.
    image = b.style & TBBS_SEPARATOR ? kSeparatorWidth : b.image;
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image)
{
    if (index < 0 || index >= GetCount())
        return;
    Button& b = m_buttons[static_cast<size_t>(index)];
    b.id = id;
    b.style = style;
    b.image = style & TBBS_SEPARATOR ? -1 : image;
    if (CFrameWnd* frame = GetDockingFrame())
        frame->DelayRecalcLayout();
    Invalidate();
}

bool CToolBar::SetButtonText(int index, const std::string& text)
{
    if (index < 0 || index >= GetCount())
        return false;
    m_buttons[static_cast<size_t>(index)].text = text;
    // No layout is asked for, since a button's width does not depend on its text.
    Invalidate();
    return true;
}

CSize CToolBar::CalcFixedLayout(bool stretch, bool horizontal)
{
    // The button height is added to the base's size. Unless the bar stretches, its width runs to
    // the last item's right edge plus the right border. A vertical bar keeps the base's size.
    CSize size = CControlBar::CalcFixedLayout(stretch, horizontal);
    if (horizontal) {
        size.cy += m_sizeButton.cy;
        if (!stretch) {
            CRect last;
            GetItemRect(GetCount() - 1, &last);
            size.cx = last.right + m_cxRightBorder;
        }
    }
    return size;
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler)
{
    CToolCmdUI state(*this);
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        const Button& b = m_buttons[static_cast<size_t>(i)];
        if (b.style & TBBS_SEPARATOR)
            continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = b.id;
        state.DoUpdate(target, disableIfNoHandler);
    }
}

// Disabled buttons are found too, so callers that act on a click must test TBBS_DISABLED
// themselves. Gaps and hidden buttons give -1.
int CToolBar::HitTest(CPoint point) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_buttons[static_cast<size_t>(i)].style & (TBBS_SEPARATOR | TBBS_HIDDEN))
            continue;
        CRect r;
        GetItemRect(i, &r);
        if (r.PtInRect(point))
            return i;
    }
    return -1;
}

INT_PTR CToolBar::OnToolHitTest(CPoint point, TOOLINFO* ti) const
{
    // Windows on the bar (the program's own buttons) first; then the strip's buttons.
    CWnd* child = ChildWindowFromPoint(point, CWP_SKIPINVISIBLE);
    if (child && child != this)
        return CControlBar::OnToolHitTest(point, ti);
    const int index = HitTest(point);
    if (index < 0)
        return -1;
    const UINT id = m_buttons[static_cast<size_t>(index)].id;
    // A caller that only wants the id may pass null.
    if (ti) {
        ti->hwnd = GetSafeHwnd();
        ti->uId = id;
        ti->uFlags = 0;
        GetItemRect(index, &ti->rect);
        ti->textCallback = true;
    }
    return static_cast<INT_PTR>(id);
}

void CToolBar::OnPaint()
{
    CPaintDC dc(this);
    const bool flat = (GetStyle() & TBSTYLE_FLAT) != 0;
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    for (int i = 0; i < GetCount(); ++i) {
        const Button& b = m_buttons[static_cast<size_t>(i)];
        if (b.style & TBBS_HIDDEN)
            continue;
        CRect r;
        GetItemRect(i, &r);
        if (b.style & TBBS_SEPARATOR) {
            if (flat) {
                // Two one-pixel columns make an etched line: in a separator from 27 to 35 the
                // shadow falls on 30 and the light on 31.
                const int x = r.left + r.Width() / 2 - 1;
                dc.FillSolidRect(x, r.top + 2, 1, r.Height() - 4, shadow);
                dc.FillSolidRect(x + 1, r.top + 2, 1, r.Height() - 4, light);
            }
            continue;
        }
        const bool disabled = (b.style & TBBS_DISABLED) != 0;
        // The held button looks sunken only while the mouse is over it, so dragging off raises it
        // and shows that a release there does nothing.
        const bool down = !disabled && ((b.style & (TBBS_CHECKED | TBBS_PRESSED)) || (i == m_pressed && i == m_hot));
        // Swapping the two colours turns a raised edge into a sunken one. A flat bar draws no edge
        // for a button at rest.
        if (down)
            dc.Draw3dRect(r, shadow, light);
        else if (!flat || (i == m_hot && !disabled))
            dc.Draw3dRect(r, light, shadow);
        const int offset = down ? 1 : 0;
        // The image's whole cell must lie in the bitmap: a 48 pixel strip of 16 pixel cells serves
        // images 0 to 2, and image 3 falls back to the text.
        if (m_images.IsCreated() && b.image >= 0 && (b.image + 1) * m_sizeImage.cx <= m_images.Width()) {
            const int x = r.left + (r.Width() - m_sizeImage.cx) / 2 + offset;
            const int y = r.top + (r.Height() - m_sizeImage.cy) / 2 + offset;
            dc.DrawBitmap(m_images, x, y, m_sizeImage.cx, m_sizeImage.cy, b.image * m_sizeImage.cx, 0, m_sizeImage.cx,
                          m_sizeImage.cy);
        } else if (!b.text.empty()) {
            CFont* old = dc.SelectObject(GetStockFont(DEFAULT_GUI_FONT));
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
            CRect t = r;
            t.OffsetRect(offset, offset);
            dc.DrawText(b.text, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            dc.SelectObject(old);
        }
    }
}

void CToolBar::OnLButtonDown(UINT flags, CPoint point)
{
    const int index = HitTest(point);
    if (index < 0 || (m_buttons[static_cast<size_t>(index)].style & TBBS_DISABLED)) {
        CControlBar::OnLButtonDown(flags, point);
        return;
    }
    m_pressed = index;
    // Set here so the button is drawn down at once, without waiting for a mouse move.
    m_hot = index;
    // With the capture, a release outside the bar still arrives in OnLButtonUp and ends the press.
    SetCapture();
    Invalidate();
}

void CToolBar::OnMouseMove(UINT flags, CPoint point)
{
    const int hot = HitTest(point);
    if (hot != m_hot) {
        m_hot = hot;
        Invalidate();
    }
    CControlBar::OnMouseMove(flags, point);
}

void CToolBar::OnLButtonUp(UINT flags, CPoint point)
{
    const int pressed = m_pressed;
    if (pressed < 0) {
        CControlBar::OnLButtonUp(flags, point);
        return;
    }
    // Cleared before the capture is released, because OnCaptureChanged takes a set m_pressed for a
    // press cut short. The local copy keeps the index.
    m_pressed = -1;
    if (GetCapture() == this)
        ReleaseCapture();
    Invalidate();
    if (HitTest(point) != pressed || pressed >= GetCount())
        return;
    const Button& b = m_buttons[static_cast<size_t>(pressed)];
    // An update pass may have disabled the button while it was held.
    if (b.style & TBBS_DISABLED)
        return;
    // The command goes to the frame as a menu command would.
    CWnd* owner = GetOwner();
    // The handler runs inside this call and may replace the buttons, so b must not be used after
    // it.
    if (owner)
        owner->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(b.id), 0), 0);
}

void CToolBar::OnCaptureChanged(CWnd* wnd)
{
    // Another window took the capture: the press is dropped and no command is sent.
    if (wnd != this && m_pressed >= 0) {
        m_pressed = -1;
        Invalidate();
    }
    CControlBar::OnCaptureChanged(wnd);
}
