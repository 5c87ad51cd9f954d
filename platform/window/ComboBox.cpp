#include "platform/window/ComboBox.h"

#include "platform/system/Text.h"
#include "platform/window/Edit.h"
#include "platform/window/WndInternal.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>
#include <cstring>

namespace {

// The edit part's control id, as the platform numbers it.
constexpr UINT kEditId = 1001;
// Border and padding around the text of the selection field.
constexpr int kFieldFrame = 6;
// An item's text for the closed box (SetItemFieldText), beside its string.
constexpr int kFieldTextRole = Qt::UserRole + 1;

class ComboWidget : public ControlWidget<QComboBox>
{
public:
    using ControlWidget<QComboBox>::ControlWidget;
    bool quiet = false; // the program is changing the list: no CBN_SELCHANGE
    bool sorted = false;
    int fieldHeight = 0; // CB_SETITEMHEIGHT -1 (0: the toolkit's)
    int itemHeight = 0;  // CB_SETITEMHEIGHT 0 (0: the toolkit's)
    int droppedWidth = 0;
    // The list is made when it first drops down (the toolkit makes it when asked for
    // it): a form's choice box is made at start-up and may never open.
    bool listMade = false;

    // Where the selection field draws the chosen item's text, in the widget's
    // coordinates: the style's edit field less the pixel the label keeps each side.
    QRect FieldTextRect() const
    {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
            .adjusted(1, 0, -1, 0);
    }

    // The closed box of a drop-down list draws the selection's field text where it has
    // one (the toolkit's own drawing, with that text for the item's).
    void paintEvent(QPaintEvent* e) override
    {
        const int current = currentIndex();
        const QVariant field = current >= 0 && !isEditable() ? itemData(current, kFieldTextRole) : QVariant();
        if (!field.isValid() || field.toString().isEmpty()) {
            ControlWidget<QComboBox>::paintEvent(e);
            return;
        }
        QStylePainter painter(this);
        painter.setPen(palette().color(QPalette::Text));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        option.currentText = field.toString();
        option.currentIcon = QIcon();
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }

    void showPopup() override
    {
        Notify(CBN_DROPDOWN);
        listMade = true;
        view()->setMinimumWidth(droppedWidth);
        ControlWidget<QComboBox>::showPopup();
        // The list opens on the choice, highlighted; with none chosen, on the first item,
        // which Down leaves for the second. (The toolkit leaves nothing highlighted then,
        // yet makes the first item current as the list takes the focus, so that the
        // first Down went to the second item.) Nothing is chosen until the user chooses.
        if (currentIndex() < 0 && count() > 0 && view()->selectionModel()) {
            const QModelIndex first = model()->index(0, modelColumn(), rootModelIndex());
            view()->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
        }
    }
    void hidePopup() override
    {
        const bool was = listMade && view()->isVisible();
        ControlWidget<QComboBox>::hidePopup();
        if (was)
            Notify(CBN_CLOSEUP);
    }
    // A drop-down list chooses by the letters typed, which the toolkit gathers for a
    // moment into one search. A key whose text is a control character (Delete's,
    // Backspace's, Escape's) types no letter: it ends the search gathered so far, and is
    // not gathered itself, or the letters typed after it would choose nothing.
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!isEditable() && MovesTheChoice(e))
            return;
        const QString text = e->text();
        if (isEditable() || text.isEmpty() || text.at(0).isPrint()) {
            ControlWidget<QComboBox>::keyPressEvent(e);
            return;
        }
        QKeyEvent key(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                      e->nativeModifiers(), QString(), e->isAutoRepeat(), e->count());
        ControlWidget<QComboBox>::keyPressEvent(&key);
        e->setAccepted(key.isAccepted());
        // An empty search starts the next one afresh; it moves only the hidden list's
        // current item, which the next search and the next drop-down set again.
        if (auto* list = findChild<QAbstractItemView*>(); list && !list->isVisible())
            list->keyboardSearch(QString());
    }
    // The closed drop-down list's own keys, as on the platform: Down and Right choose the
    // next item, Up and Left the one before, Page Down and Page Up a list's height on,
    // Home and End the first and the last; with nothing chosen every one of them starts
    // at the first item (the toolkit's Up chose nothing then, and its Left and Right
    // nothing ever, so a list of one item could not be chosen by them). A change is told
    // as the user's choice. Alt+Up and Alt+Down (the list's opening) stay the toolkit's.
    bool MovesTheChoice(QKeyEvent* e)
    {
        if (e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
            return false;
        const int last = count() - 1;
        const int current = currentIndex();
        const int page = std::max(1, maxVisibleItems() - 1);
        int next = 0;
        switch (e->key()) {
        case Qt::Key_Down:
        case Qt::Key_Right:
            next = current + 1;
            break;
        case Qt::Key_Up:
        case Qt::Key_Left:
            next = current - 1;
            break;
        case Qt::Key_PageDown:
            next = current + page;
            break;
        case Qt::Key_PageUp:
            next = current - page;
            break;
        case Qt::Key_Home:
            next = 0;
            break;
        case Qt::Key_End:
            next = last;
            break;
        default:
            return false;
        }
        e->accept();
        if (last < 0)
            return true;
        next = current < 0 && e->key() != Qt::Key_End ? 0 : std::clamp(next, 0, last);
        if (next != current) {
            setCurrentIndex(next);
            emit activated(next);
        }
        return true;
    }
    void Notify(UINT code)
    {
        if (CWnd* w = WindowOfWidget(this))
            WndAccess::Notify(*w, code);
    }
    int ItemHeight() const
    {
        if (itemHeight > 0)
            return itemHeight;
        TakeFont();
        return fontMetrics().height() + 2;
    }
    int FieldHeight() const
    {
        TakeFont();
        return sizeHint().height();
    }
    // Measured, it is measured in the font it was given (which ApplyFont keeps for its
    // showing while it is hidden).
    void TakeFont() const
    {
        if (CWnd* w = WindowOfWidget(this))
            ApplyPendingFont(WndAccess::Of(*w));
    }
};

class Quiet
{
public:
    explicit Quiet(ComboWidget* w) : m_w(w), m_saved(w->quiet) { w->quiet = true; }
    ~Quiet() { m_w->quiet = m_saved; }

private:
    ComboWidget* m_w;
    bool m_saved;
};

// The edit part: an edit control that lives and dies with its combo box.
class ComboEdit : public CEdit
{
protected:
    void PostNcDestroy() override { delete this; }
};

ComboWidget* Combo(const CWnd* w)
{
    return dynamic_cast<ComboWidget*>(FrameWidget(w));
}

std::string ItemText(const ComboWidget* c, int i)
{
    return FromQt(c->itemText(i));
}

int Find(const ComboWidget* c, int startAfter, const std::string& text, bool exact)
{
    const int n = c->count();
    if (n == 0)
        return CB_ERR;
    const int first = (startAfter < 0 || startAfter >= n) ? 0 : startAfter + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        const std::string t = ItemText(c, i);
        if (exact ? EqualsNoCase(t, text) : StartsWithNoCase(t, text))
            return i;
    }
    return CB_ERR;
}

int Insert(ComboWidget* c, int index, const std::string& text)
{
    Quiet quiet(c);
    if (index < 0 || index > c->count())
        index = c->count();
    const int before = c->currentIndex();
    c->insertItem(index, ToQt(text));
    if (c->itemHeight > 0)
        c->setItemData(index, QSize(0, c->itemHeight), Qt::SizeHintRole);
    // The list gains a string, not a selection.
    if (before < 0 && !c->isEditable())
        c->setCurrentIndex(-1);
    return index;
}

} // namespace

bool CComboBox::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, "COMBOBOX", "", style, rect, parent, id);
}

QWidget* CComboBox::CreateControlWidget(QWidget* parentClient, const CREATESTRUCT& cs)
{
    auto* c = new ComboWidget(parentClient);
    c->setFocusPolicy(Qt::ClickFocus);
    c->sorted = (cs.style & CBS_SORT) != 0;
    c->setInsertPolicy(QComboBox::NoInsert);
    const DWORD kind = cs.style & 3;
    if (kind == CBS_DROPDOWN || kind == CBS_SIMPLE) {
        c->setEditable(true);
        QLineEdit* edit = MakeLineEditWidget(c, ES_AUTOHSCROLL);
        c->setLineEdit(edit);
        c->setCompleter(nullptr);
        auto* editWnd = new ComboEdit;
        if (!AttachWidget(*editWnd, edit, this, kEditId, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL))
            delete editWnd;
    }
    QObject::connect(c, &QComboBox::currentIndexChanged, c, [c](int) {
        if (!c->quiet)
            c->Notify(CBN_SELCHANGE);
    });
    QObject::connect(c, &QComboBox::activated, c, [c](int) { c->Notify(CBN_SELENDOK); });
    WndAccess::Of(*this).geometryFilter = [c](const QRect& r) {
        const int field = c->fieldHeight > 0 ? c->fieldHeight + kFieldFrame : c->FieldHeight();
        const int dropped = std::max(0, r.height() - field);
        c->setMaxVisibleItems(std::max(1, dropped / std::max(1, c->ItemHeight())));
        return QRect(r.x(), r.y(), r.width(), field);
    };
    return c;
}

LRESULT CComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    ComboWidget* c = Combo(this);
    if (!c)
        return CWnd::DefWindowProc(message, wParam, lParam);
    const int n = c->count();
    auto valid = [n](WPARAM i) { return static_cast<intptr_t>(i) >= 0 && static_cast<intptr_t>(i) < n; };
    switch (message) {
    case CB_GETCOUNT:
        return n;
    case CB_GETCURSEL:
        return c->currentIndex() < 0 ? CB_ERR : c->currentIndex();
    case CB_SETCURSEL: {
        Quiet quiet(c);
        if (!valid(wParam)) {
            c->setCurrentIndex(-1);
            if (c->isEditable())
                c->setEditText(QString());
            return CB_ERR;
        }
        c->setCurrentIndex(static_cast<int>(wParam));
        return static_cast<LRESULT>(wParam);
    }
    case CB_ADDSTRING: {
        const std::string text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        int index = n;
        if (c->sorted) {
            index = 0;
            while (index < n && CompareNatural(ItemText(c, index), text) <= 0)
                ++index;
        }
        return Insert(c, index, text);
    }
    case CB_INSERTSTRING:
        if (static_cast<intptr_t>(wParam) > n)
            return CB_ERR;
        return Insert(c, static_cast<int>(static_cast<intptr_t>(wParam)),
                      lParam ? reinterpret_cast<const char*>(lParam) : "");
    case CB_DELETESTRING: {
        if (!valid(wParam))
            return CB_ERR;
        Quiet quiet(c);
        const int i = static_cast<int>(wParam);
        const int current = c->currentIndex();
        c->removeItem(i);
        if (current == i)
            c->setCurrentIndex(-1);
        return c->count();
    }
    case CB_RESETCONTENT: {
        Quiet quiet(c);
        c->clear();
        if (c->isEditable())
            c->setEditText(QString());
        return CB_OKAY;
    }
    case CB_GETLBTEXTLEN:
        return valid(wParam) ? static_cast<LRESULT>(ItemText(c, static_cast<int>(wParam)).size()) : CB_ERR;
    case CB_GETLBTEXT: {
        if (!valid(wParam))
            return CB_ERR;
        const std::string t = ItemText(c, static_cast<int>(wParam));
        if (lParam) {
            std::memcpy(reinterpret_cast<char*>(lParam), t.c_str(), t.size() + 1);
        }
        return static_cast<LRESULT>(t.size());
    }
    case CB_GETITEMDATA:
        return valid(wParam) ? static_cast<LRESULT>(c->itemData(static_cast<int>(wParam), Qt::UserRole).toULongLong())
                             : CB_ERR;
    case CB_SETITEMDATA:
        if (!valid(wParam))
            return CB_ERR;
        c->setItemData(static_cast<int>(wParam), QVariant::fromValue(static_cast<qulonglong>(lParam)), Qt::UserRole);
        return CB_OKAY;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        return Find(c, static_cast<int>(static_cast<intptr_t>(wParam)),
                    lParam ? reinterpret_cast<const char*>(lParam) : "", message == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
        const int i = Find(c, static_cast<int>(static_cast<intptr_t>(wParam)),
                           lParam ? reinterpret_cast<const char*>(lParam) : "", false);
        if (i == CB_ERR)
            return CB_ERR;
        Quiet quiet(c);
        c->setCurrentIndex(i);
        return i;
    }
    case CB_SETDROPPEDWIDTH:
        c->droppedWidth = static_cast<int>(wParam);
        if (c->listMade)
            c->view()->setMinimumWidth(c->droppedWidth);
        return std::max(c->droppedWidth, c->width());
    case CB_GETDROPPEDWIDTH:
        return std::max(c->droppedWidth, c->width());
    case CB_SETITEMHEIGHT: {
        const int h = static_cast<int>(lParam);
        if (h <= 0 || h > 255)
            return CB_ERR;
        if (static_cast<intptr_t>(wParam) == -1) {
            c->fieldHeight = h;
            const QRect g = c->geometry();
            c->resize(g.width(), h + kFieldFrame);
            NotifyGeometry(this);
        } else {
            c->itemHeight = h;
            for (int i = 0; i < n; ++i)
                c->setItemData(i, QSize(0, h), Qt::SizeHintRole);
        }
        return CB_OKAY;
    }
    case CB_GETITEMHEIGHT:
        if (static_cast<intptr_t>(wParam) == -1)
            return c->fieldHeight > 0 ? c->fieldHeight : std::max(1, c->FieldHeight() - kFieldFrame);
        return c->ItemHeight();
    case CB_SETTOPINDEX:
        if (!valid(wParam))
            return CB_ERR;
        if (c->view())
            c->view()->scrollTo(c->model()->index(static_cast<int>(wParam), 0), QAbstractItemView::PositionAtTop);
        return CB_OKAY;
    case CB_GETTOPINDEX: {
        if (!c->view() || n == 0)
            return 0;
        const QModelIndex top = c->view()->indexAt(QPoint(1, 1));
        return top.isValid() ? top.row() : 0;
    }
    case CB_SHOWDROPDOWN:
        if (wParam)
            c->showPopup();
        else
            c->hidePopup();
        return 1;
    case CB_GETDROPPEDSTATE:
        return c->listMade && c->view()->isVisible() ? 1 : 0;
    case CB_LIMITTEXT:
        if (CWnd* edit = GetDlgItem(kEditId))
            edit->SendMessage(EM_LIMITTEXT, wParam);
        return c->isEditable() ? 1 : CB_ERR;
    case CB_SETEDITSEL:
        if (CWnd* edit = GetDlgItem(kEditId)) {
            edit->SendMessage(EM_SETSEL,
                              static_cast<WPARAM>(static_cast<short>(LOWORD(static_cast<uintptr_t>(lParam)))),
                              static_cast<short>(HIWORD(static_cast<uintptr_t>(lParam))));
            return 1;
        }
        return CB_ERR;
    case CB_GETEDITSEL:
        if (CWnd* edit = GetDlgItem(kEditId))
            return edit->SendMessage(EM_GETSEL, wParam, lParam);
        return CB_ERR;
    case WM_GETTEXTLENGTH:
    case WM_GETTEXT: {
        const std::string t = c->isEditable()
                                  ? FromQt(c->currentText())
                                  : (c->currentIndex() >= 0 ? ItemText(c, c->currentIndex()) : std::string());
        if (message == WM_GETTEXTLENGTH)
            return static_cast<LRESULT>(t.size());
        if (wParam == 0 || !lParam)
            return 0;
        const size_t len = std::min<size_t>(t.size(), wParam - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), t.data(), len);
        reinterpret_cast<char*>(lParam)[len] = '\0';
        return static_cast<LRESULT>(len);
    }
    case WM_SETTEXT: {
        const std::string t = lParam ? reinterpret_cast<const char*>(lParam) : "";
        if (c->isEditable()) {
            if (CWnd* edit = GetDlgItem(kEditId))
                edit->SetWindowText(t);
            return 1;
        }
        const int i = Find(c, -1, t, true);
        if (i == CB_ERR)
            return CB_ERR;
        Quiet quiet(c);
        c->setCurrentIndex(i);
        return 1;
    }
    case WM_COPY:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
        if (CWnd* edit = GetDlgItem(kEditId))
            return edit->SendMessage(message, wParam, lParam);
        // A drop-down list has no edit part: copying (and cutting) copies the selected
        // string, pasting selects the string that the clipboard names, as if the user
        // had chosen it.
        if (message == WM_COPY || message == WM_CUT) {
            if (c->currentIndex() >= 0)
                QGuiApplication::clipboard()->setText(c->currentText());
        } else if (message == WM_PASTE) {
            const std::string t = Trim(FromQt(QGuiApplication::clipboard()->text()));
            int i = Find(c, -1, t, true);
            if (i == CB_ERR && !t.empty())
                i = Find(c, -1, t, false);
            if (i != CB_ERR && i != c->currentIndex())
                c->setCurrentIndex(i); // notifies CBN_SELCHANGE
        }
        return 0;
    case WM_COMMAND: {
        // The edit part's notifications, told as the combo box's own.
        const HWND edit = GetDlgItem(kEditId) ? GetDlgItem(kEditId)->GetSafeHwnd() : nullptr;
        if (edit && reinterpret_cast<HWND>(lParam) == edit) {
            switch (HIWORD(wParam)) {
            case EN_SETFOCUS:
                WndAccess::Notify(*this, CBN_SETFOCUS);
                break;
            case EN_KILLFOCUS:
                WndAccess::Notify(*this, CBN_KILLFOCUS);
                break;
            case EN_UPDATE:
                WndAccess::Notify(*this, CBN_EDITUPDATE);
                break;
            case EN_CHANGE:
                WndAccess::Notify(*this, CBN_EDITCHANGE);
                break;
            default:
                break;
            }
            return 0;
        }
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_SETFOCUS:
        CWnd::DefWindowProc(message, wParam, lParam);
        WndAccess::Notify(*this, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        CWnd::DefWindowProc(message, wParam, lParam);
        WndAccess::Notify(*this, CBN_KILLFOCUS);
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

int CComboBox::GetCount() const
{
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETCOUNT));
}
int CComboBox::GetCurSel() const
{
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETCURSEL));
}
int CComboBox::SetCurSel(int index)
{
    return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(static_cast<intptr_t>(index))));
}
int CComboBox::AddString(const std::string& text)
{
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
}
int CComboBox::InsertString(int index, const std::string& text)
{
    return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(static_cast<intptr_t>(index)),
                                        reinterpret_cast<LPARAM>(text.c_str())));
}
int CComboBox::DeleteString(UINT index)
{
    return static_cast<int>(SendMessage(CB_DELETESTRING, index));
}
void CComboBox::ResetContent()
{
    SendMessage(CB_RESETCONTENT);
}

int CComboBox::GetLBText(int index, std::string& text) const
{
    auto* self = const_cast<CComboBox*>(this);
    const LRESULT n = self->SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(static_cast<intptr_t>(index)));
    if (n < 0) {
        text.clear();
        return CB_ERR;
    }
    std::string buffer(static_cast<size_t>(n) + 1, '\0');
    self->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.resize(static_cast<size_t>(n));
    text = buffer;
    return static_cast<int>(n);
}

std::string CComboBox::GetLBText(int index) const
{
    std::string t;
    GetLBText(index, t);
    return t;
}

int CComboBox::GetLBTextLen(int index) const
{
    return static_cast<int>(
        const_cast<CComboBox*>(this)->SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(static_cast<intptr_t>(index))));
}
DWORD_PTR CComboBox::GetItemData(int index) const
{
    return static_cast<DWORD_PTR>(
        const_cast<CComboBox*>(this)->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(static_cast<intptr_t>(index))));
}
int CComboBox::SetItemData(int index, DWORD_PTR data)
{
    return static_cast<int>(
        SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(static_cast<intptr_t>(index)), static_cast<LPARAM>(data)));
}
void* CComboBox::GetItemDataPtr(int index) const
{
    return reinterpret_cast<void*>(GetItemData(index));
}
int CComboBox::SetItemDataPtr(int index, void* data)
{
    return SetItemData(index, reinterpret_cast<DWORD_PTR>(data));
}
int CComboBox::FindString(int startAfter, const std::string& prefix) const
{
    return static_cast<int>(
        const_cast<CComboBox*>(this)->SendMessage(CB_FINDSTRING, static_cast<WPARAM>(static_cast<intptr_t>(startAfter)),
                                                  reinterpret_cast<LPARAM>(prefix.c_str())));
}
int CComboBox::FindStringExact(int startAfter, const std::string& text) const
{
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(
        CB_FINDSTRINGEXACT, static_cast<WPARAM>(static_cast<intptr_t>(startAfter)),
        reinterpret_cast<LPARAM>(text.c_str())));
}
int CComboBox::SelectString(int startAfter, const std::string& prefix)
{
    return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(static_cast<intptr_t>(startAfter)),
                                        reinterpret_cast<LPARAM>(prefix.c_str())));
}
int CComboBox::SetDroppedWidth(UINT width)
{
    return static_cast<int>(SendMessage(CB_SETDROPPEDWIDTH, width));
}
int CComboBox::GetDroppedWidth() const
{
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETDROPPEDWIDTH));
}
int CComboBox::SetItemHeight(int index, UINT height)
{
    return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(static_cast<intptr_t>(index)), height));
}
int CComboBox::GetItemHeight(int index) const
{
    return static_cast<int>(
        const_cast<CComboBox*>(this)->SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(static_cast<intptr_t>(index))));
}
int CComboBox::SetTopIndex(int index)
{
    return static_cast<int>(SendMessage(CB_SETTOPINDEX, static_cast<WPARAM>(index)));
}
int CComboBox::GetTopIndex() const
{
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETTOPINDEX));
}
void CComboBox::ShowDropDown(bool show)
{
    SendMessage(CB_SHOWDROPDOWN, show ? 1 : 0);
}
bool CComboBox::GetDroppedState() const
{
    return const_cast<CComboBox*>(this)->SendMessage(CB_GETDROPPEDSTATE) != 0;
}
CRect CComboBox::GetFieldTextRect() const
{
    const ComboWidget* c = Combo(this);
    if (!c)
        return CRect();
    const QRect r = c->FieldTextRect();
    return CRect(r.left(), r.top(), r.left() + std::max(0, r.width()), r.top() + std::max(0, r.height()));
}
int CComboBox::SetItemFieldText(int index, const std::string& text)
{
    ComboWidget* c = Combo(this);
    if (!c || index < 0 || index >= c->count())
        return CB_ERR;
    c->setItemData(index, text.empty() ? QVariant() : QVariant(ToQt(text)), kFieldTextRole);
    if (index == c->currentIndex())
        c->update();
    return CB_OKAY;
}
std::string CComboBox::GetFieldText() const
{
    const ComboWidget* c = Combo(this);
    if (!c || c->currentIndex() < 0)
        return {};
    const QString field = c->itemData(c->currentIndex(), kFieldTextRole).toString();
    return field.isEmpty() ? ItemText(c, c->currentIndex()) : FromQt(field);
}
bool CComboBox::LimitText(int max)
{
    return SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(std::max(0, max))) == 1;
}
bool CComboBox::SetEditSel(int start, int end)
{
    return SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end))) == 1;
}
DWORD CComboBox::GetEditSel() const
{
    return static_cast<DWORD>(const_cast<CComboBox*>(this)->SendMessage(CB_GETEDITSEL));
}
void CComboBox::Copy()
{
    SendMessage(WM_COPY);
}
void CComboBox::Cut()
{
    SendMessage(WM_CUT);
}
void CComboBox::Paste()
{
    SendMessage(WM_PASTE);
}
void CComboBox::Clear()
{
    SendMessage(WM_CLEAR);
}
