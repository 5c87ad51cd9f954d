/*
 * Implements the tree control on a QTreeWidget. An HTREEITEM is the address of a QTreeWidgetItem,
 * accepted only while it is in the widget's live set, so insertion and deletion must keep that set
 * in step. Item data, images and kept state bits lie in item roles, from which ApplyLook derives
 * font and icon. User actions reach the owner as notifications: TreeSelectionModel asks before a
 * selection changes, and the signals connected in CreateControlWidget report selection and
 * expansion. Quiet suppresses these while the program itself changes the tree. Handlers may
 * destroy the window, hence the repeated FromHandle checks.
 */
#include "platform/window/TreeCtrl.h"

#include "platform/draw/DCInternal.h"
#include "platform/draw/ImageList.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/system/Text.h"
#include "platform/window/ItemPictureDelegate.h"
#include "platform/window/WndInternal.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTreeWidget>
#include <map>
#include <unordered_set>
#include <utility>

namespace {

// Roles on column 0 that hold what the control must give back: the caller's value, the two image
// indexes and the state bits. They start at Qt::UserRole to stay clear of the roles Qt uses
// itself.
constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;
constexpr int kStateRole = Qt::UserRole + 3;
// The state bits the tree keeps itself (the rest follow from the view).
constexpr UINT kKeptState = TVIS_BOLD | TVIS_FOCUSED | TVIS_CUT | TVIS_DROPHILITED | TVIS_STATEIMAGEMASK;

class TreeWidget;

// Asks the parent before the current item changes (TVN_SELCHANGING may refuse).
class TreeSelectionModel : public QItemSelectionModel
{
public:
    TreeSelectionModel(QAbstractItemModel* model, TreeWidget* tree) : QItemSelectionModel(model), m_tree(tree) {}
    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;

private:
    TreeWidget* m_tree;
    // The index whose selection the owner refused last. Being persistent, it follows its row when
    // others are inserted and turns invalid when the row is removed.
    QPersistentModelIndex m_refused;
};

class TreeWidget : public ScrollingControlWidget<QTreeWidget>
{
public:
    using ScrollingControlWidget<QTreeWidget>::ScrollingControlWidget;
    bool quiet = false; // inserting, deleting, expanding for the program: no notifications
    CImageList* images = nullptr;
    // The items that exist now. A handle is looked up here before it is dereferenced, so one to a
    // deleted item is turned away instead of read.
    std::unordered_set<QTreeWidgetItem*> live;
    COLORREF bk = CLR_NONE;
    COLORREF text = CLR_NONE;
    bool showSelectionAlways = false; // TVS_SHOWSELALWAYS
    // Taken from the palette once, before ShowSelectionFocused first changes it; invalid until
    // then.
    QColor focusHighlight;            // the selection's colours while the tree has the focus
    QColor focusHighlightText;
    QTreeWidgetItem* dropHilite = nullptr;
    // Icons by the cache keys of their normal and selected pictures; mutable because the const
    // IconFor fills it.
    mutable std::map<std::pair<qint64, qint64>, QIcon> icons;

    CWnd* Window() const { return WindowOfWidget(this); }

    // Returns the owner's answer, where non-zero means refused or handled. Without a window the
    // answer is 0, which lets the action go ahead.
    LRESULT Notify(NMHDR& hdr)
    {
        CWnd* w = Window();
        return w ? WndAccess::Notify(*w, hdr) : 0;
    }

    LRESULT NotifyCode(UINT code)
    {
        NMHDR hdr;
        hdr.code = code;
        return Notify(hdr);
    }

    // Selection and expansion are read from the view at the time of the call, and the other bits
    // from the state role. A null item, as when nothing was selected before, gives a null handle
    // without state.
    TVITEM Describe(QTreeWidgetItem* item) const
    {
        TVITEM t;
        t.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
        t.hItem = reinterpret_cast<HTREEITEM>(item);
        if (item) {
            t.lParam = static_cast<LPARAM>(item->data(0, kDataRole).toLongLong());
            t.state = item->data(0, kStateRole).toUInt() | (item->isSelected() ? TVIS_SELECTED : 0) |
                      (item->isExpanded() ? TVIS_EXPANDED : 0);
            t.stateMask = 0xFFFF;
        }
        return t;
    }

    // How a selection change came about: by the mouse or the keys being handled, or the program.
    UINT Action() const
    {
        // The message counts only if it was sent to this tree: a selection the program makes while
        // another window handles a click is reported as TVC_UNKNOWN.
        const MSG* m = CWnd::GetCurrentMessage();
        if (m && m->hwnd == (Window() ? Window()->GetSafeHwnd() : nullptr)) {
            if (m->message >= WM_MOUSEFIRST && m->message <= WM_MOUSELAST)
                return TVC_BYMOUSE;
            if (m->message >= WM_KEYFIRST && m->message <= WM_KEYLAST)
                return TVC_BYKEYBOARD;
        }
        return TVC_UNKNOWN;
    }

    bool AllowSelection(QTreeWidgetItem* from, QTreeWidgetItem* to)
    {
        NMTREEVIEW nm;
        nm.hdr.code = TVN_SELCHANGING;
        nm.action = Action();
        nm.itemOld = Describe(from);
        nm.itemNew = Describe(to);
        return Notify(nm.hdr) == 0;
    }

    // Removes an item and its whole subtree from the live set without deleting anything. It must
    // run while the children are still attached, since it finds them through the item.
    void Forget(QTreeWidgetItem* item)
    {
        for (int i = 0; i < item->childCount(); ++i)
            Forget(item->child(i));
        if (dropHilite == item)
            dropHilite = nullptr;
        live.erase(item);
    }

    // Reports children before their parent, so an owner that frees data by item still finds the
    // parent valid. Call it before Forget and the deletion, as handlers may use the handles.
    void SendDeleteNotifications(QTreeWidgetItem* item)
    {
        for (int i = 0; i < item->childCount(); ++i)
            SendDeleteNotifications(item->child(i));
        NMTREEVIEW nm;
        nm.hdr.code = TVN_DELETEITEM;
        nm.itemOld = Describe(item);
        Notify(nm.hdr);
    }

    QIcon IconFor(int image, int selected) const
    {
        if (!images || image < 0 || image >= images->GetImageCount())
            return {};
        // A selected image outside the list falls back to the normal one: in a list of 3, image 1
        // with selected image 7 shows picture 1 in both states.
        const int sel = selected >= 0 && selected < images->GetImageCount() ? selected : image;
        const CBitmap* normalBitmap = images->GetImage(image);
        const CBitmap* selectedBitmap = images->GetImage(sel);
        const QImage* normalImage = normalBitmap ? BitmapImage(*normalBitmap) : nullptr;
        const QImage* selectedImage = selectedBitmap ? BitmapImage(*selectedBitmap) : nullptr;
        // The same pictures give the same icon, so that an item's look is known again
        // (the delegate keeps its pictures by it); a picture changed in the list is
        // another picture.
        const std::pair<qint64, qint64> key(normalImage ? normalImage->cacheKey() : 0,
                                            selectedImage ? selectedImage->cacheKey() : 0);
        if (const auto found = icons.find(key); found != icons.end())
            return found->second;
        QIcon icon;
        if (normalImage)
            icon.addPixmap(QPixmap::fromImage(*normalImage), QIcon::Normal);
        if (selectedImage)
            icon.addPixmap(QPixmap::fromImage(*selectedImage), QIcon::Selected);
        // Pictures that changed leave icons under old keys behind. Dropping the whole cache at 256
        // entries bounds it, and items keep their own copies of the icons.
        if (icons.size() >= 256)
            icons.clear();
        icons.emplace(key, icon);
        return icon;
    }

    // Derives font and icon from the roles, so it must run again after a change of state bits or
    // images, of the image list or of the tree's font.
    void ApplyLook(QTreeWidgetItem* item) const
    {
        const UINT state = item->data(0, kStateRole).toUInt();
        if (state & (TVIS_BOLD | TVIS_FOCUSED)) {
            QFont f = font();
            f.setBold((state & TVIS_BOLD) != 0);
            f.setUnderline((state & TVIS_FOCUSED) != 0); // the "hot" mark
            item->setFont(0, f);
        } else {
            item->setData(0, Qt::FontRole, QVariant()); // the tree's own font
        }
        item->setIcon(0, IconFor(item->data(0, kImageRole).toInt(), item->data(0, kSelectedImageRole).toInt()));
    }

    // Covers the descendants but not the item itself, which suits the invisible root it is called
    // with.
    void ApplyLookAll(QTreeWidgetItem* item) const
    {
        for (int i = 0; i < item->childCount(); ++i) {
            ApplyLook(item->child(i));
            ApplyLookAll(item->child(i));
        }
    }
};

// Mouse, keys and setCurrentItem come through here, so this is where the owner can refuse. The
// question is skipped for the item that is already current and while the tree is quiet.
void TreeSelectionModel::setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command)
{
    if (!m_tree->quiet && index != currentIndex()) {
        QTreeWidgetItem* from = m_tree->itemFromIndex(currentIndex());
        QTreeWidgetItem* to = m_tree->itemFromIndex(index);
        if (!m_tree->AllowSelection(from, to)) {
            // The view may follow a refused change of the current item with a separate select
            // call. Remembering the index lets both select overloads drop that call; otherwise the
            // refused row would be highlighted while another stays current.
            m_refused = index;
            return;
        }
    }
    // An accepted change ends the earlier refusal, so that item can be selected again.
    m_refused = QPersistentModelIndex();
    QItemSelectionModel::setCurrentIndex(index, command);
}

void TreeSelectionModel::select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command)
{
    if (m_refused.isValid() && index == m_refused)
        return;
    QItemSelectionModel::select(index, command);
}

void TreeSelectionModel::select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command)
{
    if (m_refused.isValid() && selection.contains(m_refused))
        return;
    QItemSelectionModel::select(selection, command);
}

// Silences selection and expansion notifications for a scope. The earlier value is put back rather
// than false, so scopes may nest. The widget must outlive the scope.
class Quiet
{
public:
    explicit Quiet(TreeWidget* w) : m_w(w), m_saved(w->quiet) { w->quiet = true; }
    ~Quiet() { m_w->quiet = m_saved; }

private:
    TreeWidget* m_w;
    bool m_saved;
};

// A tree that shows its selection while it has no focus draws it then in the
// platform's colours for that, the button face behind the button text, and in the
// highlight colours while it has the focus: the user sees where the keyboard is.
void ShowSelectionFocused(TreeWidget* t, bool focused)
{
    const auto colour = [](COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); };
    QPalette pal = t->palette();
    // The first call has to find the original palette: afterwards the highlight may hold the
    // button colours, and the real ones could not be recovered.
    if (!t->focusHighlight.isValid()) {
        t->focusHighlight = pal.color(QPalette::Active, QPalette::Highlight);
        t->focusHighlightText = pal.color(QPalette::Active, QPalette::HighlightedText);
    }
    const QColor back = focused ? t->focusHighlight : colour(GetSysColor(COLOR_BTNFACE));
    const QColor text = focused ? t->focusHighlightText : colour(GetSysColor(COLOR_BTNTEXT));
    // Setting a palette makes the widget repaint, so nothing is done when the colours are already
    // right.
    if (pal.color(QPalette::Active, QPalette::Highlight) == back &&
        pal.color(QPalette::Active, QPalette::HighlightedText) == text)
        return;
    // Both groups get the same colours, so the look follows the focus given here and not whether
    // the top-level window is active.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight, back);
        pal.setColor(group, QPalette::HighlightedText, text);
    }
    t->setPalette(pal);
}

// Null when the window has no widget yet or no longer, or one of another kind; callers must test
// for it.
TreeWidget* Tree(const CWnd* w)
{
    return dynamic_cast<TreeWidget*>(FrameWidget(w));
}

// Turns a handle into an item, or null for a null tree, a null handle, TVI_ROOT or an item that is
// gone. The pointer is only compared, not followed, so a stale handle does no harm here.
QTreeWidgetItem* ItemOf(const TreeWidget* t, HTREEITEM h)
{
    auto* item = reinterpret_cast<QTreeWidgetItem*>(h);
    return t && t->live.count(item) ? item : nullptr;
}

HTREEITEM Handle(QTreeWidgetItem* item)
{
    return reinterpret_cast<HTREEITEM>(item);
}

// Counts the descendants, open or closed, without the item itself. A root with two children, one
// of which has three of its own, gives 5.
UINT CountItems(const QTreeWidgetItem* item)
{
    UINT n = 0;
    for (int i = 0; i < item->childCount(); ++i)
        n += 1 + CountItems(item->child(i));
    return n;
}

// The rectangle of an item's text in client coordinates.
QRect LabelRect(const TreeWidget* t, QTreeWidgetItem* item)
{
    const QRect r = t->visualItemRect(item);
    int left = r.left();
    // The text starts 4 pixels after the icon. With the row's content at x 20, a 16 pixel icon and
    // a text 50 wide, the label runs from x 40 and is 56 wide.
    if (!item->icon(0).isNull())
        left += t->iconSize().width() + 4;
    const QFontMetrics fm(item->font(0));
    const int width = fm.horizontalAdvance(item->text(0)) + 6;
    return QRect(left, r.top(), width, r.height());
}

} // namespace

bool CTreeCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, "SysTreeView32", "", style, rect, parent, id);
}

QWidget* CTreeCtrl::CreateControlWidget(QWidget* parentClient, const CREATESTRUCT& cs)
{
    auto* t = new TreeWidget(parentClient);
    t->setFocusPolicy(Qt::ClickFocus);
    t->setColumnCount(1);
    t->header()->hide();
    t->setUniformRowHeights(true);
    t->setItemDelegate(new ItemPictureDelegate(t));
    t->setRootIsDecorated((cs.style & TVS_LINESATROOT) != 0);
    t->setExpandsOnDoubleClick(true);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setFrameShape((cs.style & WS_BORDER) || (cs.dwExStyle & WS_EX_CLIENTEDGE) ? QFrame::StyledPanel
                                                                                 : QFrame::NoFrame);
    if (cs.style & TVS_SHOWSELALWAYS) {
        t->showSelectionAlways = true;
        // The tree starts without the focus; this call also saves the original highlight colours.
        ShowSelectionFocused(t, false);
    }
    // The view does not delete the selection model it gives up, so the old one is fetched before
    // the exchange and deleted after it.
    QItemSelectionModel* old = t->selectionModel();
    auto* selection = new TreeSelectionModel(t->model(), t);
    t->setSelectionModel(selection);
    delete old;
    // Connected to the new model, since signals of the replaced one would no longer come. It fires
    // after the change, when TreeSelectionModel has already had the owner's consent.
    QObject::connect(selection, &QItemSelectionModel::currentChanged, t,
                     [t](const QModelIndex& nowIndex, const QModelIndex& beforeIndex) {
                         if (t->quiet)
                             return;
                         QTreeWidgetItem* now = t->itemFromIndex(nowIndex);
                         QTreeWidgetItem* before = t->itemFromIndex(beforeIndex);
                         NMTREEVIEW nm;
                         nm.hdr.code = TVN_SELCHANGED;
                         nm.action = t->Action();
                         nm.itemOld = t->Describe(before);
                         nm.itemNew = t->Describe(now);
                         t->Notify(nm.hdr);
                     });
    // Qt reports an expansion after it has happened, while TVN_ITEMEXPANDING has to ask
    // beforehand. A refusal is therefore carried out by reversing the change, quietly, as the
    // reversal would otherwise raise the same question again.
    auto expansion = [t](QTreeWidgetItem* item, bool expanded) {
        if (t->quiet || !t->live.count(item))
            return;
        NMTREEVIEW nm;
        nm.hdr.code = TVN_ITEMEXPANDING;
        nm.action = expanded ? TVE_EXPAND : TVE_COLLAPSE;
        nm.itemNew = t->Describe(item);
        if (t->Notify(nm.hdr) != 0) {
            // Refused: the item stays as it was.
            Quiet quiet(t);
            item->setExpanded(!expanded);
            return;
        }
        nm.hdr.code = TVN_ITEMEXPANDED;
        nm.itemNew = t->Describe(item);
        t->Notify(nm.hdr);
    };
    QObject::connect(t, &QTreeWidget::itemExpanded, t, [expansion](QTreeWidgetItem* i) { expansion(i, true); });
    QObject::connect(t, &QTreeWidget::itemCollapsed, t, [expansion](QTreeWidgetItem* i) { expansion(i, false); });
    return t;
}

LRESULT CTreeCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    TreeWidget* t = Tree(this);
    if (!t)
        return CWnd::DefWindowProc(message, wParam, lParam);
    // Kept before a handler runs. A handler may destroy this window, and looking the handle up
    // afterwards shows whether the widget may still be used.
    const HWND h = GetSafeHwnd();
    switch (message) {
    case WM_LBUTTONDBLCLK:
        // The owner may take the double click for itself: then the tree does not expand.
        if (t->NotifyCode(NM_DBLCLK) != 0 || !CWnd::FromHandle(h))
            return 0;
        return CWnd::DefWindowProc(message, wParam, lParam);
    case WM_LBUTTONUP: {
        // The release is handled first, so the owner hears of the click when the tree is done with
        // it; its answer is not used.
        const LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
        if (CWnd::FromHandle(h))
            t->NotifyCode(NM_CLICK);
        return r;
    }
    case WM_RBUTTONDOWN:
        return 0; // a right click does not select
    case WM_RBUTTONUP:
        if (t->NotifyCode(NM_RCLICK) != 0 || !CWnd::FromHandle(h))
            return 0;
        return CWnd::DefWindowProc(message, wParam, lParam);
    case WM_KEYDOWN: {
        NMTVKEYDOWN kd;
        kd.hdr.code = TVN_KEYDOWN;
        kd.wVKey = static_cast<WORD>(wParam);
        kd.flags = static_cast<UINT>(lParam);
        // The owner's answer to TVN_KEYDOWN is ignored. Only Return can be taken away from the
        // tree, by a non-zero answer to NM_RETURN.
        t->Notify(kd.hdr);
        if (!CWnd::FromHandle(h))
            return 0;
        if (wParam == VK_RETURN && (t->NotifyCode(NM_RETURN) != 0 || !CWnd::FromHandle(h)))
            return 0;
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The base class goes first and the colours follow, so the owner's focus handler finds the
        // tree in its new state.
        CWnd::DefWindowProc(message, wParam, lParam);
        if (t->showSelectionAlways)
            ShowSelectionFocused(t, message == WM_SETFOCUS);
        t->NotifyCode(message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    // Tells a dialog to leave the arrow keys and characters to the tree instead of using them to
    // move between controls.
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT: {
        const LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
        t->ApplyLookAll(t->invisibleRootItem()); // bold and hot items follow the new font
        return r;
    }
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

// Places a new item under its parent and returns its handle. A null parent or TVI_ROOT means the
// top level; a handle that is not a live item makes the call fail with null instead of inserting
// elsewhere.
HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCT& insert)
{
    TreeWidget* t = Tree(this);
    if (!t)
        return nullptr;
    QTreeWidgetItem* parent = nullptr;
    if (insert.hParent && insert.hParent != TVI_ROOT) {
        parent = ItemOf(t, insert.hParent);
        if (!parent)
            return nullptr;
    }
    QTreeWidgetItem* container = parent ? parent : t->invisibleRootItem();
    const TVITEM& in = insert.item;
    const QString text = ToQt(in.text);
    int index = container->childCount();
    if (insert.hInsertAfter == TVI_FIRST) {
        index = 0;
    } else if (insert.hInsertAfter == TVI_SORT) {
        index = 0;
        // Finds the place in siblings that are already sorted. Equal texts are passed over, so
        // among "apple" and "Pear" a new "pear" gets index 2, behind its equal.
        while (index < container->childCount() && CompareNoCase(FromQt(container->child(index)->text(0)), in.text) <= 0)
            ++index;
    } else if (insert.hInsertAfter && insert.hInsertAfter != TVI_LAST) {
        QTreeWidgetItem* after = ItemOf(t, insert.hInsertAfter);
        // The item to insert after must have the same parent, null for both at the top level.
        // Otherwise the index stays at the end.
        if (after && after->parent() == parent)
            index = container->indexOfChild(after) + 1;
    }
    Quiet quiet(t);
    auto* item = new QTreeWidgetItem;
    item->setText(0, (in.mask & TVIF_TEXT) ? text : QString());
    item->setData(0, kDataRole, QVariant::fromValue(static_cast<qlonglong>((in.mask & TVIF_PARAM) ? in.lParam : 0)));
    // Without the mask bits both images are 0, so the item shows the first picture of the list if
    // there is one.
    item->setData(0, kImageRole, (in.mask & TVIF_IMAGE) ? in.iImage : 0);
    item->setData(0, kSelectedImageRole, (in.mask & TVIF_SELECTEDIMAGE) ? in.iSelectedImage : 0);
    // Selection and expansion are left out here because the view keeps them; TVIS_EXPANDED is
    // applied once the item is in the tree.
    item->setData(0, kStateRole, (in.mask & TVIF_STATE) ? (in.state & in.stateMask & kKeptState) : 0u);
    // Shows the expand button before there are children, so that an owner can add them when
    // TVN_ITEMEXPANDING arrives.
    if ((in.mask & TVIF_CHILDREN) && in.cChildren)
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    container->insertChild(index, item);
    // From here on the handle is accepted by the other methods.
    t->live.insert(item);
    t->ApplyLook(item);
    // The view, not the item, holds the expanded state, so this has no effect before insertChild.
    if ((in.mask & TVIF_STATE) && (in.stateMask & TVIS_EXPANDED) && (in.state & TVIS_EXPANDED))
        item->setExpanded(true);
    return Handle(item);
}

HTREEITEM CTreeCtrl::InsertItem(const std::string& text, HTREEITEM parent, HTREEITEM after)
{
    return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(const std::string& text, int image, int selectedImage, HTREEITEM parent,
                                HTREEITEM after)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, const std::string& text, int image, int selectedImage, UINT state,
                                UINT stateMask, LPARAM lParam, HTREEITEM parent, HTREEITEM after)
{
    TVINSERTSTRUCT in;
    in.hParent = parent;
    in.hInsertAfter = after;
    in.item.mask = mask;
    in.item.text = text;
    in.item.iImage = image;
    in.item.iSelectedImage = selectedImage;
    in.item.state = state;
    in.item.stateMask = stateMask;
    in.item.lParam = lParam;
    return InsertItem(in);
}

// Deletes an item with its subtree. A null handle means the root here and empties the whole tree,
// so callers must check a handle that came from a failed search.
bool CTreeCtrl::DeleteItem(HTREEITEM h)
{
    TreeWidget* t = Tree(this);
    if (!t)
        return false;
    if (h == TVI_ROOT || h == nullptr)
        return DeleteAllItems();
    QTreeWidgetItem* item = ItemOf(t, h);
    if (!item)
        return false;
    const HWND self = GetSafeHwnd();
    t->SendDeleteNotifications(item);
    // A handler of TVN_DELETEITEM may have destroyed the window or deleted the item itself; going
    // on would then delete it twice.
    if (!CWnd::FromHandle(self) || !t->live.count(item))
        return false;
    // Deleting the current item makes the view choose another. Quiet keeps this from being put to
    // the owner as a selection change.
    Quiet quiet(t);
    // Must precede the delete, which destroys the children that Forget walks through.
    t->Forget(item);
    delete item;
    return true;
}

bool CTreeCtrl::DeleteAllItems()
{
    TreeWidget* t = Tree(this);
    if (!t)
        return false;
    const HWND self = GetSafeHwnd();
    QTreeWidgetItem* root = t->invisibleRootItem();
    for (int i = 0; i < root->childCount(); ++i)
        t->SendDeleteNotifications(root->child(i));
    if (!CWnd::FromHandle(self))
        return false;
    // The notices above do not depend on quiet; this silences the selection changes that clearing
    // causes.
    Quiet quiet(t);
    // Every handle given out so far becomes invalid at once.
    t->live.clear();
    t->dropHilite = nullptr;
    t->clear();
    return true;
}

std::string CTreeCtrl::GetItemText(HTREEITEM h) const
{
    QTreeWidgetItem* item = ItemOf(Tree(this), h);
    return item ? FromQt(item->text(0)) : std::string();
}

bool CTreeCtrl::SetItemText(HTREEITEM h, const std::string& text)
{
    QTreeWidgetItem* item = ItemOf(Tree(this), h);
    if (!item)
        return false;
    item->setText(0, ToQt(text));
    return true;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM h) const
{
    QTreeWidgetItem* item = ItemOf(Tree(this), h);
    return item ? static_cast<DWORD_PTR>(item->data(0, kDataRole).toLongLong()) : 0;
}

bool CTreeCtrl::SetItemData(HTREEITEM h, DWORD_PTR data)
{
    QTreeWidgetItem* item = ItemOf(Tree(this), h);
    if (!item)
        return false;
    item->setData(0, kDataRole, QVariant::fromValue(static_cast<qlonglong>(data)));
    return true;
}

bool CTreeCtrl::GetItemImage(HTREEITEM h, int& image, int& selectedImage) const
{
    QTreeWidgetItem* item = ItemOf(Tree(this), h);
    if (!item)
        return false;
    image = item->data(0, kImageRole).toInt();
    selectedImage = item->data(0, kSelectedImageRole).toInt();
    return true;
}

bool CTreeCtrl::SetItemImage(HTREEITEM h, int image, int selectedImage)
{
    TreeWidget* t = Tree(this);
    QTreeWidgetItem* item = ItemOf(t, h);
    if (!item)
        return false;
    // Unchanged, nothing is drawn again (a map refreshes every item on every page).
    if (item->data(0, kImageRole).toInt() == image && item->data(0, kSelectedImageRole).toInt() == selectedImage &&
        item->data(0, kImageRole).isValid())
        return true;
    item->setData(0, kImageRole, image);
    item->setData(0, kSelectedImageRole, selectedImage);
    t->ApplyLook(item);
    return true;
}

UINT CTreeCtrl::GetItemState(HTREEITEM h, UINT mask) const
{
    TreeWidget* t = Tree(this);
    QTreeWidgetItem* item = ItemOf(t, h);
    return item ? (t->Describe(item).state & mask) : 0;
}

// Changes the bits named in mask and leaves the others. True means that the item exists, even if
// the owner refused the selection.
bool CTreeCtrl::SetItemState(HTREEITEM h, UINT state, UINT mask)
{
    TreeWidget* t = Tree(this);
    QTreeWidgetItem* item = ItemOf(t, h);
    if (!item)
        return false;
    const UINT kept = item->data(0, kStateRole).toUInt();
    const UINT keepMask = mask & kKeptState;
    // With TVIS_BOLD kept and both mask and state TVIS_CUT, the result has both bits; with state 0
    // and the same mask, bold alone remains.
    const UINT now = (kept & ~keepMask) | (state & keepMask);
    if (now != kept) {
        item->setData(0, kStateRole, now);
        t->ApplyLook(item);
    }
    if (mask & TVIS_EXPANDED) {
        // This scope ends before the selection below, so expanding is silent while selecting still
        // asks and informs the owner.
        Quiet quiet(t);
        item->setExpanded((state & TVIS_EXPANDED) != 0);
    }
    if (mask & TVIS_SELECTED) {
        // Clearing the bit on an item that is not current does nothing, so the selection of
        // another item survives.
        if (state & TVIS_SELECTED)
            SelectItem(h);
        else if (t->currentItem() == item)
            SelectItem(nullptr);
    }
    return true;
}

// out->hItem names the item, and out->mask says which fields are filled; the others keep their
// values.
bool CTreeCtrl::GetItem(TVITEM* out) const
{
    TreeWidget* t = Tree(this);
    QTreeWidgetItem* item = out ? ItemOf(t, out->hItem) : nullptr;
    if (!item)
        return false;
    if (out->mask & TVIF_TEXT)
        out->text = FromQt(item->text(0));
    if (out->mask & TVIF_PARAM)
        out->lParam = static_cast<LPARAM>(item->data(0, kDataRole).toLongLong());
    if (out->mask & TVIF_IMAGE)
        out->iImage = item->data(0, kImageRole).toInt();
    if (out->mask & TVIF_SELECTEDIMAGE)
        out->iSelectedImage = item->data(0, kSelectedImageRole).toInt();
    // A stateMask of 0 is taken as a request for all state bits, 0xFFFF.
    if (out->mask & TVIF_STATE)
        out->state = t->Describe(item).state & (out->stateMask ? out->stateMask : 0xFFFF);
    if (out->mask & TVIF_CHILDREN)
        out->cChildren = item->childCount() > 0 ? 1 : 0;
    return true;
}

bool CTreeCtrl::SetItem(const TVITEM& in)
{
    TreeWidget* t = Tree(this);
    QTreeWidgetItem* item = ItemOf(t, in.hItem);
    if (!item)
        return false;
    if (in.mask & TVIF_TEXT)
        item->setText(0, ToQt(in.text));
    if (in.mask & TVIF_PARAM)
        item->setData(0, kDataRole, QVariant::fromValue(static_cast<qlonglong>(in.lParam)));
    if (in.mask & TVIF_IMAGE)
        item->setData(0, kImageRole, in.iImage);
    if (in.mask & TVIF_SELECTEDIMAGE)
        item->setData(0, kSelectedImageRole, in.iSelectedImage);
    // One call covers both images; SetItemState renews the look itself if the kept bits change.
    t->ApplyLook(item);
    if (in.mask & TVIF_STATE)
        SetItemState(in.hItem, in.state, in.stateMask);
    return true;
}

// Expansion by the program runs quietly, so the owner can neither refuse it nor hears of it. The
// low byte of code is the action, and TVE_COLLAPSERESET is a flag beside it.
bool CTreeCtrl::Expand(HTREEITEM h, UINT code)
{
    TreeWidget* t = Tree(this);
    QTreeWidgetItem* item = ItemOf(t, h);
    if (!item)
        return false;
    Quiet quiet(t);
    switch (code & 0xFF) {
    case TVE_EXPAND:
        item->setExpanded(true);
        break;
    case TVE_COLLAPSE:
        item->setExpanded(false);
        if (code & TVE_COLLAPSERESET) {
            // Forget also drops the item itself, which stays in the tree, so it is entered again
            // before its children are deleted.
            t->Forget(item);
            t->live.insert(item);
            qDeleteAll(item->takeChildren());
        }
        break;
    case TVE_TOGGLE:
        item->setExpanded(!item->isExpanded());
        break;
    default:
        return false;
    }
    return true;
}

// Makes an item current, or clears the selection for null. The owner is asked and informed as for
// a user's change, and the result is false if it refuses.
bool CTreeCtrl::SelectItem(HTREEITEM h)
{
    TreeWidget* t = Tree(this);
    if (!t)
        return false;
    QTreeWidgetItem* item = h ? ItemOf(t, h) : nullptr;
    if (h && !item)
        return false;
    if (item) {
        // The selected item is brought into view.
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) {
            // Opened here because scrolling to a hidden item would make the view open the parents
            // itself, with notifications.
            Quiet quiet(t);
            p->setExpanded(true);
        }
    }
    t->setCurrentItem(item);
    if (item && t->currentItem() == item)
        t->scrollToItem(item);
    // After a refusal the old item is still current, so this comparison reports it.
    return t->currentItem() == item;
}

bool CTreeCtrl::Select(HTREEITEM h, UINT code)
{
    switch (code) {
    case TVGN_CARET:
        return SelectItem(h);
    case TVGN_FIRSTVISIBLE:
        return SelectSetFirstVisible(h);
    case TVGN_DROPHILITE: {
        TreeWidget* t = Tree(this);
        if (!t)
            return false;
        // A null or unknown handle clears the mark. Forget and DeleteAllItems clear it too, so it
        // does not outlive its item.
        t->dropHilite = ItemOf(t, h);
        return true;
    }
    default:
        return false;
    }
}

bool CTreeCtrl::SelectSetFirstVisible(HTREEITEM h)
{
    TreeWidget* t = Tree(this);
    QTreeWidgetItem* item = ItemOf(t, h);
    if (!item)
        return false;
    t->scrollToItem(item, QAbstractItemView::PositionAtTop);
    return true;
}

bool CTreeCtrl::EnsureVisible(HTREEITEM h)
{
    TreeWidget* t = Tree(this);
    QTreeWidgetItem* item = ItemOf(t, h);
    if (!item)
        return false;
    {
        // The parents are opened quietly before scrolling, and the scope ends there. Unlike
        // SelectItem this leaves the selection alone.
        Quiet quiet(t);
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
            p->setExpanded(true);
    }
    t->scrollToItem(item);
    return true;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    TreeWidget* t = Tree(this);
    return t ? Handle(t->currentItem()) : nullptr;
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    TreeWidget* t = Tree(this);
    // The first top-level item stands for the root. Qt's invisible root is not in the live set, so
    // its address would be no valid handle.
    return t && t->topLevelItemCount() ? Handle(t->topLevelItem(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM h) const
{
    TreeWidget* t = Tree(this);
    if (!t)
        return nullptr;
    if (h == TVI_ROOT || h == nullptr)
        return GetRootItem();
    QTreeWidgetItem* item = ItemOf(t, h);
    return item && item->childCount() ? Handle(item->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM h) const
{
    TreeWidget* t = Tree(this);
    QTreeWidgetItem* item = ItemOf(t, h);
    if (!item)
        return nullptr;
    // A top-level item has no parent in Qt; its siblings are the children of the invisible root.
    QTreeWidgetItem* container = item->parent() ? item->parent() : t->invisibleRootItem();
    const int i = container->indexOfChild(item);
    return i + 1 < container->childCount() ? Handle(container->child(i + 1)) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM h) const
{
    TreeWidget* t = Tree(this);
    QTreeWidgetItem* item = ItemOf(t, h);
    if (!item)
        return nullptr;
    QTreeWidgetItem* container = item->parent() ? item->parent() : t->invisibleRootItem();
    const int i = container->indexOfChild(item);
    return i > 0 ? Handle(container->child(i - 1)) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM h) const
{
    QTreeWidgetItem* item = ItemOf(Tree(this), h);
    return item ? Handle(item->parent()) : nullptr;
}

HTREEITEM CTreeCtrl::GetFirstVisibleItem() const
{
    TreeWidget* t = Tree(this);
    if (!t || !t->topLevelItemCount())
        return nullptr;
    // One pixel inside the corner hits the topmost row. If there is nothing at that point, the
    // first item is returned.
    QTreeWidgetItem* item = t->itemAt(QPoint(1, 1));
    return Handle(item ? item : t->topLevelItem(0));
}

HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM h) const
{
    TreeWidget* t = Tree(this);
    QTreeWidgetItem* item = ItemOf(t, h);
    // Visible means that the parents are open: the row below counts even when it is scrolled out
    // of view.
    return item ? Handle(t->itemBelow(item)) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM h) const
{
    TreeWidget* t = Tree(this);
    QTreeWidgetItem* item = ItemOf(t, h);
    return item ? Handle(t->itemAbove(item)) : nullptr;
}

HTREEITEM CTreeCtrl::GetDropHilightItem() const
{
    TreeWidget* t = Tree(this);
    return t ? Handle(t->dropHilite) : nullptr;
}

// Maps a code to the matching method. The root, first visible, drop highlight and caret codes
// ignore h.
HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM h, UINT code) const
{
    switch (code) {
    case TVGN_ROOT:
        return GetRootItem();
    case TVGN_NEXT:
        return GetNextSiblingItem(h);
    case TVGN_PREVIOUS:
        return GetPrevSiblingItem(h);
    case TVGN_PARENT:
        return GetParentItem(h);
    case TVGN_CHILD:
        return GetChildItem(h);
    case TVGN_FIRSTVISIBLE:
        return GetFirstVisibleItem();
    case TVGN_NEXTVISIBLE:
        return GetNextVisibleItem(h);
    case TVGN_PREVIOUSVISIBLE:
        return GetPrevVisibleItem(h);
    case TVGN_DROPHILITE:
        return GetDropHilightItem();
    case TVGN_CARET:
        return GetSelectedItem();
    default:
        return nullptr;
    }
}

UINT CTreeCtrl::GetCount() const
{
    TreeWidget* t = Tree(this);
    return t ? CountItems(t->invisibleRootItem()) : 0;
}

UINT CTreeCtrl::GetVisibleCount() const
{
    TreeWidget* t = Tree(this);
    if (!t)
        return 0;
    // The rows have one height, so the first item's is enough; if that is not to be had, the
    // font's height plus 4 stands in. A viewport of 310 with rows of 20 gives 15, as the part row
    // is not counted.
    int row = t->topLevelItemCount() ? t->visualItemRect(t->topLevelItem(0)).height() : 0;
    if (row <= 0)
        row = t->fontMetrics().height() + 4;
    return static_cast<UINT>(std::max(0, t->viewport()->height() / row));
}

bool CTreeCtrl::ItemHasChildren(HTREEITEM h) const
{
    QTreeWidgetItem* item = ItemOf(Tree(this), h);
    // An item whose button was requested at insertion counts as having children before they are
    // added.
    return item && (item->childCount() > 0 || item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator);
}

HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const
{
    TVHITTESTINFO info;
    info.pt = point;
    HTREEITEM h = HitTest(&info);
    if (flags)
        *flags = info.flags;
    return h;
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* info) const
{
    TreeWidget* t = Tree(this);
    if (!t || !info)
        return nullptr;
    info->hItem = nullptr;
    const QPoint p(info->pt.x, info->pt.y);
    const QRect client = t->viewport()->rect();
    if (!client.contains(p)) {
        // Two sides can apply at once: a point above and left of the client area gets both flags.
        info->flags = 0;
        if (p.y() < client.top())
            info->flags |= TVHT_ABOVE;
        if (p.y() > client.bottom())
            info->flags |= TVHT_BELOW;
        if (p.x() < client.left())
            info->flags |= TVHT_TOLEFT;
        if (p.x() > client.right())
            info->flags |= TVHT_TORIGHT;
        return nullptr;
    }
    QTreeWidgetItem* item = t->itemAt(p);
    if (!item) {
        info->flags = TVHT_NOWHERE;
        return nullptr;
    }
    // itemAt answers for the whole row, so x alone decides the part. With content at 40, an
    // indentation of 20, a 16 pixel icon and a label 56 wide from 60, x 25 is the button if there
    // are children, 10 the indent, 45 the icon, 115 the label and 116 the space to its right.
    const QRect r = t->visualItemRect(item);
    const QRect label = LabelRect(t, item);
    if (p.x() < r.left()) {
        const bool button = p.x() >= r.left() - t->indentation() && item->childCount() > 0;
        info->flags = button ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    } else if (p.x() < label.left()) {
        info->flags = TVHT_ONITEMICON;
    } else if (p.x() < label.right() + 1) {
        info->flags = TVHT_ONITEMLABEL;
    } else {
        info->flags = TVHT_ONITEMRIGHT;
    }
    info->hItem = Handle(item);
    return info->hItem;
}

bool CTreeCtrl::GetItemRect(HTREEITEM h, CRect* rect, bool textOnly) const
{
    TreeWidget* t = Tree(this);
    QTreeWidgetItem* item = ItemOf(t, h);
    if (!item || !rect)
        return false;
    // An item below a closed parent has an empty rectangle, and the call reports false without
    // touching rect.
    QRect r = t->visualItemRect(item);
    if (!r.isValid() || r.isEmpty())
        return false;
    if (textOnly)
        r = LabelRect(t, item);
    else
        r = QRect(0, r.top(), t->viewport()->width(), r.height());
    *rect = CRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
    return true;
}

CImageList* CTreeCtrl::SetImageList(CImageList* images, int kind)
{
    TreeWidget* t = Tree(this);
    if (!t || kind != TVSIL_NORMAL)
        return nullptr;
    CImageList* old = t->images;
    // Only the pointer is kept: the caller owns the list, which must live until it is replaced
    // here.
    t->images = images;
    if (images && images->IsCreated()) {
        const CSize s = images->GetImageSize();
        t->setIconSize(QSize(s.cx, s.cy));
    }
    // Items hold finished icons, so each is rebuilt from its stored indexes for the new list.
    t->ApplyLookAll(t->invisibleRootItem());
    return old;
}

CImageList* CTreeCtrl::GetImageList(int kind) const
{
    TreeWidget* t = Tree(this);
    return t && kind == TVSIL_NORMAL ? t->images : nullptr;
}

COLORREF CTreeCtrl::SetBkColor(COLORREF color)
{
    TreeWidget* t = Tree(this);
    if (!t)
        return CLR_NONE;
    const COLORREF old = t->bk;
    t->bk = color;
    QPalette pal = t->palette();
    // CLR_NONE goes back to the application's default. Starting from the tree's present palette
    // keeps the text and highlight colours set elsewhere.
    pal.setColor(QPalette::Base, color == CLR_NONE ? QPalette().color(QPalette::Base) : ToQColor(color));
    t->setPalette(pal);
    return old;
}

COLORREF CTreeCtrl::GetBkColor() const
{
    TreeWidget* t = Tree(this);
    return t ? t->bk : CLR_NONE;
}

COLORREF CTreeCtrl::SetTextColor(COLORREF color)
{
    TreeWidget* t = Tree(this);
    if (!t)
        return CLR_NONE;
    const COLORREF old = t->text;
    t->text = color;
    QPalette pal = t->palette();
    pal.setColor(QPalette::Text, color == CLR_NONE ? QPalette().color(QPalette::Text) : ToQColor(color));
    t->setPalette(pal);
    return old;
}

COLORREF CTreeCtrl::GetTextColor() const
{
    TreeWidget* t = Tree(this);
    return t ? t->text : CLR_NONE;
}

UINT CTreeCtrl::GetIndent() const
{
    TreeWidget* t = Tree(this);
    return t ? static_cast<UINT>(t->indentation()) : 0;
}

void CTreeCtrl::SetIndent(UINT indent)
{
    if (TreeWidget* t = Tree(this))
        t->setIndentation(static_cast<int>(indent));
}
