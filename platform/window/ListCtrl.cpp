/*
 * Presents a QTreeWidget as a Win32-style list view whose rows are top-level items and whose
 * subitems are columns. The CListCtrl methods reach the widget through View and a row through Row,
 * and return a failure or neutral value when either is absent. Qt's selection, current-item and
 * item-change signals all lead to ReportChanges, which compares each row's state with the one last
 * told to the parent and sends LVN_ITEMCHANGED for the differences. Code that edits rows without
 * wanting notices holds a Quiet meanwhile. A notice runs the parent's handler at once, and that
 * handler may destroy the window, so several paths look the handle up again before going on.
 */
#include "platform/window/ListCtrl.h"

#include "platform/draw/DCInternal.h"
#include "platform/draw/ImageList.h"
#include "platform/window/WndInternal.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <vector>

namespace {

// The roles are kept in column 0 of the item itself, not in a table by index, so they stay with
// their row when rows are inserted or removed above it.
constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kKnownStateRole = Qt::UserRole + 2; // the state last told to the parent

// Holds what the control must remember beyond Qt's own item data. It is also the receiver of the
// signal connections, so they end with the widget.
class ListViewWidget : public ScrollingControlWidget<QTreeWidget>
{
public:
    using ScrollingControlWidget<QTreeWidget>::ScrollingControlWidget;
    // While true, ReportChanges returns at once; set through Quiet, not directly.
    bool quiet = false;
    DWORD exStyle = 0;
    // Borrowed: nothing here deletes it, so the list must outlive its use by this control.
    CImageList* images = nullptr;
    // One LVCFMT_ value per column, in column order. InsertColumn and DeleteColumn keep its size
    // equal to columnCount(), which the alignment loops rely on when they index it.
    std::vector<int> formats;

    CWnd* Window() const { return WindowOfWidget(this); }

    // Callers fill in only the code of the header. Without a window the answer is 0, the same as a
    // parent that does not object.
    LRESULT Notify(NMLISTVIEW& nm)
    {
        CWnd* w = Window();
        return w ? WndAccess::Notify(*w, nm.hdr) : 0;
    }

    // Builds the LVIS_ bits afresh from Qt's state, so there is no second copy to keep in step.
    // Focus here means Qt's current item, which can differ from the selected ones.
    UINT StateOf(QTreeWidgetItem* item) const
    {
        UINT s = 0;
        if (item->isSelected())
            s |= LVIS_SELECTED;
        if (currentItem() == item)
            s |= LVIS_FOCUSED;
        // The check travels as a state image index in bits 12 to 15: 1 is unchecked and 2 is
        // checked, so a selected, checked row gives 0x2000 | LVIS_SELECTED. Without the style
        // these bits stay 0.
        if (exStyle & LVS_EX_CHECKBOXES)
            s |= INDEXTOSTATEIMAGEMASK(item->checkState(0) == Qt::Checked ? 2 : 1);
        return s;
    }

    // Tells the parent about every item whose selection, focus or check changed.
    void ReportChanges()
    {
        if (quiet)
            return;
        // The handle is saved because a handler may destroy the window, and with it this widget;
        // after that no member may be touched.
        const HWND h = Window() ? Window()->GetSafeHwnd() : nullptr;
        // One signal does not name every row it affects: moving the focus changes two rows and a
        // range selection many. So all rows are compared.
        for (int i = 0; i < topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = topLevelItem(i);
            const UINT now = StateOf(item);
            const UINT before = item->data(0, kKnownStateRole).toUInt();
            if (now == before)
                continue;
            // Stored before the parent is told. Both this setData, through itemChanged, and the
            // parent's handler can enter ReportChanges again, and the nested call must find this
            // row already known, or it would report it twice or recurse without end.
            item->setData(0, kKnownStateRole, now);
            NMLISTVIEW nm;
            nm.hdr.code = LVN_ITEMCHANGED;
            nm.iItem = i;
            nm.uChanged = LVIF_STATE;
            nm.uNewState = now;
            nm.uOldState = before;
            nm.lParam = static_cast<LPARAM>(item->data(0, kDataRole).toLongLong());
            Notify(nm);
            if (!CWnd::FromHandle(h))
                return;
        }
    }

    void ApplyImage(QTreeWidgetItem* item) const
    {
        // An index outside the list, such as the -1 stored for a row without an image, ends in an
        // empty icon, which also clears an earlier one. Setting the icon raises itemChanged, so
        // callers hold a Quiet.
        const int image = item->data(0, kImageRole).toInt();
        const CBitmap* b = images && image >= 0 && image < images->GetImageCount() ? images->GetImage(image) : nullptr;
        item->setIcon(0, b && BitmapImage(*b) ? QIcon(QPixmap::fromImage(*BitmapImage(*b))) : QIcon());
    }
};

// Holds back notices for a scope. The previous value is restored rather than false, so an inner
// Quiet does not end an outer one. A state change made meanwhile is postponed, not lost: the next
// ReportChanges finds it, unless kKnownStateRole was rewritten in between. The widget must not be
// null.
class Quiet
{
public:
    explicit Quiet(ListViewWidget* w) : m_w(w), m_saved(w->quiet) { w->quiet = true; }
    ~Quiet() { m_w->quiet = m_saved; }

private:
    ListViewWidget* m_w;
    bool m_saved;
};

// Null before the control has a widget, or when the widget is of another kind.
ListViewWidget* View(const CWnd* w)
{
    return dynamic_cast<ListViewWidget*>(FrameWidget(w));
}

// Accepts a null view and any index, so a caller that tests only the returned row has covered a
// missing widget and a bad index too.
QTreeWidgetItem* Row(const ListViewWidget* v, int i)
{
    return v && i >= 0 && i < v->topLevelItemCount() ? v->topLevelItem(i) : nullptr;
}

Qt::Alignment AlignmentOf(int format)
{
    // The low two bits hold the justification; the rest are other LVCFMT_ flags and must not
    // disturb the choice.
    switch (format & 3) {
    case LVCFMT_RIGHT:
        return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Brings the rows in line with exStyle, which must already hold the new value because StateOf
// reads it.
void ApplyCheckBoxes(ListViewWidget* v)
{
    Quiet quiet(v);
    const bool on = (v->exStyle & LVS_EX_CHECKBOXES) != 0;
    for (int i = 0; i < v->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = v->topLevelItem(i);
        // Qt draws a box only when the item has check data, so switching on supplies Unchecked
        // where there is none, and switching off removes the data, forgetting the checks.
        if (on) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            if (!item->data(0, Qt::CheckStateRole).isValid())
                item->setCheckState(0, Qt::Unchecked);
        } else {
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            item->setData(0, Qt::CheckStateRole, QVariant());
        }
        // The check bits appear or vanish for every row here. Recording the new state as known
        // keeps that from reaching the parent as a change made to each item.
        item->setData(0, kKnownStateRole, v->StateOf(item));
    }
}

} // namespace

bool CListCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, "SysListView32", "", style, rect, parent, id);
}

QWidget* CListCtrl::CreateControlWidget(QWidget* parentClient, const CREATESTRUCT& cs)
{
    auto* v = new ListViewWidget(parentClient);
    v->setFocusPolicy(Qt::ClickFocus);
    v->setRootIsDecorated(false);
    v->setItemsExpandable(false);
    // Rows of equal height let GetCountPerPage measure the first row for all.
    v->setUniformRowHeights(true);
    v->setColumnCount(0);
    v->setHeaderHidden((cs.style & LVS_NOCOLUMNHEADER) != 0);
    // Sections that cannot be clicked emit no sectionClicked, so LVS_NOSORTHEADER also stops
    // LVN_COLUMNCLICK.
    v->header()->setSectionsClickable(!(cs.style & LVS_NOSORTHEADER));
    v->header()->setStretchLastSection(false);
    v->setSelectionMode((cs.style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                   : QAbstractItemView::ExtendedSelection);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setFrameShape((cs.style & WS_BORDER) || (cs.dwExStyle & WS_EX_CLIENTEDGE) ? QFrame::StyledPanel
                                                                                 : QFrame::NoFrame);
    // One user action can raise several of these three signals. The first to arrive reports the
    // change, and the later ones find nothing new.
    QObject::connect(v, &QTreeWidget::itemSelectionChanged, v, [v] { v->ReportChanges(); });
    QObject::connect(v, &QTreeWidget::currentItemChanged, v,
                     [v](QTreeWidgetItem*, QTreeWidgetItem*) { v->ReportChanges(); });
    QObject::connect(v, &QTreeWidget::itemChanged, v, [v](QTreeWidgetItem*, int) { v->ReportChanges(); });
    QObject::connect(v->header(), &QHeaderView::sectionClicked, v, [v](int column) {
        NMLISTVIEW nm;
        nm.hdr.code = LVN_COLUMNCLICK;
        nm.iSubItem = column;
        v->Notify(nm);
    });
    return v;
}

LRESULT CListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    ListViewWidget* v = View(this);
    if (!v)
        return CWnd::DefWindowProc(message, wParam, lParam);
    // Takes the point from lParam as signed client coordinates. iItem is -1 when the point hits no
    // row, and iSubItem is then 0.
    auto clickNotice = [this, v, lParam](UINT code) {
        NMLISTVIEW nm;
        nm.hdr.code = code;
        nm.ptAction = CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        nm.iItem = HitTest(nm.ptAction);
        const QModelIndex at = v->indexAt(QPoint(nm.ptAction.x, nm.ptAction.y));
        nm.iSubItem = at.isValid() ? at.column() : 0;
        return v->Notify(nm);
    };
    // Default handling and notices can both run code that destroys the window, so the handle, not
    // this, is asked whether it still exists.
    const HWND h = GetSafeHwnd();
    switch (message) {
    // Default handling comes first, so the parent hears of the click after the control has dealt
    // with it.
    case WM_LBUTTONUP: {
        const LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
        if (CWnd::FromHandle(h))
            clickNotice(NM_CLICK);
        return r;
    }
    case WM_LBUTTONDBLCLK: {
        const LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
        if (CWnd::FromHandle(h))
            clickNotice(NM_DBLCLK);
        return r;
    }
    // Here the parent is asked first: a nonzero answer, or a window destroyed by the handler,
    // keeps the message from default handling.
    case WM_RBUTTONUP:
        if (clickNotice(NM_RCLICK) != 0 || !CWnd::FromHandle(h))
            return 0;
        return CWnd::DefWindowProc(message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        CWnd::DefWindowProc(message, wParam, lParam);
        NMLISTVIEW nm;
        nm.hdr.code = message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS;
        v->Notify(nm);
        return 0;
    }
    // Tells a dialog to leave arrow keys and characters to the list instead of using them for
    // navigation.
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

// Places past the end append, and a negative width leaves Qt's default. The last parameter is
// ignored.
int CListCtrl::InsertColumn(int column, const std::string& heading, int format, int width, int)
{
    ListViewWidget* v = View(this);
    if (!v || column < 0)
        return -1;
    const int n = v->columnCount();
    column = std::min(column, n);
    QTreeWidgetItem* header = v->headerItem();
    // Labels and widths are gathered before the column count changes and then written back by
    // position, as Qt adds its new column at the end, not at the wanted place.
    QStringList labels;
    for (int i = 0; i < n; ++i)
        labels << header->text(i);
    labels.insert(column, ToQt(heading));
    std::vector<int> widths;
    for (int i = 0; i < n; ++i)
        widths.push_back(v->columnWidth(i));
    widths.insert(widths.begin() + column, width);
    v->formats.insert(v->formats.begin() + column, format);
    Quiet quiet(v);
    v->setColumnCount(n + 1);
    // The rows' texts move one column right past the new one.
    for (int r = 0; r < v->topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = v->topLevelItem(r);
        // Runs from the right so that no text is overwritten before it has moved. With two columns
        // and a new one at 1, text 1 goes to 2 and text 1 is then emptied. With no columns yet,
        // nothing moves, so text given to a row earlier becomes that of the first column.
        for (int c = n; c > column; --c)
            item->setText(c, item->text(c - 1));
        if (column < n)
            item->setText(column, QString());
        for (int c = 0; c <= n; ++c)
            item->setTextAlignment(c, AlignmentOf(v->formats[static_cast<size_t>(c)]));
    }
    v->setHeaderLabels(labels);
    for (int c = 0; c <= n; ++c) {
        header->setTextAlignment(c, AlignmentOf(v->formats[static_cast<size_t>(c)]));
        if (widths[static_cast<size_t>(c)] >= 0)
            v->setColumnWidth(c, widths[static_cast<size_t>(c)]);
    }
    return column;
}

bool CListCtrl::DeleteColumn(int column)
{
    ListViewWidget* v = View(this);
    if (!v || column < 0 || column >= v->columnCount())
        return false;
    const int n = v->columnCount();
    QStringList labels;
    std::vector<int> widths;
    for (int i = 0; i < n; ++i) {
        if (i != column) {
            labels << v->headerItem()->text(i);
            widths.push_back(v->columnWidth(i));
        }
    }
    Quiet quiet(v);
    for (int r = 0; r < v->topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = v->topLevelItem(r);
        // The mirror of the shift in InsertColumn: from the left, each text takes the place of the
        // one before it. With three columns and column 0 deleted, text 1 goes to 0, then 2 to 1.
        for (int c = column; c + 1 < n; ++c)
            item->setText(c, item->text(c + 1));
    }
    v->formats.erase(v->formats.begin() + column);
    v->setColumnCount(n - 1);
    v->setHeaderLabels(labels);
    for (int c = 0; c < n - 1; ++c)
        v->setColumnWidth(c, widths[static_cast<size_t>(c)]);
    return true;
}

int CListCtrl::GetColumnWidth(int column) const
{
    ListViewWidget* v = View(this);
    return v && column >= 0 && column < v->columnCount() ? v->columnWidth(column) : 0;
}

bool CListCtrl::SetColumnWidth(int column, int width)
{
    ListViewWidget* v = View(this);
    if (!v || column < 0 || column >= v->columnCount())
        return false;
    // Both automatic widths give the same result, since Qt's resize takes the header as well as
    // the contents into account.
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER)
        v->resizeColumnToContents(column);
    else
        v->setColumnWidth(column, width);
    return true;
}

int CListCtrl::InsertItem(int index, const std::string& text, int image)
{
    LVITEM item;
    // A negative image leaves LVIF_IMAGE out, and the row is stored with image -1.
    item.mask = LVIF_TEXT | (image >= 0 ? LVIF_IMAGE : 0);
    item.iItem = index;
    item.text = text;
    item.iImage = image;
    return InsertItem(item);
}

int CListCtrl::InsertItem(const LVITEM& in)
{
    ListViewWidget* v = View(this);
    if (!v)
        return -1;
    const int n = v->topLevelItemCount();
    // A negative or too large index appends: with 3 rows, both -1 and 7 become 3. The adjusted
    // index is what the caller gets back.
    const int index = in.iItem < 0 || in.iItem > n ? n : in.iItem;
    auto* item = new QTreeWidgetItem;
    if (in.mask & LVIF_TEXT)
        item->setText(0, ToQt(in.text));
    // Data, image and alignment are set while the item is still outside the tree, where changes
    // raise no signals.
    item->setData(0, kDataRole, QVariant::fromValue(static_cast<qlonglong>((in.mask & LVIF_PARAM) ? in.lParam : 0)));
    item->setData(0, kImageRole, (in.mask & LVIF_IMAGE) ? in.iImage : -1);
    for (int c = 0; c < v->columnCount(); ++c)
        item->setTextAlignment(c, AlignmentOf(v->formats[static_cast<size_t>(c)]));
    {
        Quiet quiet(v);
        v->insertTopLevelItem(index, item);
        if (v->exStyle & LVS_EX_CHECKBOXES) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
        }
        v->ApplyImage(item);
        // Last in the quiet block, so that the starting state, including an unchecked box, counts
        // as known and the insertion sends no LVN_ITEMCHANGED.
        item->setData(0, kKnownStateRole, v->StateOf(item));
    }
    // Outside the quiet block on purpose of effect: a state asked for by the caller is reported to
    // the parent like any later change.
    if ((in.mask & LVIF_STATE) && in.stateMask)
        SetItemState(index, in.state, in.stateMask);
    return index;
}

bool CListCtrl::SetItemText(int row, int subItem, const std::string& text)
{
    ListViewWidget* v = View(this);
    QTreeWidgetItem* item = Row(v, row);
    // Column 0 is accepted even before any column exists; InsertColumn then keeps that text.
    if (!item || subItem < 0 || subItem >= std::max(1, v->columnCount()))
        return false;
    Quiet quiet(v);
    item->setText(subItem, ToQt(text));
    return true;
}

std::string CListCtrl::GetItemText(int row, int subItem) const
{
    QTreeWidgetItem* item = Row(View(this), row);
    return item && subItem >= 0 ? FromQt(item->text(subItem)) : std::string();
}

bool CListCtrl::SetItemData(int row, DWORD_PTR data)
{
    QTreeWidgetItem* item = Row(View(this), row);
    if (!item)
        return false;
    // Writing a role raises itemChanged, which would compare all rows although no state has
    // changed.
    Quiet quiet(View(this));
    item->setData(0, kDataRole, QVariant::fromValue(static_cast<qlonglong>(data)));
    return true;
}

DWORD_PTR CListCtrl::GetItemData(int row) const
{
    QTreeWidgetItem* item = Row(View(this), row);
    return item ? static_cast<DWORD_PTR>(item->data(0, kDataRole).toLongLong()) : 0;
}

// Applies only the parts named in the mask. Text goes to iSubItem, the rest to the row as a whole.
// State comes last because it alone sends notices, so the parent's handler sees the new text, data
// and image.
bool CListCtrl::SetItem(const LVITEM& in)
{
    ListViewWidget* v = View(this);
    QTreeWidgetItem* item = Row(v, in.iItem);
    if (!item)
        return false;
    if (in.mask & LVIF_TEXT)
        SetItemText(in.iItem, in.iSubItem, in.text);
    if (in.mask & LVIF_PARAM)
        SetItemData(in.iItem, static_cast<DWORD_PTR>(in.lParam));
    if (in.mask & LVIF_IMAGE) {
        Quiet quiet(v);
        item->setData(0, kImageRole, in.iImage);
        v->ApplyImage(item);
    }
    if (in.mask & LVIF_STATE)
        SetItemState(in.iItem, in.state, in.stateMask);
    return true;
}

bool CListCtrl::GetItem(LVITEM* out) const
{
    ListViewWidget* v = View(this);
    QTreeWidgetItem* item = out ? Row(v, out->iItem) : nullptr;
    if (!item)
        return false;
    if (out->mask & LVIF_TEXT)
        out->text = FromQt(item->text(out->iSubItem));
    if (out->mask & LVIF_PARAM)
        out->lParam = static_cast<LPARAM>(item->data(0, kDataRole).toLongLong());
    if (out->mask & LVIF_IMAGE)
        out->iImage = item->data(0, kImageRole).toInt();
    // A stateMask of 0 asks for all the bits, not for none.
    if (out->mask & LVIF_STATE)
        out->state = v->StateOf(item) & (out->stateMask ? out->stateMask : 0xFFFFFFFF);
    return true;
}

int CListCtrl::GetItemCount() const
{
    ListViewWidget* v = View(this);
    return v ? v->topLevelItemCount() : 0;
}

bool CListCtrl::DeleteItem(int row)
{
    ListViewWidget* v = View(this);
    QTreeWidgetItem* item = Row(v, row);
    if (!item)
        return false;
    {
        // Removing a row can move the selection and the current item; the signals for that would
        // otherwise run the parent's handler in the middle of the removal.
        Quiet quiet(v);
        delete v->takeTopLevelItem(row);
    }
    // Sent once the row is gone, so iItem is its former index and may already name the row that
    // followed it.
    NMLISTVIEW nm;
    nm.hdr.code = LVN_DELETEITEM;
    nm.iItem = row;
    v->Notify(nm);
    return true;
}

bool CListCtrl::DeleteAllItems()
{
    ListViewWidget* v = View(this);
    if (!v)
        return false;
    // Clears the rows and keeps the columns. No LVN_DELETEITEM is sent for them.
    Quiet quiet(v);
    v->clear();
    return true;
}

bool CListCtrl::SetCheck(int row, bool check)
{
    ListViewWidget* v = View(this);
    QTreeWidgetItem* item = Row(v, row);
    // Without the check box style the call is refused, so no check data appears on rows that
    // should show no box.
    if (!item || !(v->exStyle & LVS_EX_CHECKBOXES))
        return false;
    item->setCheckState(0, check ? Qt::Checked : Qt::Unchecked); // LVN_ITEMCHANGED follows
    return true;
}

bool CListCtrl::GetCheck(int row) const
{
    QTreeWidgetItem* item = Row(View(this), row);
    return item && item->checkState(0) == Qt::Checked;
}

// Changes only the bits in the mask and does not hold a Quiet, so the parent is told as if the
// user had made the change. Row -1 succeeds even on an empty list.
bool CListCtrl::SetItemState(int row, UINT state, UINT mask)
{
    ListViewWidget* v = View(this);
    if (!v)
        return false;
    if (row == -1) { // every item
        for (int i = 0; i < v->topLevelItemCount(); ++i)
            SetItemState(i, state, mask);
        return true;
    }
    QTreeWidgetItem* item = Row(v, row);
    if (!item)
        return false;
    if (mask & LVIS_SELECTED)
        item->setSelected((state & LVIS_SELECTED) != 0);
    // Focus can be given but not taken away. NoUpdate moves the current item alone; Qt's default
    // would change the selection with it.
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
        v->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    // State image 2 checks the row and any other index unchecks it: 0x2000 >> 12 is 2, 0x1000 >>
    // 12 is 1.
    if ((mask & LVIS_STATEIMAGEMASK) && (v->exStyle & LVS_EX_CHECKBOXES))
        item->setCheckState(0, ((state & LVIS_STATEIMAGEMASK) >> 12) == 2 ? Qt::Checked : Qt::Unchecked);
    // Picks up whatever the signals above have not reported; when they have told it all, this
    // sends nothing.
    v->ReportChanges();
    return true;
}

UINT CListCtrl::GetItemState(int row, UINT mask) const
{
    ListViewWidget* v = View(this);
    QTreeWidgetItem* item = Row(v, row);
    return item ? (v->StateOf(item) & mask) : 0;
}

int CListCtrl::GetNextItem(int start, UINT flags) const
{
    ListViewWidget* v = View(this);
    if (!v)
        return -1;
    // The search begins after start, so -1 includes row 0. With rows 1 and 4 selected, passing
    // each result back in gives 1, 4, then -1. Several flags must all match, and no flags match
    // any row.
    for (int i = std::max(0, start + 1); i < v->topLevelItemCount(); ++i) {
        const UINT s = v->StateOf(v->topLevelItem(i));
        if ((flags & LVNI_SELECTED) && !(s & LVIS_SELECTED))
            continue;
        if ((flags & LVNI_FOCUSED) && !(s & LVIS_FOCUSED))
            continue;
        return i;
    }
    return -1;
}

UINT CListCtrl::GetSelectedCount() const
{
    ListViewWidget* v = View(this);
    return v ? static_cast<UINT>(v->selectedItems().size()) : 0;
}

// The second parameter is ignored.
bool CListCtrl::EnsureVisible(int row, bool)
{
    ListViewWidget* v = View(this);
    QTreeWidgetItem* item = Row(v, row);
    if (!item)
        return false;
    v->scrollToItem(item);
    return true;
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const
{
    ListViewWidget* v = View(this);
    if (!v)
        return -1;
    QTreeWidgetItem* item = v->itemAt(QPoint(point.x, point.y));
    if (!item) {
        if (flags)
            *flags = LVHT_NOWHERE;
        return -1;
    }
    // A row without an icon counts as label throughout. The caller may pass null when the index is
    // enough.
    if (flags)
        *flags = point.x < v->iconSize().width() && !item->icon(0).isNull() ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
    return v->indexOfTopLevelItem(item);
}

bool CListCtrl::GetItemRect(int row, CRect* rect) const
{
    ListViewWidget* v = View(this);
    QTreeWidgetItem* item = Row(v, row);
    if (!item || !rect)
        return false;
    // The rectangle spans the full client width, whatever the columns cover. Its bottom is
    // exclusive: a row at y 40 of height 20 gives 40 to 60, where QRect::bottom() would say 59.
    // Rows scrolled off the top have negative values.
    const QRect r = v->visualItemRect(item);
    *rect = CRect(0, r.y(), v->viewport()->width(), r.y() + r.height());
    return true;
}

int CListCtrl::GetTopIndex() const
{
    ListViewWidget* v = View(this);
    if (!v)
        return 0;
    // Probes one pixel inside the corner; an empty list answers 0, not -1.
    QTreeWidgetItem* top = v->itemAt(QPoint(1, 1));
    return top ? v->indexOfTopLevelItem(top) : 0;
}

int CListCtrl::GetCountPerPage() const
{
    ListViewWidget* v = View(this);
    if (!v)
        return 0;
    // An empty list has no row to measure, so the height is estimated from the font. The division
    // drops a partly visible row: 200 pixels with rows of 18 give 11.
    const int row =
        v->topLevelItemCount() ? v->visualItemRect(v->topLevelItem(0)).height() : v->fontMetrics().height() + 4;
    return row > 0 ? v->viewport()->height() / row : 0;
}

DWORD CListCtrl::SetExtendedStyle(DWORD exStyle)
{
    ListViewWidget* v = View(this);
    if (!v)
        return 0;
    // Replaces the whole style, so a caller adding one bit must include those from
    // GetExtendedStyle. exStyle is set before ApplyCheckBoxes, and the rows are touched only when
    // the check box bit flips.
    const DWORD old = v->exStyle;
    v->exStyle = exStyle;
    if ((old ^ exStyle) & LVS_EX_CHECKBOXES)
        ApplyCheckBoxes(v);
    v->setAllColumnsShowFocus((exStyle & LVS_EX_FULLROWSELECT) != 0);
    return old;
}

DWORD CListCtrl::GetExtendedStyle() const
{
    ListViewWidget* v = View(this);
    return v ? v->exStyle : 0;
}

CImageList* CListCtrl::SetImageList(CImageList* images, int kind)
{
    ListViewWidget* v = View(this);
    // State images are not taken, as the check boxes are Qt's own. All other kinds share one list,
    // so setting one replaces another.
    if (!v || kind == LVSIL_STATE)
        return nullptr;
    CImageList* old = v->images;
    v->images = images;
    if (images && images->IsCreated())
        v->setIconSize(QSize(images->GetImageSize().cx, images->GetImageSize().cy));
    Quiet quiet(v);
    // Each row keeps its image index, so the icons can be made again from the new list; a null
    // list clears them but leaves the indexes for a later one.
    for (int i = 0; i < v->topLevelItemCount(); ++i)
        v->ApplyImage(v->topLevelItem(i));
    return old;
}

CImageList* CListCtrl::GetImageList(int kind) const
{
    ListViewWidget* v = View(this);
    return v && kind != LVSIL_STATE ? v->images : nullptr;
}
