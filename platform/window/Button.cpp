#include "platform/window/Button.h"

#include "platform/draw/DCInternal.h"
#include "platform/window/WndInternal.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <cstring>

namespace {

DWORD ButtonKind(DWORD style)
{
    return style & BS_TYPEMASK;
}

bool IsCheckKind(DWORD kind)
{
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}

bool IsRadioKind(DWORD kind)
{
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

// What every kind of button widget shares.
struct ButtonData
{
    DWORD kind = BS_PUSHBUTTON;
};

template <class Base> class ButtonWidget : public ControlWidget<Base>, public ButtonData
{
public:
    using ControlWidget<Base>::ControlWidget;

protected:
    // Only the automatic kinds change their own check when clicked.
    void nextCheckState() override
    {
        switch (kind) {
        case BS_AUTOCHECKBOX:
            this->setChecked(!this->isChecked());
            break;
        case BS_AUTORADIOBUTTON:
            this->setChecked(true);
            break;
        case BS_AUTO3STATE:
            if constexpr (std::is_base_of_v<QCheckBox, Base>) {
                // The platform's order: cleared, checked, indeterminate.
                const Qt::CheckState s = this->checkState();
                this->setCheckState(s == Qt::Unchecked ? Qt::Checked
                                    : s == Qt::Checked ? Qt::PartiallyChecked
                                                       : Qt::Unchecked);
            }
            break;
        default:
            break;
        }
    }

    void paintEvent(QPaintEvent* e) override
    {
        CWnd* wnd = WindowOfWidget(this);
        CWnd* parent = wnd ? wnd->GetParent() : nullptr;
        if (kind != BS_OWNERDRAW || !parent) {
            Base::paintEvent(e);
            if constexpr (std::is_base_of_v<QPushButton, Base>) {
                // The platform's focus mark inside a push button: the style draws the
                // focused button as it draws the default one, which the focused button
                // also is (the dialog moves the default look with the focus).
                if (this->hasFocus()) {
                    QPainter painter(this);
                    painter.setPen(QPen(QColor(0, 0, 0), 1, Qt::DotLine));
                    painter.drawRect(this->rect().adjusted(4, 4, -5, -5));
                }
            }
            return;
        }
        // The owner (through reflection, the button's own DrawItem) draws it.
        QPainter painter(this);
        CDC dc;
        AttachPainter(dc, &painter, this->width(), this->height(), 96, nullptr);
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = static_cast<UINT>(wnd->GetDlgCtrlID());
        dis.itemAction = ODA_DRAWENTIRE;
        if (this->isDown())
            dis.itemState |= ODS_SELECTED;
        if (this->hasFocus())
            dis.itemState |= ODS_FOCUS;
        if (!this->isEnabled())
            dis.itemState |= ODS_DISABLED;
        dis.hwndItem = wnd->GetSafeHwnd();
        dis.pDC = &dc;
        dis.rcItem = CRect(0, 0, this->width(), this->height());
        parent->SendMessage(WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    }
};

using PushWidget = ButtonWidget<QPushButton>;
using CheckWidget = ButtonWidget<QCheckBox>;
using RadioWidget = ButtonWidget<QRadioButton>;

class GroupWidget : public ControlWidget<QGroupBox>, public ButtonData
{
public:
    using ControlWidget<QGroupBox>::ControlWidget;
};

QAbstractButton* AbstractButton(const CWnd* w)
{
    return qobject_cast<QAbstractButton*>(FrameWidget(w));
}
ButtonData* Data(const CWnd* w)
{
    return dynamic_cast<ButtonData*>(FrameWidget(w));
}

// Checking an automatic radio button clears the other automatic radio buttons of its
// group: the siblings from the nearest WS_GROUP window at or above it to the next one.
void ClearRadioGroup(CWnd* self)
{
    CWnd* first = self;
    while (!(first->GetStyle() & WS_GROUP)) {
        CWnd* prev = first->GetWindow(GW_HWNDPREV);
        if (!prev)
            break;
        first = prev;
    }
    std::vector<HWND> group;
    for (CWnd* w = first; w; w = w->GetWindow(GW_HWNDNEXT)) {
        if (w != first && (w->GetStyle() & WS_GROUP))
            break;
        group.push_back(w->GetSafeHwnd());
    }
    for (HWND h : group) {
        auto* b = dynamic_cast<CButton*>(CWnd::FromHandle(h));
        if (b && b != self && ButtonKind(b->GetButtonStyle()) == BS_AUTORADIOBUTTON)
            b->SetCheck(BST_UNCHECKED);
    }
}

} // namespace

bool CButton::Create(const std::string& caption, DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, "BUTTON", caption, style, rect, parent, id);
}

QWidget* CButton::CreateControlWidget(QWidget* parentClient, const CREATESTRUCT& cs)
{
    const DWORD kind = ButtonKind(cs.style);
    WndState& s = WndAccess::Of(*this);
    const QString text = ToQt(cs.name);
    if (kind == BS_GROUPBOX) {
        auto* g = new GroupWidget(text, parentClient);
        g->kind = kind;
        g->setFocusPolicy(Qt::NoFocus);
        g->setAttribute(Qt::WA_TransparentForMouseEvents);
        s.propagatesMouse = true;
        s.ctlColorMessage = WM_CTLCOLORSTATIC;
        return g;
    }
    QAbstractButton* b = nullptr;
    if (IsCheckKind(kind)) {
        auto* c = new CheckWidget(text, parentClient);
        c->kind = kind;
        c->setTristate(kind == BS_3STATE || kind == BS_AUTO3STATE);
        b = c;
        s.ctlColorMessage = WM_CTLCOLORSTATIC;
    } else if (IsRadioKind(kind)) {
        auto* r = new RadioWidget(text, parentClient);
        r->kind = kind;
        r->setAutoExclusive(false); // groups follow WS_GROUP, not the parent
        b = r;
        s.ctlColorMessage = WM_CTLCOLORSTATIC;
    } else {
        auto* p = new PushWidget(text, parentClient);
        p->kind = kind;
        p->setDefault(kind == BS_DEFPUSHBUTTON);
        p->setAutoDefault(false);
        b = p;
    }
    b->setFocusPolicy(Qt::ClickFocus);
    QObject::connect(b, &QAbstractButton::clicked, b, [b] {
        CWnd* w = WindowOfWidget(b);
        if (!w)
            return;
        const HWND h = w->GetSafeHwnd();
        auto* data = dynamic_cast<ButtonData*>(b);
        if (data && data->kind == BS_AUTORADIOBUTTON && b->isChecked())
            ClearRadioGroup(w);
        if ((w = CWnd::FromHandle(h)) != nullptr)
            WndAccess::Notify(*w, BN_CLICKED);
    });
    return b;
}

bool CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        *result = 1;
        return true;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}

void CButton::DrawItem(DRAWITEMSTRUCT*) {}

LRESULT CButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    QAbstractButton* b = AbstractButton(this);
    ButtonData* data = Data(this);
    auto* group = qobject_cast<QGroupBox*>(FrameWidget(this));
    if (!data)
        return CWnd::DefWindowProc(message, wParam, lParam);
    const DWORD kind = data->kind;
    switch (message) {
    case BM_GETCHECK: {
        auto* c = qobject_cast<QCheckBox*>(FrameWidget(this));
        if (c && c->isTristate() && c->checkState() == Qt::PartiallyChecked)
            return BST_INDETERMINATE;
        return b && b->isCheckable() && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    }
    case BM_SETCHECK:
        if (auto* c = qobject_cast<QCheckBox*>(FrameWidget(this))) {
            c->setCheckState(wParam == BST_CHECKED                            ? Qt::Checked
                             : wParam == BST_INDETERMINATE && c->isTristate() ? Qt::PartiallyChecked
                                                                              : Qt::Unchecked);
        } else if (auto* r = qobject_cast<QRadioButton*>(FrameWidget(this))) {
            r->setChecked(wParam == BST_CHECKED);
            // A radio button that is checked becomes the group's tab stop.
            WndState& s = WndAccess::Of(*this);
            s.style = wParam == BST_CHECKED ? (s.style | WS_TABSTOP) : (s.style & ~WS_TABSTOP);
        }
        return 0;
    case BM_GETSTATE: {
        LRESULT state = SendMessage(BM_GETCHECK);
        if (b && b->isDown())
            state |= BST_PUSHED;
        if (b && b->hasFocus())
            state |= BST_FOCUS;
        return state;
    }
    case BM_SETSTATE:
        if (b)
            b->setDown(wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        const DWORD newKind = ButtonKind(static_cast<DWORD>(wParam));
        if ((kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON) &&
            (newKind == BS_PUSHBUTTON || newKind == BS_DEFPUSHBUTTON)) {
            data->kind = newKind;
            WndState& s = WndAccess::Of(*this);
            s.style = (s.style & ~BS_TYPEMASK) | newKind;
            if (auto* p = qobject_cast<QPushButton*>(FrameWidget(this)))
                p->setDefault(newKind == BS_DEFPUSHBUTTON);
        }
        return 0;
    }
    case BM_CLICK:
        if (b)
            b->click();
        return 0;
    case WM_SETTEXT:
        if (b)
            b->setText(ToQt(lParam ? reinterpret_cast<const char*>(lParam) : ""));
        else if (group)
            group->setTitle(ToQt(lParam ? reinterpret_cast<const char*>(lParam) : ""));
        return 1;
    case WM_GETTEXTLENGTH:
    case WM_GETTEXT: {
        const std::string t = FromQt(b ? b->text() : group ? group->title() : QString());
        if (message == WM_GETTEXTLENGTH)
            return static_cast<LRESULT>(t.size());
        if (wParam == 0 || !lParam)
            return 0;
        const size_t n = std::min<size_t>(t.size(), wParam - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), t.data(), n);
        reinterpret_cast<char*>(lParam)[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETDLGCODE:
        if (kind == BS_GROUPBOX)
            return DLGC_STATIC;
        if (IsRadioKind(kind))
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (IsCheckKind(kind))
            return DLGC_BUTTON;
        return DLGC_BUTTON | (kind == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        CWnd::DefWindowProc(message, wParam, lParam);
        if (GetStyle() & BS_NOTIFY)
            WndAccess::Notify(*this, message == WM_SETFOCUS ? BN_SETFOCUS : BN_KILLFOCUS);
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

int CButton::GetCheck() const
{
    return static_cast<int>(const_cast<CButton*>(this)->SendMessage(BM_GETCHECK));
}
void CButton::SetCheck(int check)
{
    SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
}
UINT CButton::GetState() const
{
    return static_cast<UINT>(const_cast<CButton*>(this)->SendMessage(BM_GETSTATE));
}
void CButton::SetState(bool pushed)
{
    SendMessage(BM_SETSTATE, pushed ? 1 : 0);
}
UINT CButton::GetButtonStyle() const
{
    const ButtonData* d = Data(this);
    return d ? static_cast<UINT>(d->kind) : 0;
}
void CButton::SetButtonStyle(UINT style, bool redraw)
{
    SendMessage(BM_SETSTYLE, style, redraw ? 1 : 0);
}
void CButton::Click()
{
    SendMessage(BM_CLICK);
}
