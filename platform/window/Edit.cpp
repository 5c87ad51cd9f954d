#include "platform/window/Edit.h"

#include "platform/system/Modal.h"
#include "platform/system/Text.h"
#include "platform/window/WndInternal.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QTextBlock>
#include <QValidator>
#include <algorithm>
#include <climits>
#include <cstring>
#include <map>

namespace {

// The platform's limit of a new edit control, and the most EM_LIMITTEXT 0 allows.
constexpr int kInitialLimit = 30000;
constexpr int kMaximumLimit = 0x7FFFFFFE;

struct EditData
{
    int limit = kInitialLimit;
    bool modified = false;
    char passwordChar = 0;
    int leftMargin = 0;
    int rightMargin = 0;
    bool settingText = false; // WM_SETTEXT is running
    bool notifying = false;   // EN_UPDATE / EN_CHANGE are running: changes made there send none
    DWORD style = 0;
    QString accepted; // the text before the change being validated
};

// The keys the platform's edit acts on by itself: typed characters, moving and
// selecting, Backspace and Delete; a multi-line edit's moves between lines and pages and
// its new line too. The toolkit's other bindings (deleting to the end of the line or a
// word, redo, the emacs-like control keys) are not the platform's and are never run: they
// would change the text past the window's messages. Cut, Copy, Paste and Undo come as
// messages (WM_CHAR and WM_KEYDOWN below), so that a window that guards them is asked.
bool IsOwnEditKey(QKeyEvent* e, bool multiLine)
{
    const Qt::KeyboardModifiers m = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    static const QKeySequence::StandardKey kMoves[] = {
        QKeySequence::MoveToNextChar,     QKeySequence::MoveToPreviousChar, QKeySequence::MoveToNextWord,
        QKeySequence::MoveToPreviousWord, QKeySequence::MoveToStartOfLine,  QKeySequence::MoveToEndOfLine,
        QKeySequence::SelectNextChar,     QKeySequence::SelectPreviousChar, QKeySequence::SelectNextWord,
        QKeySequence::SelectPreviousWord, QKeySequence::SelectStartOfLine,  QKeySequence::SelectEndOfLine,
        QKeySequence::SelectAll,
    };
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return !(m & (Qt::AltModifier | Qt::MetaModifier));
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return multiLine && !(m & (Qt::AltModifier | Qt::MetaModifier));
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // Shift+Delete is Cut, a message; with Ctrl they delete words.
        return m == Qt::NoModifier && !(e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ShiftModifier));
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        break;
    }
    for (QKeySequence::StandardKey move : kMoves)
        if (e->matches(move))
            return true;
    // Text, unless Ctrl makes it a command (Ctrl+Alt is AltGr, which types).
    const QString text = e->text();
    const bool command = (m & Qt::MetaModifier) || m == Qt::ControlModifier;
    return !command && !text.isEmpty() && text.at(0).isPrint();
}

class LineEditWidget : public ControlWidget<QLineEdit>
{
public:
    using ControlWidget<QLineEdit>::ControlWidget;
    EditData data;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (IsOwnEditKey(e, false))
            QLineEdit::keyPressEvent(e);
        else
            e->ignore();
    }
    // The toolkit's stock menu changes the text past the window's messages: an edit
    // window shows its own (WM_CONTEXTMENU); the edit of a combo box has none.
    void contextMenuEvent(QContextMenuEvent* e) override { e->accept(); }
    // The middle button's paste of the selection is the toolkit's, not the platform's.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::MiddleButton)
            e->ignore();
        else
            QLineEdit::mouseReleaseEvent(e);
    }
};

void Notify(CWnd* wnd, UINT code);
int Room(const CWnd* w, const EditData& d);

class TextEditWidget : public ScrollingControlWidget<QPlainTextEdit>
{
public:
    using ScrollingControlWidget<QPlainTextEdit>::ScrollingControlWidget;
    EditData data;
    void SetMargins(int left, int right) { setViewportMargins(left, 0, right, 0); }

protected:
    // The platform's keys only, as in the one-line edit. Enter starts a new line with
    // Shift too (the toolkit's Shift+Enter puts in a line separator of its own).
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!IsOwnEditKey(e, true)) {
            e->ignore();
            return;
        }
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & Qt::ShiftModifier)) {
            QKeyEvent plain(e->type(), e->key(), e->modifiers() & ~Qt::ShiftModifier, e->text(), e->isAutoRepeat(),
                            static_cast<quint16>(e->count()));
            QPlainTextEdit::keyPressEvent(&plain);
            e->setAccepted(plain.isAccepted());
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }
    // The toolkit's own menu is not shown: WM_CONTEXTMENU shows the window's. The menu
    // key's request comes here rather than to the viewport, which hears the mouse's.
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        e->accept();
        if (e->reason() != QContextMenuEvent::Keyboard)
            return;
        if (CWnd* w = WindowOfWidget(this))
            w->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w->GetSafeHwnd()), MAKELPARAM(0xFFFF, 0xFFFF));
    }
    // Whatever the toolkit would put in by itself (its paste, the middle button's paste
    // of the selection, a drop) passes neither the limit nor the window's messages: the
    // edit's paste is WM_PASTE, which puts in plain text within the limit.
    bool canInsertFromMimeData(const QMimeData*) const override { return false; }
    void insertFromMimeData(const QMimeData*) override {}
    // A word an input method puts in at once is held to the limit as typing is (a line
    // break counts two): one that does not fit is not put in, and the edit says it is
    // full, as the one-line edit's check does.
    void inputMethodEvent(QInputMethodEvent* e) override
    {
        const QString& word = e->commitString();
        const qsizetype adds = word.size() + word.count(QLatin1Char('\n'));
        CWnd* w = WindowOfWidget(this);
        if (w && adds > 0 && !isReadOnly() && Room(w, data) < adds) {
            // Ends the word being composed and puts nothing in; the text is as it was,
            // so the toolkit's change signal for it is not a change of the window.
            QInputMethodEvent nothing;
            data.settingText = true;
            QPlainTextEdit::inputMethodEvent(&nothing);
            data.settingText = false;
            MessageBeep(0);
            Notify(w, EN_MAXTEXT);
            return;
        }
        QPlainTextEdit::inputMethodEvent(e);
    }
};

// Typing and pasting stop at the limit; a text that the program made longer than the
// limit can still be shortened. ES_NUMBER takes digits only; ES_UPPERCASE and
// ES_LOWERCASE convert what is typed.
class EditValidator : public QValidator
{
public:
    explicit EditValidator(LineEditWidget* edit) : QValidator(edit), m_edit(edit) {}

    State validate(QString& input, int&) const override
    {
        const EditData& d = m_edit->data;
        if (d.style & ES_UPPERCASE)
            input = input.toUpper();
        else if (d.style & ES_LOWERCASE)
            input = input.toLower();
        const QString& current = d.accepted;
        if (input.size() > d.limit && input.size() > current.size())
            return Invalid;
        if (d.style & ES_NUMBER) {
            auto nonDigits = [](const QString& s) {
                return std::count_if(s.begin(), s.end(), [](QChar c) { return !c.isDigit(); });
            };
            if (nonDigits(input) > nonDigits(current))
                return Invalid;
        }
        return Acceptable;
    }

private:
    LineEditWidget* m_edit;
};

// The platform lets a program choose the character a password edit shows.
class PasswordStyle : public QProxyStyle
{
public:
    explicit PasswordStyle(char32_t ch) : m_ch(ch) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return static_cast<int>(m_ch);
        // No caret without the keyboard, as in the application's style (platform/system).
        if (hint == SH_BlinkCursorWhenTextSelected && widget && !widget->hasFocus())
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }

private:
    char32_t m_ch;
};

QStyle* PasswordStyleFor(char ch)
{
    // One style per character, for the life of the program (widgets do not own styles).
    static std::map<char, QStyle*> styles;
    QStyle*& s = styles[ch];
    if (!s)
        s = new PasswordStyle(Cp1252ToUnicode(static_cast<unsigned char>(ch)));
    return s;
}

LineEditWidget* LineOf(const CWnd* w)
{
    return dynamic_cast<LineEditWidget*>(FrameWidget(w));
}
TextEditWidget* TextOf(const CWnd* w)
{
    return dynamic_cast<TextEditWidget*>(FrameWidget(w));
}

EditData* DataOf(const CWnd* w)
{
    if (auto* l = LineOf(w))
        return &l->data;
    if (auto* t = TextOf(w))
        return &t->data;
    return nullptr;
}

// ---- Positions: the platform counts a line break as CR LF, the toolkit as one ----

int ToQtPos(const QString& text, int pos)
{
    int win = 0;
    for (int q = 0; q < text.size(); ++q) {
        if (win >= pos)
            return q;
        win += text[q] == QChar(u'\n') ? 2 : 1;
    }
    return static_cast<int>(text.size());
}

int ToWinPos(const QString& text, int q)
{
    int win = 0;
    for (int i = 0; i < q && i < text.size(); ++i)
        win += text[i] == QChar(u'\n') ? 2 : 1;
    return win;
}

std::string WinText(const QString& qt)
{
    std::string out;
    for (char c : FromQt(qt)) {
        if (c == '\n')
            out += "\r\n";
        else
            out += c;
    }
    return out;
}

QString QtText(const std::string& win)
{
    std::string t;
    for (size_t i = 0; i < win.size(); ++i) {
        if (win[i] == '\r') {
            t += '\n';
            if (i + 1 < win.size() && win[i + 1] == '\n')
                ++i;
        } else {
            t += win[i];
        }
    }
    return ToQt(t);
}

std::string TextOfEdit(const CWnd* w)
{
    if (auto* l = LineOf(w))
        return FromQt(l->text());
    if (auto* t = TextOf(w))
        return WinText(t->toPlainText());
    return {};
}

void GetSelection(const CWnd* w, int& start, int& end)
{
    start = end = 0;
    if (auto* l = LineOf(w)) {
        if (l->hasSelectedText()) {
            start = l->selectionStart();
            end = l->selectionEnd();
        } else {
            start = end = l->cursorPosition();
        }
    } else if (auto* t = TextOf(w)) {
        const QTextCursor c = t->textCursor();
        const QString text = t->toPlainText();
        start = ToWinPos(text, c.selectionStart());
        end = ToWinPos(text, c.selectionEnd());
    }
}

void Notify(CWnd* wnd, UINT code)
{
    if (CWnd* parent = wnd->GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(wnd->GetDlgCtrlID()), static_cast<WORD>(code)),
                            reinterpret_cast<LPARAM>(wnd->GetSafeHwnd()));
}

// EN_UPDATE then EN_CHANGE, unless they are running already (a handler that rewrites
// the text does not hear its own rewrite).
void NotifyChange(QWidget* widget, EditData& data)
{
    if (data.notifying)
        return;
    CWnd* wnd = WindowOfWidget(widget);
    if (!wnd)
        return;
    const HWND h = wnd->GetSafeHwnd();
    data.notifying = true;
    Notify(wnd, EN_UPDATE);
    if ((wnd = CWnd::FromHandle(h)) != nullptr)
        Notify(wnd, EN_CHANGE);
    if (CWnd::FromHandle(h))
        data.notifying = false;
}

// How many more characters fit under the limit if the selection is replaced.
int Room(const CWnd* w, const EditData& d)
{
    int start = 0, end = 0;
    GetSelection(w, start, end);
    const int length = static_cast<int>(TextOfEdit(w).size());
    return std::max(0, d.limit - (length - (end - start)));
}

void InsertText(CWnd* w, const std::string& text)
{
    if (auto* l = LineOf(w)) {
        l->insert(ToQt(text));
    } else if (auto* t = TextOf(w)) {
        t->insertPlainText(QtText(text));
    }
}

void ApplyFrame(QWidget* widget, DWORD style, DWORD exStyle)
{
    const bool framed = (style & WS_BORDER) || (exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
    if (auto* l = dynamic_cast<QLineEdit*>(widget))
        l->setFrame(framed);
    else if (auto* t = dynamic_cast<QPlainTextEdit*>(widget))
        t->setFrameShape(framed ? QFrame::StyledPanel : QFrame::NoFrame);
}

// The edit's own right-button menu. Its commands are the window's messages, sent to the
// window itself, so that a window guarding them is asked as for the keys.
void RunStockMenu(CEdit& edit, CPoint screen)
{
    struct Entry
    {
        const char* text; // empty: a separator
        UINT message;
        bool enabled;
    };
    const bool writable = !(edit.GetStyle() & ES_READONLY);
    int start = 0, end = 0;
    GetSelection(&edit, start, end);
    const bool selection = start != end;
    const Entry entries[] = {
        {"&Undo", EM_UNDO, writable && edit.CanUndo()},
        {"", 0, false},
        {"Cu&t", WM_CUT, writable && selection},
        {"&Copy", WM_COPY, selection},
        {"&Paste", WM_PASTE, writable && !QGuiApplication::clipboard()->text().isEmpty()},
        {"&Delete", WM_CLEAR, writable && selection},
        {"", 0, false},
        {"Select &All", EM_SETSEL, !TextOfEdit(&edit).empty()},
    };
    ModalRequest request;
    request.kind = ModalKind::PopupMenu;
    request.window = &edit;
    for (const Entry& entry : entries) {
        if (!*entry.text)
            continue;
        std::string shown = entry.text;
        shown.erase(std::remove(shown.begin(), shown.end(), '&'), shown.end());
        request.menuItems.push_back(shown + "\t" + std::to_string(entry.message));
        request.text += (request.text.empty() ? "" : "\n") + request.menuItems.back();
    }
    const HWND handle = edit.GetSafeHwnd();
    const int answer = RunModal(request, [&] {
        QMenu menu;
        UINT chosen = 0;
        for (const Entry& entry : entries) {
            if (!*entry.text) {
                menu.addSeparator();
                continue;
            }
            QAction* action = menu.addAction(ToQt(entry.text));
            action->setEnabled(entry.enabled);
            const UINT message = entry.message;
            QObject::connect(action, &QAction::triggered, &menu, [&chosen, message] { chosen = message; });
        }
        menu.exec(QPoint(screen.x, screen.y));
        return static_cast<int>(chosen);
    });
    CWnd* still = CWnd::FromHandle(handle);
    if (!still || answer == 0)
        return;
    for (const Entry& entry : entries) {
        if (*entry.text && entry.enabled && static_cast<int>(entry.message) == answer) {
            if (entry.message == EM_SETSEL)
                still->SendMessage(EM_SETSEL, 0, -1);
            else
                still->SendMessage(entry.message);
        }
    }
}

} // namespace

QLineEdit* MakeLineEditWidget(QWidget* parent, DWORD style)
{
    auto* l = new LineEditWidget(parent);
    l->data.style = style;
    l->setAcceptDrops(false); // text dropped in would pass the window's messages
    l->setFocusPolicy(Qt::ClickFocus);
    l->setValidator(new EditValidator(l));
    QObject::connect(l, &QLineEdit::inputRejected, l, [l] {
        if (CWnd* w = WindowOfWidget(l))
            Notify(w, EN_MAXTEXT);
    });
    QObject::connect(l, &QLineEdit::textEdited, l, [l] { l->data.modified = true; });
    QObject::connect(l, &QLineEdit::textChanged, l, [l](const QString& t) {
        l->data.accepted = t;
        NotifyChange(l, l->data);
    });
    return l;
}

bool CEdit::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, "EDIT", "", style, rect, parent, id);
}

bool CEdit::CreateEx(DWORD exStyle, DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(exStyle, "EDIT", "", style, rect, parent, id);
}

QWidget* CEdit::CreateControlWidget(QWidget* parentClient, const CREATESTRUCT& cs)
{
    WndState& s = WndAccess::Of(*this);
    s.ctlColorMessage = (cs.style & ES_READONLY) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    Qt::Alignment align = Qt::AlignLeft;
    if (cs.style & ES_CENTER)
        align = Qt::AlignHCenter;
    else if (cs.style & ES_RIGHT)
        align = Qt::AlignRight;
    if (cs.style & ES_MULTILINE) {
        auto* t = new TextEditWidget(parentClient);
        t->data.style = cs.style;
        t->setFocusPolicy(Qt::ClickFocus);
        t->setAcceptDrops(false); // text dropped in would pass the window's messages
        t->setTabChangesFocus(false);
        t->setLineWrapMode((cs.style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        t->setVerticalScrollBarPolicy((cs.style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        t->setHorizontalScrollBarPolicy((cs.style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        t->setReadOnly((cs.style & ES_READONLY) != 0);
        t->setPlainText(QtText(cs.name));
        ApplyFrame(t, cs.style, cs.dwExStyle);
        s.wantsTabKey = true;
        QObject::connect(t, &QPlainTextEdit::textChanged, t, [t] {
            if (t->data.settingText)
                return;
            t->data.modified = true;
            NotifyChange(t, t->data);
        });
        return t;
    }
    auto* l = new LineEditWidget(parentClient);
    l->data.style = cs.style;
    l->setAcceptDrops(false); // text dropped in would pass the window's messages
    l->setFocusPolicy(Qt::ClickFocus);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setReadOnly((cs.style & ES_READONLY) != 0);
    l->setValidator(new EditValidator(l));
    l->setText(ToQt(cs.name));
    l->data.accepted = l->text();
    l->setCursorPosition(0);
    l->setContextMenuPolicy(Qt::DefaultContextMenu);
    if (cs.style & ES_PASSWORD) {
        l->data.passwordChar = '*';
        l->setEchoMode(QLineEdit::Password);
        l->setStyle(PasswordStyleFor('*'));
    }
    ApplyFrame(l, cs.style, cs.dwExStyle);
    QObject::connect(l, &QLineEdit::textEdited, l, [l] { l->data.modified = true; });
    QObject::connect(l, &QLineEdit::textChanged, l, [l](const QString& t) {
        l->data.accepted = t;
        NotifyChange(l, l->data);
    });
    QObject::connect(l, &QLineEdit::inputRejected, l, [l] {
        if (CWnd* w = WindowOfWidget(l))
            Notify(w, EN_MAXTEXT);
    });
    return l;
}

LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LineEditWidget* line = LineOf(this);
    TextEditWidget* text = TextOf(this);
    EditData* d = DataOf(this);
    if (!d)
        return CWnd::DefWindowProc(message, wParam, lParam);
    switch (message) {
    case WM_SETTEXT: {
        const std::string t = lParam ? reinterpret_cast<const char*>(lParam) : "";
        d->settingText = true;
        if (line) {
            line->setText(ToQt(t));
            line->setCursorPosition(0);
        } else {
            text->setPlainText(QtText(t));
        }
        if (CWnd::FromHandle(GetSafeHwnd())) {
            d->settingText = false;
            d->modified = false;
        }
        return 1;
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(TextOfEdit(this).size());
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam)
            return 0;
        const std::string t = TextOfEdit(this);
        const size_t n = std::min<size_t>(t.size(), wParam - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), t.data(), n);
        reinterpret_cast<char*>(lParam)[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_CHAR:
        // The control characters of Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z are the
        // clipboard's and Undo's messages, sent to the window itself.
        switch (static_cast<unsigned char>(wParam)) {
        case 0x03:
            SendMessage(WM_COPY);
            return 0;
        case 0x16:
            SendMessage(WM_PASTE);
            return 0;
        case 0x18:
            SendMessage(WM_CUT);
            return 0;
        case 0x1A:
            SendMessage(EM_UNDO);
            return 0;
        default:
            break;
        }
        if (text && !text->isReadOnly()) {
            // A multi-line edit stops typing at its limit too (a line break is two).
            const auto c = static_cast<unsigned char>(wParam);
            const int adds = c == '\r' || c == '\n' ? 2 : (c >= 0x20 && c != 0x7F) ? 1 : 0;
            if (adds && Room(this, *d) < adds) {
                MessageBeep(0);
                Notify(this, EN_MAXTEXT);
                return 0;
            }
            if (c == '\n') { // a line feed (Ctrl+Enter) starts a new line too
                text->insertPlainText(QStringLiteral("\n"));
                text->ensureCursorVisible();
                return 0;
            }
        }
        return CWnd::DefWindowProc(message, wParam, lParam);
    case WM_CONTEXTMENU: {
        CPoint at(static_cast<short>(LOWORD(static_cast<uintptr_t>(lParam))),
                  static_cast<short>(HIWORD(static_cast<uintptr_t>(lParam))));
        if (at.x == -1 && at.y == -1) { // from the keyboard: at the edit
            const QWidget* widget = FrameWidget(this);
            const QPoint corner = widget->mapToGlobal(QPoint(0, widget->height()));
            at = CPoint(corner.x(), corner.y());
        }
        RunStockMenu(*this, at);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_INSERT || wParam == VK_DELETE) {
            // Shift+Insert pastes, Ctrl+Insert copies, Shift+Delete cuts: as messages.
            const bool shift = GetKeyState(VK_SHIFT) < 0;
            const bool control = GetKeyState(VK_CONTROL) < 0;
            if (wParam == VK_INSERT && (shift || control)) {
                SendMessage(shift ? WM_PASTE : WM_COPY);
                return 0;
            }
            if (wParam == VK_DELETE && shift && !control) {
                SendMessage(WM_CUT);
                return 0;
            }
        }
        return CWnd::DefWindowProc(message, wParam, lParam);
    case EM_LIMITTEXT:
        d->limit = wParam == 0 ? kMaximumLimit : static_cast<int>(std::min<WPARAM>(wParam, kMaximumLimit));
        return 0;
    case EM_GETLIMITTEXT:
        return d->limit;
    case EM_SETSEL: {
        const int start = static_cast<int>(static_cast<intptr_t>(wParam));
        int end = static_cast<int>(lParam);
        const int length = static_cast<int>(TextOfEdit(this).size());
        if (start < 0) { // no selection; the caret stays
            if (line)
                line->deselect();
            else {
                QTextCursor c = text->textCursor();
                c.clearSelection();
                text->setTextCursor(c);
            }
            return 0;
        }
        if (end < 0 || end > length)
            end = length;
        const int s0 = std::min(start, length);
        if (line) {
            line->setSelection(s0, end - s0);
            if (s0 == end)
                line->setCursorPosition(end);
        } else {
            const QString q = text->toPlainText();
            QTextCursor c = text->textCursor();
            c.setPosition(ToQtPos(q, s0));
            c.setPosition(ToQtPos(q, end), QTextCursor::KeepAnchor);
            text->setTextCursor(c);
        }
        return 0;
    }
    case EM_GETSEL: {
        int start = 0, end = 0;
        GetSelection(this, start, end);
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
        return MAKELONG(static_cast<WORD>(std::min(start, 0xFFFF)), static_cast<WORD>(std::min(end, 0xFFFF)));
    }
    case EM_REPLACESEL:
        InsertText(this, lParam ? reinterpret_cast<const char*>(lParam) : "");
        d->modified = true;
        return 0;
    case EM_GETMODIFY:
        return d->modified ? 1 : 0;
    case EM_SETMODIFY:
        d->modified = wParam != 0;
        return 0;
    case EM_SETPASSWORDCHAR:
        if (line) {
            d->passwordChar = static_cast<char>(wParam);
            if (d->passwordChar) {
                line->setStyle(PasswordStyleFor(d->passwordChar));
                line->setEchoMode(QLineEdit::Password);
            } else {
                line->setEchoMode(QLineEdit::Normal);
            }
        }
        return 0;
    case EM_GETPASSWORDCHAR:
        return static_cast<unsigned char>(d->passwordChar);
    case EM_SETMARGINS:
        if (wParam & EC_LEFTMARGIN)
            d->leftMargin = LOWORD(static_cast<uintptr_t>(lParam));
        if (wParam & EC_RIGHTMARGIN)
            d->rightMargin = HIWORD(static_cast<uintptr_t>(lParam));
        if (line)
            line->setTextMargins(d->leftMargin, 0, d->rightMargin, 0);
        else
            text->SetMargins(d->leftMargin, d->rightMargin);
        return 0;
    case EM_GETMARGINS:
        return MAKELONG(static_cast<WORD>(d->leftMargin), static_cast<WORD>(d->rightMargin));
    case EM_SETREADONLY: {
        const bool on = wParam != 0;
        if (line)
            line->setReadOnly(on);
        else
            text->setReadOnly(on);
        WndState& s = WndAccess::Of(*this);
        s.style = on ? (s.style | ES_READONLY) : (s.style & ~ES_READONLY);
        s.ctlColorMessage = on ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
        return 1;
    }
    case WM_COPY:
        if (line)
            line->copy();
        else
            text->copy();
        return 0;
    case WM_CUT:
        if (line)
            line->cut();
        else
            text->cut();
        return 0;
    case WM_CLEAR:
        if (line) {
            if (line->hasSelectedText() && !line->isReadOnly())
                line->del();
        } else if (!text->isReadOnly()) {
            QTextCursor c = text->textCursor();
            c.removeSelectedText();
            text->setTextCursor(c);
        }
        return 0;
    case WM_PASTE: {
        if (line ? line->isReadOnly() : text->isReadOnly())
            return 0;
        std::string paste = GetPasteText();
        const int room = Room(this, *d);
        if (static_cast<int>(paste.size()) > room) {
            paste.resize(static_cast<size_t>(room));
            if (!paste.empty() && paste.back() == '\r')
                paste.pop_back();
            MessageBeep(0);
        }
        if (!paste.empty()) {
            InsertText(this, paste);
            d->modified = true;
        }
        return 1;
    }
    case WM_UNDO:
    case EM_UNDO:
        if (line) {
            if (!line->isUndoAvailable())
                return 0;
            line->undo();
        } else {
            if (!text->document()->isUndoAvailable())
                return 0;
            text->undo();
        }
        return 1;
    case EM_CANUNDO:
        return (line ? line->isUndoAvailable() : text->document()->isUndoAvailable()) ? 1 : 0;
    case EM_EMPTYUNDOBUFFER:
        if (text)
            text->document()->clearUndoRedoStacks();
        else {
            // A line edit keeps its history with its text: set the text again to drop it.
            const QString t = line->text();
            const int pos = line->cursorPosition();
            const bool modified = d->modified;
            const bool was = d->notifying;
            d->notifying = true;
            line->setText(QString());
            line->setText(t);
            line->setCursorPosition(pos);
            d->notifying = was;
            d->modified = modified;
        }
        return 0;
    case EM_GETLINECOUNT:
        return line ? 1 : text->document()->blockCount();
    case EM_LINEINDEX: {
        if (line)
            return wParam == 0 || static_cast<intptr_t>(wParam) == -1 ? 0 : -1;
        int lineNo = static_cast<int>(static_cast<intptr_t>(wParam));
        if (lineNo < 0)
            lineNo = text->textCursor().blockNumber();
        const QTextBlock block = text->document()->findBlockByNumber(lineNo);
        if (!block.isValid())
            return -1;
        return ToWinPos(text->toPlainText(), block.position());
    }
    case EM_LINEFROMCHAR: {
        if (line)
            return 0;
        const int idx = static_cast<int>(static_cast<intptr_t>(wParam));
        if (idx < 0)
            return text->textCursor().blockNumber();
        return text->document()->findBlock(ToQtPos(text->toPlainText(), idx)).blockNumber();
    }
    case EM_LINELENGTH: {
        if (line)
            return static_cast<LRESULT>(line->text().size());
        const int idx = static_cast<int>(static_cast<intptr_t>(wParam));
        const QTextBlock block =
            idx < 0 ? text->textCursor().block() : text->document()->findBlock(ToQtPos(text->toPlainText(), idx));
        return block.isValid() ? static_cast<LRESULT>(FromQt(block.text()).size()) : 0;
    }
    case EM_GETLINE: {
        if (!lParam)
            return 0;
        std::string t;
        if (line) {
            t = FromQt(line->text());
        } else {
            const QTextBlock block = text->document()->findBlockByNumber(static_cast<int>(wParam));
            if (!block.isValid())
                return 0;
            t = FromQt(block.text());
        }
        WORD size = 0;
        std::memcpy(&size, reinterpret_cast<void*>(lParam), sizeof size);
        const size_t n = std::min<size_t>(t.size(), size);
        std::memcpy(reinterpret_cast<char*>(lParam), t.data(), n);
        return static_cast<LRESULT>(n);
    }
    case EM_SCROLLCARET:
        if (text)
            text->ensureCursorVisible();
        return 1;
    case WM_GETDLGCODE: {
        UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        // A multi-line edit takes Enter and the other keys, but in a dialog Tab moves on
        // from it as from any control (Ctrl+Tab stays in it), as on the platform.
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        const bool tab = key && (key->message == WM_KEYDOWN || key->message == WM_CHAR) && key->wParam == VK_TAB &&
                         GetKeyState(VK_CONTROL) >= 0;
        if (text && !tab)
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETFOCUS:
        CWnd::DefWindowProc(message, wParam, lParam);
        Notify(this, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        CWnd::DefWindowProc(message, wParam, lParam);
        Notify(this, EN_KILLFOCUS);
        return 0;
    case WM_STYLECHANGED:
        ApplyFrame(FrameWidget(this), GetStyle(), GetExStyle());
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

void CEdit::LimitText(int max)
{
    SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(std::max(0, max)));
}
UINT CEdit::GetLimitText() const
{
    return static_cast<UINT>(const_cast<CEdit*>(this)->SendMessage(EM_GETLIMITTEXT));
}

void CEdit::SetSel(int start, int end, bool noScroll)
{
    SendMessage(EM_SETSEL, static_cast<WPARAM>(static_cast<intptr_t>(start)), end);
    if (!noScroll)
        SendMessage(EM_SCROLLCARET);
}

void CEdit::SetSel(DWORD selection, bool noScroll)
{
    SetSel(static_cast<short>(LOWORD(selection)), static_cast<short>(HIWORD(selection)), noScroll);
}

void CEdit::GetSel(int& start, int& end) const
{
    DWORD s = 0, e = 0;
    const_cast<CEdit*>(this)->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    start = static_cast<int>(s);
    end = static_cast<int>(e);
}

DWORD CEdit::GetSel() const
{
    return static_cast<DWORD>(const_cast<CEdit*>(this)->SendMessage(EM_GETSEL));
}

void CEdit::ReplaceSel(const std::string& text, bool canUndo)
{
    SendMessage(EM_REPLACESEL, canUndo ? 1 : 0, reinterpret_cast<LPARAM>(text.c_str()));
}

bool CEdit::GetModify() const
{
    return const_cast<CEdit*>(this)->SendMessage(EM_GETMODIFY) != 0;
}
void CEdit::SetModify(bool modified)
{
    SendMessage(EM_SETMODIFY, modified ? 1 : 0);
}
void CEdit::SetPasswordChar(char ch)
{
    SendMessage(EM_SETPASSWORDCHAR, static_cast<unsigned char>(ch));
}
char CEdit::GetPasswordChar() const
{
    return static_cast<char>(const_cast<CEdit*>(this)->SendMessage(EM_GETPASSWORDCHAR));
}

void CEdit::SetMargins(UINT left, UINT right)
{
    SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                MAKELONG(static_cast<WORD>(left), static_cast<WORD>(right)));
}

DWORD CEdit::GetMargins() const
{
    return static_cast<DWORD>(const_cast<CEdit*>(this)->SendMessage(EM_GETMARGINS));
}
bool CEdit::SetReadOnly(bool readOnly)
{
    return SendMessage(EM_SETREADONLY, readOnly ? 1 : 0) != 0;
}
void CEdit::Copy()
{
    SendMessage(WM_COPY);
}
void CEdit::Cut()
{
    SendMessage(WM_CUT);
}
std::string CEdit::GetPasteText() const
{
    std::string paste = FromQt(QGuiApplication::clipboard()->text());
    if (LineOf(this)) {
        // One line only: a pasted text stops at its first line break.
        const size_t br = paste.find_first_of("\r\n");
        if (br != std::string::npos)
            paste.resize(br);
    } else {
        paste = WinText(QtText(paste));
    }
    return paste;
}
void CEdit::Paste()
{
    SendMessage(WM_PASTE);
}
void CEdit::Clear()
{
    SendMessage(WM_CLEAR);
}
bool CEdit::Undo()
{
    return SendMessage(EM_UNDO) != 0;
}
bool CEdit::CanUndo() const
{
    return const_cast<CEdit*>(this)->SendMessage(EM_CANUNDO) != 0;
}
void CEdit::EmptyUndoBuffer()
{
    SendMessage(EM_EMPTYUNDOBUFFER);
}
int CEdit::GetLineCount() const
{
    return static_cast<int>(const_cast<CEdit*>(this)->SendMessage(EM_GETLINECOUNT));
}

int CEdit::GetLine(int index, char* buffer, int maxLength) const
{
    if (!buffer || maxLength <= 0)
        return 0;
    std::string t = GetLine(index);
    const int n = std::min(static_cast<int>(t.size()), maxLength);
    std::memcpy(buffer, t.data(), static_cast<size_t>(n));
    return n;
}

std::string CEdit::GetLine(int index) const
{
    auto* self = const_cast<CEdit*>(this);
    const int length = static_cast<int>(self->SendMessage(EM_LINELENGTH, static_cast<WPARAM>(LineIndex(index))));
    std::string buffer(static_cast<size_t>(std::max(length, 2)), '\0');
    const WORD size = static_cast<WORD>(std::min<size_t>(buffer.size(), 0xFFFF));
    std::memcpy(buffer.data(), &size, sizeof size);
    const LRESULT n =
        self->SendMessage(EM_GETLINE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.resize(static_cast<size_t>(std::clamp<LRESULT>(n, 0, length)));
    return buffer;
}

int CEdit::LineIndex(int line) const
{
    return static_cast<int>(
        const_cast<CEdit*>(this)->SendMessage(EM_LINEINDEX, static_cast<WPARAM>(static_cast<intptr_t>(line))));
}

int CEdit::LineLength(int charIndex) const
{
    return static_cast<int>(
        const_cast<CEdit*>(this)->SendMessage(EM_LINELENGTH, static_cast<WPARAM>(static_cast<intptr_t>(charIndex))));
}

int CEdit::LineFromChar(int charIndex) const
{
    return static_cast<int>(
        const_cast<CEdit*>(this)->SendMessage(EM_LINEFROMCHAR, static_cast<WPARAM>(static_cast<intptr_t>(charIndex))));
}
