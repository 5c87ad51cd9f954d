/*
 * Runs list boxes and check list boxes on a Qt list widget while keeping the platform's message
 * interface. The list box's public calls are sent as LB_ messages and answered in one window
 * procedure, so a raw message and a method call give the same result. The check list's own calls
 * work on the widget directly. User actions come back as Qt signals and go to the parent as
 * notification codes, while a shared quiet flag silences the signals that the program's own
 * changes cause. A delegate sizes the items and, for owner-drawn lists, has the parent paint them.
 * The styles are read once at creation and kept as flags on the widget.
 */
#include "platform/window/ListBox.h"

#include "platform/draw/DCInternal.h"
#include "platform/system/Text.h"
#include "platform/window/WndInternal.h"

#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <cstring>

namespace {

// The Qt widget behind a list box, holding the state its window procedure, its delegate and its
// signal handlers share.
class ListWidget : public ScrollingControlWidget<QListWidget>
{
public:
    using ScrollingControlWidget<QListWidget>::ScrollingControlWidget;
    bool quiet = false; // the program is changing the list: no notifications
    bool sorted = false;
    // Set from LBS_NOTIFY; without it selection changes and double clicks are not reported to the
    // parent.
    bool notify = false;
    bool wantKeys = false;
    bool ownerDraw = false;
    bool checks = false;
    // Set for both the multiple and the extended style; several messages refuse to work, or answer
    // differently, depending on it.
    bool multiple = false;
    // Height in pixels given to every item; 0 leaves the height to the toolkit's own size hint.
    int itemHeight = 0;
    int extent = 0;

    // The window is looked up at each call, so a signal that arrives when the widget has no window
    // is dropped.
    void Notify(UINT code)
    {
        if (CWnd* w = WindowOfWidget(this))
            WndAccess::Notify(*w, code);
    }
};

// Silences notifications for the length of a scope. It puts back the value it found instead of
// false, so an inner scope that ends does not switch notifications on again while an outer one
// still runs.
class Quiet
{
public:
    explicit Quiet(ListWidget* w) : m_w(w), m_saved(w->quiet) { w->quiet = true; }
    ~Quiet() { m_w->quiet = m_saved; }

private:
    ListWidget* m_w;
    bool m_saved;
};

// Item heights, the horizontal extent, and owner drawing through WM_DRAWITEM.
class ListDelegate : public QStyledItemDelegate
{
public:
    explicit ListDelegate(ListWidget* list) : QStyledItemDelegate(list), m_list(list) {}

    // Only the height can be forced outright. The extent is a minimum width: with an extent of 300
    // an item 120 wide becomes 300, and one 400 wide stays 400, so its text can still be scrolled
    // into view.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        if (m_list->itemHeight > 0)
            s.setHeight(m_list->itemHeight);
        if (m_list->extent > 0)
            s.setWidth(std::max(s.width(), m_list->extent));
        return s;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        CWnd* wnd = WindowOfWidget(m_list);
        CWnd* parent = wnd ? wnd->GetParent() : nullptr;
        // Without the owner-drawn flag, or without a parent to ask, the toolkit draws the item.
        if (!m_list->ownerDraw || !parent) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The parent draws with this same painter, so its state is saved here and restored
        // afterwards; otherwise pens, clips or offsets set for one item would carry over to the
        // next.
        painter->save();
        CDC dc;
        AttachPainter(dc, painter, m_list->viewport()->width(), m_list->viewport()->height(), 96, nullptr);
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_LISTBOX;
        dis.CtlID = static_cast<UINT>(wnd->GetDlgCtrlID());
        dis.itemID = static_cast<UINT>(index.row());
        dis.itemAction = ODA_DRAWENTIRE;
        if (option.state & QStyle::State_Selected)
            dis.itemState |= ODS_SELECTED;
        // The current item keeps its focus state apart from the selection; the focus flag is
        // passed on only while the list itself has the keyboard.
        if ((option.state & QStyle::State_HasFocus) && m_list->hasFocus())
            dis.itemState |= ODS_FOCUS;
        if (!(option.state & QStyle::State_Enabled))
            dis.itemState |= ODS_DISABLED;
        dis.hwndItem = wnd->GetSafeHwnd();
        dis.pDC = &dc;
        const QRect r = option.rect;
        // The right and bottom edges are computed from the size because QRect::right() is one less
        // than the platform's exclusive edge: x 0 and width 100 must give right 100, not 99.
        dis.rcItem = CRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
        dis.itemData = static_cast<ULONG_PTR>(index.data(Qt::UserRole).toULongLong());
        // The structure and its drawing context live on this stack frame, so the parent may use
        // them only while it handles the message.
        parent->SendMessage(WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        painter->restore();
    }

private:
    ListWidget* m_list;
};

// Gives null when the window has no widget or one of another kind, which callers must check before
// using the result.
ListWidget* List(const CWnd* w)
{
    return dynamic_cast<ListWidget*>(FrameWidget(w));
}

std::string ItemText(const ListWidget* l, int i)
{
    return FromQt(l->item(i)->text());
}

// Searches circularly, ignoring case, and tests the item at startAfter last. With 5 items and
// startAfter 3 the order is 4, 0, 1, 2, 3; with startAfter 4, first is 5 and the remainder brings
// it round to 0. A startAfter outside the list begins at the top.
int Find(const ListWidget* l, int startAfter, const std::string& text, bool exact)
{
    const int n = l->count();
    if (n == 0)
        return LB_ERR;
    const int first = (startAfter < 0 || startAfter >= n) ? 0 : startAfter + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        const std::string t = ItemText(l, i);
        if (exact ? EqualsNoCase(t, text) : StartsWithNoCase(t, text))
            return i;
    }
    return LB_ERR;
}

// Returns the row actually used: a negative index, or one past the end, appends. The list widget
// owns the item from then on. The caller works out the position for a sorted list, as nothing here
// sorts.
int Insert(ListWidget* l, int index, const std::string& text)
{
    Quiet quiet(l);
    if (index < 0 || index > l->count())
        index = l->count();
    auto* item = new QListWidgetItem(ToQt(text));
    // The check box is set up before the item joins the list, so the item never stands there
    // without one.
    if (l->checks) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    l->insertItem(index, item);
    return index;
}

// Can be called again without harm: an item that already has a check state keeps it, and only
// items without one start unchecked.
void EnableChecks(ListWidget* l)
{
    l->checks = true;
    // A check list box draws its own items, the check and the text: the owner-drawn
    // style its definition carries is how the framework's check list box asks for
    // that, and no parent draws them.
    l->ownerDraw = false;
    Quiet quiet(l);
    for (int i = 0; i < l->count(); ++i) {
        QListWidgetItem* item = l->item(i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        if (!item->data(Qt::CheckStateRole).isValid())
            item->setCheckState(Qt::Unchecked);
    }
}

} // namespace

bool CListBox::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, "LISTBOX", "", style, rect, parent, id);
}

// Turns the style bits into widget settings and flags, then connects the signals. The connections
// have the widget itself as context, so they end with it and the captured pointer cannot outlive
// it.
QWidget* CListBox::CreateControlWidget(QWidget* parentClient, const CREATESTRUCT& cs)
{
    auto* l = new ListWidget(parentClient);
    // The toolkit gives focus on a click but not through its own Tab handling.
    l->setFocusPolicy(Qt::ClickFocus);
    l->sorted = (cs.style & LBS_SORT) != 0;
    l->notify = (cs.style & LBS_NOTIFY) != 0;
    l->wantKeys = (cs.style & LBS_WANTKEYBOARDINPUT) != 0;
    l->ownerDraw = (cs.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    l->multiple = (cs.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
    // The order decides when several bits are set: no selection wins over extended, and extended
    // over multiple.
    if (cs.style & LBS_NOSEL)
        l->setSelectionMode(QAbstractItemView::NoSelection);
    else if (cs.style & LBS_EXTENDEDSEL)
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (cs.style & LBS_MULTIPLESEL)
        l->setSelectionMode(QAbstractItemView::MultiSelection);
    else
        l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setVerticalScrollBarPolicy((cs.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    l->setHorizontalScrollBarPolicy((cs.style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    l->setFrameShape((cs.style & WS_BORDER) || (cs.dwExStyle & WS_EX_CLIENTEDGE) ? QFrame::StyledPanel
                                                                                 : QFrame::NoFrame);
    // The view may take one item's size for all of them, so items cannot differ in height, not
    // even with the variable owner-drawn style.
    l->setUniformItemSizes(true);
    l->setItemDelegate(new ListDelegate(l));
    // Names the message with which this control asks for its colours.
    WndAccess::Of(*this).ctlColorMessage = WM_CTLCOLORLISTBOX;
    QObject::connect(l, &QListWidget::itemSelectionChanged, l, [l] {
        if (!l->quiet && l->notify)
            l->Notify(LBN_SELCHANGE);
    });
    // A double click comes only from the user, so the quiet flag is not consulted here.
    QObject::connect(l, &QListWidget::itemDoubleClicked, l, [l](QListWidgetItem*) {
        if (l->notify)
            l->Notify(LBN_DBLCLK);
    });
    // The signal tells of a change to any of an item's data, not just its check; the flags limit
    // it to check lists and to changes made outside a quiet scope.
    QObject::connect(l, &QListWidget::itemChanged, l, [l](QListWidgetItem*) {
        if (!l->quiet && l->checks)
            l->Notify(CLBN_CHKCHANGE);
    });
    return l;
}

// The cast relies on the base method creating a ListWidget. Enabling checks here also clears the
// owner-drawn flag before WM_CREATE is handled, so the parent is not asked for an item height.
QWidget* CCheckListBox::CreateControlWidget(QWidget* parentClient, const CREATESTRUCT& cs)
{
    QWidget* w = CListBox::CreateControlWidget(parentClient, cs);
    EnableChecks(static_cast<ListWidget*>(w));
    return w;
}

// Lets a derived list draw and measure its own items: when one of these two messages reaches the
// child here, it goes to the virtual method, and returning true with a result of 1 marks it
// handled.
bool CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        *result = 1;
        return true;
    }
    if (message == WM_MEASUREITEM) {
        MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        *result = 1;
        return true;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}

// Empty by default; a derived class overrides these two to draw its items or set their height.
void CListBox::DrawItem(DRAWITEMSTRUCT*) {}
void CListBox::MeasureItem(MEASUREITEMSTRUCT*) {}

LRESULT CListBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    ListWidget* l = List(this);
    if (!l)
        return CWnd::DefWindowProc(message, wParam, lParam);
    // The count is taken before the message is handled, so a case that adds or removes items must
    // ask the widget again for the new count.
    const int n = l->count();
    // Going through the signed type keeps -1 as -1. For most messages this is the item index, but
    // some carry a flag, a count or a key in wParam and do not use it as an index.
    const auto index = static_cast<int>(static_cast<intptr_t>(wParam));
    const bool valid = index >= 0 && index < n;
    switch (message) {
    case WM_CREATE:
        if (l->ownerDraw) {
            // The parent says how high the items of an owner-drawn list are.
            MEASUREITEMSTRUCT mis;
            mis.CtlType = ODT_LISTBOX;
            mis.CtlID = static_cast<UINT>(GetDlgCtrlID());
            // This is the height proposed to the parent: a font 14 high gives 16, which stays in
            // force if the parent does not change it. An answer of 0 leaves the toolkit's own
            // height.
            mis.itemHeight = static_cast<UINT>(l->fontMetrics().height() + 2);
            if (CWnd* parent = GetParent())
                parent->SendMessage(WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
            if (mis.itemHeight > 0)
                l->itemHeight = static_cast<int>(mis.itemHeight);
        }
        return 0;
    case LB_GETCOUNT:
        return n;
    case LB_ADDSTRING: {
        const std::string text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        int at = n;
        // A new item goes before the first one that sorts after it, so equal texts keep the order
        // they were added in: adding "b" to a, b, c passes a and b and lands at 2. This counts on
        // the items already being in order, which inserting at an index does not ensure.
        if (l->sorted) {
            at = 0;
            while (at < n && CompareNatural(ItemText(l, at), text) <= 0)
                ++at;
        }
        return Insert(l, at, text);
    }
    case LB_INSERTSTRING:
        // Only an index past the end fails; a negative one is passed on and appends.
        if (index > n)
            return LB_ERR;
        return Insert(l, index, lParam ? reinterpret_cast<const char*>(lParam) : "");
    case LB_DELETESTRING: {
        if (!valid)
            return LB_ERR;
        Quiet quiet(l);
        // Taking the item out hands its ownership back to the caller, so it must be deleted here.
        // The selection may move as a result, which the quiet scope hides from the parent.
        delete l->takeItem(index);
        return l->count();
    }
    case LB_RESETCONTENT: {
        Quiet quiet(l);
        l->clear();
        return 0;
    }
    case LB_GETTEXTLEN:
        return valid ? static_cast<LRESULT>(ItemText(l, index).size()) : LB_ERR;
    case LB_GETTEXT: {
        if (!valid)
            return LB_ERR;
        const std::string t = ItemText(l, index);
        // The terminator is copied too, so the caller's buffer needs one byte more than
        // LB_GETTEXTLEN reports.
        if (lParam)
            std::memcpy(reinterpret_cast<char*>(lParam), t.c_str(), t.size() + 1);
        return static_cast<LRESULT>(t.size());
    }
    case LB_GETITEMDATA:
        // An item whose data was never set gives 0. A stored value of -1 looks the same as LB_ERR.
        return valid ? static_cast<LRESULT>(l->item(index)->data(Qt::UserRole).toULongLong()) : LB_ERR;
    case LB_SETITEMDATA:
        if (!valid)
            return LB_ERR;
        l->item(index)->setData(Qt::UserRole, QVariant::fromValue(static_cast<qulonglong>(lParam)));
        return LB_OKAY;
    case LB_GETCURSEL:
        // With multiple selection this is the row with the caret, selected or not; otherwise it is
        // the selected row, which can be missing although there is a current row.
        if (l->multiple)
            return l->currentRow();
        return l->selectedItems().isEmpty() ? LB_ERR : l->row(l->selectedItems().front());
    case LB_SETCURSEL: {
        if (l->multiple)
            return LB_ERR;
        Quiet quiet(l);
        // An index outside the list, -1 included, clears the selection and still returns LB_ERR,
        // so that result does not mean that nothing changed.
        if (!valid) {
            l->clearSelection();
            l->setCurrentRow(-1);
            return index == -1 ? LB_ERR : LB_ERR;
        }
        l->setCurrentRow(index);
        l->item(index)->setSelected(true);
        l->scrollToItem(l->item(index));
        return index;
    }
    case LB_SETSEL: {
        if (!l->multiple)
            return LB_ERR;
        // Here lParam is the item and wParam the on or off flag; item -1 stands for all items.
        const int which = static_cast<int>(lParam);
        Quiet quiet(l);
        if (which == -1) {
            for (int i = 0; i < n; ++i)
                l->item(i)->setSelected(wParam != 0);
            return LB_OKAY;
        }
        if (which < 0 || which >= n)
            return LB_ERR;
        l->item(which)->setSelected(wParam != 0);
        return LB_OKAY;
    }
    case LB_GETSEL:
        return valid ? (l->item(index)->isSelected() ? 1 : 0) : LB_ERR;
    case LB_GETSELCOUNT:
        return l->multiple ? static_cast<LRESULT>(l->selectedItems().size()) : LB_ERR;
    case LB_GETSELITEMS: {
        if (!l->multiple)
            return LB_ERR;
        int count = 0;
        auto* out = reinterpret_cast<int*>(lParam);
        // Rows are written in ascending order and at most wParam of them; without a buffer they
        // are only counted.
        for (int i = 0; i < n && count < static_cast<int>(wParam); ++i) {
            if (l->item(i)->isSelected()) {
                if (out)
                    out[count] = i;
                ++count;
            }
        }
        return count;
    }
    case LB_SELITEMRANGE: {
        if (!l->multiple)
            return LB_ERR;
        Quiet quiet(l);
        const int first = LOWORD(static_cast<uintptr_t>(lParam));
        const int last = HIWORD(static_cast<uintptr_t>(lParam));
        // The range includes both ends and is cut to the list: 7 to 20 in a list of 10 changes
        // items 7 to 9. If first is greater than last, nothing changes.
        for (int i = std::max(0, first); i <= std::min(last, n - 1); ++i)
            l->item(i)->setSelected(wParam != 0);
        return LB_OKAY;
    }
    case LB_GETCARETINDEX:
        return l->currentRow();
    case LB_SETCARETINDEX:
        if (!valid)
            return LB_ERR;
        // NoUpdate moves the caret without touching the selection, which a plain change of the
        // current row would alter.
        l->setCurrentRow(index, QItemSelectionModel::NoUpdate);
        return LB_OKAY;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return Find(l, index, lParam ? reinterpret_cast<const char*>(lParam) : "", message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        const int i = Find(l, index, lParam ? reinterpret_cast<const char*>(lParam) : "", false);
        if (i == LB_ERR)
            return LB_ERR;
        Quiet quiet(l);
        // With single selection the found item is selected; with multiple selection only the caret
        // moves to it and the selection stays as it was.
        if (!l->multiple) {
            l->setCurrentRow(i);
            l->item(i)->setSelected(true);
        } else {
            l->setCurrentRow(i, QItemSelectionModel::NoUpdate);
        }
        l->scrollToItem(l->item(i));
        return i;
    }
    case LB_GETTOPINDEX: {
        // A point just inside the top left corner falls on the first visible row; an empty list
        // answers 0.
        const QModelIndex top = l->indexAt(QPoint(1, 1));
        return top.isValid() ? top.row() : 0;
    }
    case LB_SETTOPINDEX:
        if (!valid)
            return LB_ERR;
        l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
        return LB_OKAY;
    case LB_GETITEMRECT: {
        if (!valid || !lParam)
            return LB_ERR;
        const QRect r = l->visualItemRect(l->item(index));
        *reinterpret_cast<CRect*>(lParam) = CRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
        return LB_OKAY;
    }
    case LB_GETITEMHEIGHT:
        // The set height comes first, then the toolkit's hint for the first row, then for an empty
        // list the font height plus 2. The index is not used because all items share one height.
        return l->itemHeight > 0 ? l->itemHeight : (n > 0 ? l->sizeHintForRow(0) : l->fontMetrics().height() + 2);
    case LB_SETITEMHEIGHT:
        if (lParam <= 0 || lParam > 255)
            return LB_ERR;
        l->itemHeight = static_cast<int>(lParam);
        // The view keeps the sizes it has worked out, so it must lay the items out again to ask
        // the delegate for the new height.
        l->doItemsLayout();
        return LB_OKAY;
    case LB_SETHORIZONTALEXTENT:
        l->extent = static_cast<int>(wParam);
        l->doItemsLayout();
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return l->extent;
    case LB_ITEMFROMPOINT: {
        const QPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        const QModelIndex at = l->indexAt(p);
        if (at.isValid())
            return MAKELONG(static_cast<WORD>(at.row()), 0);
        // Outside the items the high word is 1 and the low word names the last row, or 0 for an
        // empty list. A point below 10 items gives 9 with the outside mark.
        return MAKELONG(static_cast<WORD>(std::max(0, n - 1)), 1);
    }
    case WM_KEYDOWN:
        if (l->wantKeys) {
            // The parent sees the key first: -2 means it has done all there is to do.
            CWnd* parent = GetParent();
            // The parent may destroy this list while handling the key, so the handle is kept
            // beforehand and looked up afterwards, before any member or the widget is touched
            // again. Results other than -2 let the default key handling go on.
            const HWND h = GetSafeHwnd();
            const LRESULT r = parent ? parent->SendMessage(WM_VKEYTOITEM,
                                                           MAKEWPARAM(static_cast<WORD>(wParam),
                                                                      static_cast<WORD>(std::max(0, l->currentRow()))),
                                                           reinterpret_cast<LPARAM>(h))
                                     : -1;
            if (r == -2 || !CWnd::FromHandle(h))
                return 0;
        }
        return CWnd::DefWindowProc(message, wParam, lParam);
    case WM_GETDLGCODE:
        // Asks the dialog to leave arrow keys and characters to the list instead of using them to
        // move between controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        // The default handling comes first, so the parent hears of the focus change after it.
        CWnd::DefWindowProc(message, wParam, lParam);
        l->Notify(LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        CWnd::DefWindowProc(message, wParam, lParam);
        l->Notify(LBN_KILLFOCUS);
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

// Gives null for a window that is not a list box.
CListBox* ListBoxOf(CWnd* wnd)
{
    return dynamic_cast<CListBox*>(wnd);
}

// The const getters cast their constness away only because SendMessage is not a const method.
int CListBox::GetCount() const
{
    return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETCOUNT));
}
int CListBox::AddString(const std::string& text)
{
    return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
}
int CListBox::InsertString(int index, const std::string& text)
{
    return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(static_cast<intptr_t>(index)),
                                        reinterpret_cast<LPARAM>(text.c_str())));
}
int CListBox::DeleteString(UINT index)
{
    return static_cast<int>(SendMessage(LB_DELETESTRING, index));
}
void CListBox::ResetContent()
{
    SendMessage(LB_RESETCONTENT);
}
// Asks for the length first, then fetches the text into a buffer with room for the terminator,
// which is cut off again: "abc" gives length 3, a buffer of 4 and a string of 3. On a bad index
// the text is emptied.
int CListBox::GetText(int index, std::string& text) const
{
    auto* self = const_cast<CListBox*>(this);
    const LRESULT n = self->SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(static_cast<intptr_t>(index)));
    if (n < 0) {
        text.clear();
        return LB_ERR;
    }
    std::string buffer(static_cast<size_t>(n) + 1, '\0');
    self->SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.resize(static_cast<size_t>(n));
    text = buffer;
    return static_cast<int>(n);
}
// A bad index and an item with empty text both give an empty string; the other overload tells them
// apart.
std::string CListBox::GetText(int index) const
{
    std::string t;
    GetText(index, t);
    return t;
}
int CListBox::GetTextLen(int index) const
{
    return static_cast<int>(
        const_cast<CListBox*>(this)->SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(static_cast<intptr_t>(index))));
}
DWORD_PTR CListBox::GetItemData(int index) const
{
    return static_cast<DWORD_PTR>(
        const_cast<CListBox*>(this)->SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(static_cast<intptr_t>(index))));
}
int CListBox::SetItemData(int index, DWORD_PTR data)
{
    return static_cast<int>(
        SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(static_cast<intptr_t>(index)), static_cast<LPARAM>(data)));
}
void* CListBox::GetItemDataPtr(int index) const
{
    return reinterpret_cast<void*>(GetItemData(index));
}
int CListBox::SetItemDataPtr(int index, void* data)
{
    return SetItemData(index, reinterpret_cast<DWORD_PTR>(data));
}
int CListBox::GetCurSel() const
{
    return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETCURSEL));
}
int CListBox::SetCurSel(int index)
{
    return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(static_cast<intptr_t>(index))));
}
// An index of -1 changes all items; a list without multiple selection returns LB_ERR.
int CListBox::SetSel(int index, bool select)
{
    return static_cast<int>(SendMessage(LB_SETSEL, select ? 1 : 0, index));
}
int CListBox::GetSel(int index) const
{
    return static_cast<int>(
        const_cast<CListBox*>(this)->SendMessage(LB_GETSEL, static_cast<WPARAM>(static_cast<intptr_t>(index))));
}
int CListBox::GetSelCount() const
{
    return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETSELCOUNT));
}
// For a list without multiple selection the count is LB_ERR, which is raised to 0, so the result
// is empty.
std::vector<int> CListBox::GetSelItems() const
{
    const int n = GetSelCount();
    std::vector<int> out(static_cast<size_t>(std::max(0, n)));
    if (n > 0)
        const_cast<CListBox*>(this)->SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(n),
                                                 reinterpret_cast<LPARAM>(out.data()));
    return out;
}
// Both ends travel as 16-bit words in one parameter, so they must lie between 0 and 65535.
int CListBox::SelItemRange(bool select, int first, int last)
{
    return static_cast<int>(
        SendMessage(LB_SELITEMRANGE, select ? 1 : 0, MAKELPARAM(static_cast<WORD>(first), static_cast<WORD>(last))));
}
int CListBox::GetCaretIndex() const
{
    return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETCARETINDEX));
}
int CListBox::SetCaretIndex(int index, bool scroll)
{
    return static_cast<int>(
        SendMessage(LB_SETCARETINDEX, static_cast<WPARAM>(static_cast<intptr_t>(index)), scroll ? 0 : 1));
}
// Matches the start of an item's text; pass -1 to search from the top.
int CListBox::FindString(int startAfter, const std::string& prefix) const
{
    return static_cast<int>(
        const_cast<CListBox*>(this)->SendMessage(LB_FINDSTRING, static_cast<WPARAM>(static_cast<intptr_t>(startAfter)),
                                                 reinterpret_cast<LPARAM>(prefix.c_str())));
}
int CListBox::FindStringExact(int startAfter, const std::string& text) const
{
    return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(
        LB_FINDSTRINGEXACT, static_cast<WPARAM>(static_cast<intptr_t>(startAfter)),
        reinterpret_cast<LPARAM>(text.c_str())));
}
int CListBox::SelectString(int startAfter, const std::string& prefix)
{
    return static_cast<int>(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(static_cast<intptr_t>(startAfter)),
                                        reinterpret_cast<LPARAM>(prefix.c_str())));
}
int CListBox::GetTopIndex() const
{
    return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETTOPINDEX));
}
int CListBox::SetTopIndex(int index)
{
    return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(static_cast<intptr_t>(index))));
}
int CListBox::GetItemRect(int index, CRect* rect) const
{
    return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(
        LB_GETITEMRECT, static_cast<WPARAM>(static_cast<intptr_t>(index)), reinterpret_cast<LPARAM>(rect)));
}
int CListBox::GetItemHeight(int index) const
{
    return static_cast<int>(
        const_cast<CListBox*>(this)->SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(static_cast<intptr_t>(index))));
}
// The height applies to the whole list whatever the index, and must be from 1 to 255 or the call
// returns LB_ERR.
int CListBox::SetItemHeight(int index, UINT height)
{
    return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(static_cast<intptr_t>(index)), height));
}
void CListBox::SetHorizontalExtent(int extent)
{
    SendMessage(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(std::max(0, extent)));
}
int CListBox::GetHorizontalExtent() const
{
    return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETHORIZONTALEXTENT));
}
// The coordinates are packed as 16-bit words and read back as signed, so x = -5 travels as 65531
// and arrives as -5. When outside is set, the returned index is still the last row or 0, so test
// outside first.
UINT CListBox::ItemFromPoint(CPoint point, bool& outside) const
{
    const auto r = static_cast<DWORD>(const_cast<CListBox*>(this)->SendMessage(
        LB_ITEMFROMPOINT, 0, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y))));
    outside = HIWORD(r) != 0;
    return LOWORD(r);
}

void CCheckListBox::PreSubclassWindow()
{
    // A list box made from a dialog's definition becomes a check list box.
    if (ListWidget* l = List(this))
        EnableChecks(l);
}

// An index outside the list is ignored, and a check value other than checked or indeterminate
// unchecks the item.
void CCheckListBox::SetCheck(int index, int check)
{
    ListWidget* l = List(this);
    if (!l || index < 0 || index >= l->count())
        return;
    if (!l->checks)
        EnableChecks(l);
    // A check set by the program must not reach the parent as CLBN_CHKCHANGE, which is meant for
    // the user's clicks.
    Quiet quiet(l);
    l->item(index)->setCheckState(check == BST_CHECKED         ? Qt::Checked
                                  : check == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                               : Qt::Unchecked);
}

// An index outside the list, or an item that never had a check state, counts as unchecked.
int CCheckListBox::GetCheck(int index) const
{
    ListWidget* l = List(this);
    if (!l || index < 0 || index >= l->count())
        return BST_UNCHECKED;
    switch (l->item(index)->checkState()) {
    case Qt::Checked:
        return BST_CHECKED;
    case Qt::PartiallyChecked:
        return BST_INDETERMINATE;
    default:
        return BST_UNCHECKED;
    }
}

void CCheckListBox::Enable(int index, bool enabled)
{
    ListWidget* l = List(this);
    if (!l || index < 0 || index >= l->count())
        return;
    // Changing an item's flags also raises the item changed signal, which would otherwise be
    // reported as a change of its check.
    Quiet quiet(l);
    QListWidgetItem* item = l->item(index);
    item->setFlags(enabled ? (item->flags() | Qt::ItemIsEnabled) : (item->flags() & ~Qt::ItemIsEnabled));
}

// An index outside the list, or a missing widget, counts as not enabled.
bool CCheckListBox::IsEnabled(int index) const
{
    ListWidget* l = List(this);
    return l && index >= 0 && index < l->count() && (l->item(index)->flags() & Qt::ItemIsEnabled);
}
