#include "platform/testing/TestInput.h"

#include "platform/system/QtPath.h"
#include "platform/system/Text.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ToolTips.h"
#include "platform/window/WndInternal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointingDevice>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

// The toolkit's own entry for key input from the window system, delivered at once (its
// test library declares it; the toolkit's library has it).
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace {

Qt::MouseButtons g_pressed;

Qt::KeyboardModifiers Modifiers()
{
    Qt::KeyboardModifiers m;
    if (GetKeyState(VK_SHIFT) < 0)
        m |= Qt::ShiftModifier;
    if (GetKeyState(VK_CONTROL) < 0)
        m |= Qt::ControlModifier;
    if (GetKeyState(VK_MENU) < 0)
        m |= Qt::AltModifier;
    return m;
}

// The toolkit keeps a note of its own of the modifier keys, taken from the key presses
// it is sent, and gives it to the mouse move it makes when the cursor is placed for a
// click: Shift+Tab would leave Shift in that note, and the move would bring it back
// after the test let it go. So the toolkit is told the keys' state whenever they change
// and before each mouse input, by an event marked as the system's (the only kind it
// takes its note from) that no window receives.
void TellToolkitTheModifiers()
{
    if (!QCoreApplication::instance())
        return;
    QKeyEvent e(QEvent::KeyRelease, Qt::Key_unknown, Modifiers());
    QSpontaneKeyEvent::setSpontaneous(&e);
    QObject nobody;
    QCoreApplication::instance()->notify(&nobody, &e);
}

QWidget* KeyTarget(CWnd& target)
{
    QWidget* focus = QApplication::focusWidget();
    QWidget* frame = FrameWidget(&target);
    if (focus && frame && (focus == frame || frame->isAncestorOf(focus)))
        return focus;
    return WndAccess::Of(target).isControl ? frame : ClientWidget(&target);
}

// The text a key types on a US keyboard.
QString KeyText(UINT vk, Qt::KeyboardModifiers m)
{
    const bool shift = m & Qt::ShiftModifier;
    if (vk == VK_DELETE)
        return QStringLiteral("\x7f"); // as the window system gives it, with any modifier
    if (m & Qt::ControlModifier) {
        if (vk >= 'A' && vk <= 'Z')
            return QString(QChar(static_cast<char16_t>(vk - 'A' + 1)));
        if (vk == VK_RETURN)
            return QStringLiteral("\n");
        return {};
    }
    if (vk >= 'A' && vk <= 'Z')
        return QString(QChar(static_cast<char16_t>(shift ? vk : vk + 32)));
    if (vk >= '0' && vk <= '9')
        return shift ? QString(QChar(u")!@#$%^&*("[vk - '0'])) : QString(QChar(static_cast<char16_t>(vk)));
    switch (vk) {
    case VK_SPACE:
        return QStringLiteral(" ");
    case VK_RETURN:
        return QStringLiteral("\r");
    case VK_TAB:
        // The toolkit gives Shift+Tab (its Backtab) no text.
        return shift ? QString() : QStringLiteral("\t");
    case VK_BACK:
        return QStringLiteral("\b");
    case VK_ESCAPE:
        return QStringLiteral("\x1b");
    case VK_OEM_1:
        return shift ? ":" : ";";
    case VK_OEM_PLUS:
        return shift ? "+" : "=";
    case VK_OEM_COMMA:
        return shift ? "<" : ",";
    case VK_OEM_MINUS:
        return shift ? "_" : "-";
    case VK_OEM_PERIOD:
        return shift ? ">" : ".";
    case VK_OEM_2:
        return shift ? "?" : "/";
    case VK_OEM_3:
        return shift ? "~" : "`";
    case VK_OEM_4:
        return shift ? "{" : "[";
    case VK_OEM_5:
        return shift ? "|" : "\\";
    case VK_OEM_6:
        return shift ? "}" : "]";
    case VK_OEM_7:
        return shift ? "\"" : "'";
    default:
        return {};
    }
}

int QtKey(UINT vk, Qt::KeyboardModifiers m)
{
    if (vk == VK_TAB && (m & Qt::ShiftModifier))
        return Qt::Key_Backtab;
    return QtKeyFromVirtualKey(vk);
}

void SendKey(CWnd& target, QEvent::Type type, UINT vk, bool autoRepeat)
{
    const Qt::KeyboardModifiers m = Modifiers();
    QKeyEvent e(type, QtKey(vk, m), m, type == QEvent::KeyPress ? KeyText(vk, m) : KeyText(vk, m), autoRepeat);
    if (QWidget* w = KeyTarget(target))
        QApplication::sendEvent(w, &e);
}

// Where mouse input for target lands: the window holding the capture, if any.
QWidget* MouseTarget(CWnd& target, CPoint& clientPoint)
{
    CWnd* to = &target;
    if (CWnd* capture = CWnd::GetCapture(); capture && capture != &target) {
        target.ClientToScreen(&clientPoint);
        capture->ScreenToClient(&clientPoint);
        to = capture;
    }
    return ClientWidget(to);
}

// The window system's window of a top-level window, null before it has one.
QWindow* WindowSystemWindow(CWnd& topLevel)
{
    QWidget* frame = FrameWidget(&topLevel);
    return frame ? frame->window()->windowHandle() : nullptr;
}

} // namespace

bool ShowAndActivateForTests(CWnd& topLevel)
{
    QWidget* frame = FrameWidget(&topLevel);
    if (!frame)
        return false;
    topLevel.ShowWindow(SW_SHOW);
    QApplication::setActiveWindow(frame);
    QElapsedTimer timer;
    timer.start();
    while (!frame->isActiveWindow() && timer.elapsed() < 2000) {
        PumpWaitingMessages();
        QApplication::setActiveWindow(frame);
    }
    PumpWaitingMessages();
    return frame->isActiveWindow();
}

namespace {

// Shows a window of the toolkit's own, makes it active while whileShown runs, closes it
// and hands the activation back to returnTo, as the window manager does.
void ShowToolkitWindowWhile(QWidget& window, CWnd& returnTo, const std::function<void()>& whileShown)
{
    window.resize(200, 100);
    window.show();
    QApplication::setActiveWindow(&window);
    QElapsedTimer timer;
    timer.start();
    while (!window.isActiveWindow() && timer.elapsed() < 2000) {
        PumpWaitingMessages();
        QApplication::setActiveWindow(&window);
    }
    PumpWaitingMessages();
    if (whileShown)
        whileShown();
    window.hide();
    PumpWaitingMessages();
    ShowAndActivateForTests(*returnTo.GetTopLevelParent());
}

} // namespace

void ShowForeignWindowForTests(CWnd& returnTo, const std::function<void()>& whileShown)
{
    QWidget foreign;
    foreign.setWindowTitle("stand-in");
    ShowToolkitWindowWhile(foreign, returnTo, whileShown);
}

void ShowToolkitDialogForTests(CWnd& over, const std::function<void()>& whileShown)
{
    QDialog dialog(FrameWidget(over.GetTopLevelParent()));
    dialog.setWindowTitle("stand-in");
    QLineEdit name(&dialog); // the control the dialog's own focus goes to, as its file name
    name.setFocus();
    ShowToolkitWindowWhile(dialog, over, whileShown);
}

void SimulateKeyDown(CWnd& target, UINT vk, bool autoRepeat)
{
    if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) {
        SetKeyDownState(vk, true);
        TellToolkitTheModifiers();
    }
    SendKey(target, QEvent::KeyPress, vk, autoRepeat);
}

void SimulateKeyUp(CWnd& target, UINT vk)
{
    SendKey(target, QEvent::KeyRelease, vk, false);
    if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) {
        SetKeyDownState(vk, false);
        TellToolkitTheModifiers();
    }
}

void SimulateKeystroke(CWnd& target, UINT vk)
{
    // The key going down may close the window (Enter on a page's list loads the next
    // page): the key comes up where the focus is then, as a person's key does.
    const HWND h = target.GetSafeHwnd();
    SimulateKeyDown(target, vk);
    if (CWnd* w = CWnd::FromHandle(h))
        SimulateKeyUp(*w, vk);
    else if (CWnd* focus = CWnd::GetFocus())
        SimulateKeyUp(*focus, vk);
    else if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU)
        SetKeyDownState(vk, false);
}

void SimulateKeystrokeInDroppedList(CWnd& combo, UINT vk)
{
    auto* box = qobject_cast<QComboBox*>(FrameWidget(&combo));
    QWidget* dropDown = box && box->view() ? box->view()->window() : nullptr;
    if (!dropDown || dropDown == box->window() || !dropDown->isVisible() || !dropDown->windowHandle())
        return;
    const Qt::KeyboardModifiers m = Modifiers();
    const int key = QtKey(vk, m);
    const QString text = KeyText(vk, m);
    qt_handleKeyEvent(dropDown->windowHandle(), QEvent::KeyPress, key, m, text);
    QWindow* up = dropDown->isVisible() ? dropDown->windowHandle() : box->window()->windowHandle();
    if (up)
        qt_handleKeyEvent(up, QEvent::KeyRelease, key, m, text);
}

void SimulateTyping(CWnd& target, const std::string& text)
{
    for (char c : text) {
        const QString s(QChar(static_cast<char32_t>(Cp1252ToUnicode(static_cast<unsigned char>(c)))));
        int key = 0;
        const auto u = static_cast<unsigned char>(c);
        if (u == '\r')
            key = Qt::Key_Return;
        else if (u == '\t')
            key = Qt::Key_Tab;
        else if (u == '\b')
            key = Qt::Key_Backspace;
        else if (u == 0x1B)
            key = Qt::Key_Escape;
        else if (u >= 'a' && u <= 'z')
            key = Qt::Key_A + (u - 'a');
        else if (u >= 'A' && u <= 'Z')
            key = Qt::Key_A + (u - 'A');
        else if (u < 0x80)
            key = u; // Qt's key codes of printable ASCII are the characters themselves
        const Qt::KeyboardModifiers m = (u >= 'A' && u <= 'Z') ? Qt::ShiftModifier : Qt::NoModifier;
        QKeyEvent press(QEvent::KeyPress, key, m, s);
        QKeyEvent release(QEvent::KeyRelease, key, m, s);
        if (QWidget* w = KeyTarget(target)) {
            QApplication::sendEvent(w, &press);
            QApplication::sendEvent(w, &release);
        }
    }
}

void QueueTypingForWindow(CWnd& topLevel, const std::string& letters)
{
    QWidget* frame = FrameWidget(&topLevel);
    // The window manager gives a window it maps the keyboard before any key reaches it.
    if (frame && frame->window()->windowHandle() && !frame->window()->isActiveWindow())
        QApplication::setActiveWindow(frame->window());
    QueueKeysForWindow(topLevel, letters);
}

void QueueKeysForWindow(CWnd& topLevel, const std::string& letters)
{
    QWindow* window = WindowSystemWindow(topLevel);
    if (!window)
        return;
    for (char c : letters) {
        const int key = Qt::Key_A + (c - 'a');
        const QString text(QChar(static_cast<char16_t>(c)));
        QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
        QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    }
}

void QueueKeystrokeForWindow(CWnd& topLevel, UINT vk)
{
    QWindow* window = WindowSystemWindow(topLevel);
    if (!window)
        return;
    const Qt::KeyboardModifiers m = Modifiers();
    const int key = QtKey(vk, m);
    const QString text = KeyText(vk, m);
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, m, text));
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, key, m, text));
}

void QueueAltKeyForWindow(CWnd& topLevel, char letter)
{
    QWindow* window = WindowSystemWindow(topLevel);
    if (!window)
        return;
    const int key = Qt::Key_A + (letter - 'a');
    const QString text(QChar(static_cast<char16_t>(letter)));
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier));
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, Qt::AltModifier, text));
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, key, Qt::AltModifier, text));
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier));
}

void SimulateMouse(CWnd& target, UINT message, CPoint clientPoint)
{
    QWidget* w = MouseTarget(target, clientPoint);
    if (!w)
        return;
    TellToolkitTheModifiers();
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    switch (message) {
    case WM_LBUTTONDOWN:
        type = QEvent::MouseButtonPress;
        button = Qt::LeftButton;
        break;
    case WM_LBUTTONUP:
        type = QEvent::MouseButtonRelease;
        button = Qt::LeftButton;
        break;
    case WM_LBUTTONDBLCLK:
        type = QEvent::MouseButtonDblClick;
        button = Qt::LeftButton;
        break;
    case WM_RBUTTONDOWN:
        type = QEvent::MouseButtonPress;
        button = Qt::RightButton;
        break;
    case WM_RBUTTONUP:
        type = QEvent::MouseButtonRelease;
        button = Qt::RightButton;
        break;
    case WM_RBUTTONDBLCLK:
        type = QEvent::MouseButtonDblClick;
        button = Qt::RightButton;
        break;
    default:
        break;
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        g_pressed |= button;
        // A press gives the focus to what takes it on a click, as the toolkit does for
        // real input.
        for (QWidget* f = w; f; f = f->parentWidget()) {
            if (f->focusPolicy() & Qt::ClickFocus) {
                if (!f->hasFocus())
                    f->setFocus(Qt::MouseFocusReason);
                break;
            }
            if (f->isWindow())
                break;
        }
    } else if (type == QEvent::MouseButtonRelease)
        g_pressed &= ~button;
    const QPointF local(clientPoint.x, clientPoint.y);
    const QPointF global = w->mapToGlobal(local.toPoint());
    QCursor::setPos(global.toPoint());
    QMouseEvent e(type, local, local, global, button, g_pressed, Modifiers());
    QApplication::sendEvent(w, &e);
}

void SimulateClick(CWnd& target, CPoint clientPoint)
{
    const HWND h = target.GetSafeHwnd();
    SimulateMouse(target, WM_LBUTTONDOWN, clientPoint);
    if (CWnd* w = CWnd::FromHandle(h))
        SimulateMouse(*w, WM_LBUTTONUP, clientPoint);
}

void SimulateWindowSystemClick(CWnd& topLevel, CPoint screenPoint)
{
    QWidget* frame = FrameWidget(&topLevel);
    QWindow* window = frame ? frame->window()->windowHandle() : nullptr;
    if (!window)
        return;
    TellToolkitTheModifiers();
    const QPointF global(screenPoint.x, screenPoint.y);
    const QPointF local = window->mapFromGlobal(global.toPoint());
    QCursor::setPos(global.toPoint());
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, local, local, global, Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Modifiers());
        QCoreApplication::sendEvent(window, &e);
    }
    // The window manager then gives the clicked window the keyboard, as one that focuses
    // on a click does: not a window that takes no keyboard (on X11 its hints say it takes
    // no input, and the toolkit does not take the focus it is offered for it), nor one a
    // modal dialog blocks.
    QWidget* top = frame->window();
    if (!top->isVisible() || (window->flags() & Qt::WindowDoesNotAcceptFocus) || IsBlockedByModal(top))
        return;
    QApplication::setActiveWindow(top);
    QElapsedTimer timer;
    timer.start();
    while (!top->isActiveWindow() && timer.elapsed() < 2000) {
        PumpWaitingMessages();
        QApplication::setActiveWindow(top);
    }
}

CPoint MonthCalendarDayOnScreen(CWnd& calendar, int day)
{
    QWidget* control = FrameWidget(&calendar);
    auto* table = control ? control->findChild<QTableView*>() : nullptr;
    QAbstractItemModel* model = table ? table->model() : nullptr;
    if (!model)
        return CPoint(-1, -1);
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(row, column);
            if (model->data(cell).toString() != QString::number(day))
                continue;
            const QPoint p = table->viewport()->mapToGlobal(table->visualRect(cell).center());
            return CPoint(p.x(), p.y());
        }
    }
    return CPoint(-1, -1);
}

CWnd* TransientParentForTests(CWnd& topLevel)
{
    QWidget* frame = FrameWidget(&topLevel);
    QWindow* window = frame ? frame->windowHandle() : nullptr;
    QWindow* parent = window ? window->transientParent() : nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (parent && w->windowHandle() == parent)
            return WindowOfWidget(w);
    }
    return nullptr;
}

void SimulateWheel(CWnd& target, int delta, CPoint clientPoint)
{
    QWidget* w = MouseTarget(target, clientPoint);
    if (!w)
        return;
    TellToolkitTheModifiers();
    const QPointF local(clientPoint.x, clientPoint.y);
    const QPointF global = w->mapToGlobal(local.toPoint());
    QWheelEvent e(local, global, QPoint(), QPoint(0, delta), g_pressed, Modifiers(), Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

void SimulateHover(CWnd& target, CPoint clientPoint)
{
    QWidget* w = ClientWidget(&target);
    if (!w)
        return;
    const QPoint local(clientPoint.x, clientPoint.y);
    QHelpEvent e(QEvent::ToolTip, local, w->mapToGlobal(local));
    QApplication::sendEvent(w, &e);
}

void SetKeyStateForTests(UINT vk, bool down)
{
    SetKeyDownState(vk, down);
    TellToolkitTheModifiers();
}

void ResetInputStateForTests()
{
    ClearKeyStates();
    g_pressed = {};
    TellToolkitTheModifiers();
}

std::string VisibleToolTipText()
{
    return TipWindowText();
}

COLORREF WindowImage::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    const uint32_t p = argb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

bool WindowImage::SavePng(const std::string& path) const
{
    if (width <= 0 || height <= 0)
        return false;
    QImage image(reinterpret_cast<const uchar*>(argb.data()), width, height, width * 4, QImage::Format_ARGB32);
    return image.save(PathToQt(path), "PNG");
}

namespace {

WindowImage ImageOf(const QImage& grabbed)
{
    WindowImage out;
    const QImage image = grabbed.convertToFormat(QImage::Format_ARGB32);
    out.width = image.width();
    out.height = image.height();
    out.argb.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        std::copy(line, line + out.width, out.argb.begin() + static_cast<ptrdiff_t>(y) * out.width);
    }
    return out;
}

} // namespace

WindowImage CaptureWindow(CWnd& wnd)
{
    QWidget* frame = FrameWidget(&wnd);
    if (!frame)
        return {};
    return ImageOf(frame->grab().toImage());
}

WindowImage CapturePaintedWindow(CWnd& wnd)
{
    QWidget* frame = FrameWidget(&wnd);
    QWidget* top = frame ? frame->window() : nullptr;
    QScreen* screen = top ? top->screen() : nullptr;
    if (!screen)
        return {};
    const QPoint at = frame->mapTo(top, QPoint(0, 0));
    return ImageOf(screen->grabWindow(top->winId(), at.x(), at.y(), frame->width(), frame->height()).toImage());
}

struct PaintCounterForTests::Watcher : QObject
{
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

PaintCounterForTests::PaintCounterForTests(CWnd& wnd) : m_watcher(std::make_unique<Watcher>())
{
    // A control paints in its widget, a plain window in its client area's.
    QWidget* widget = WndAccess::Of(wnd).isControl ? FrameWidget(&wnd) : ClientWidget(&wnd);
    if (widget)
        widget->installEventFilter(m_watcher.get());
}

PaintCounterForTests::~PaintCounterForTests() = default;

int PaintCounterForTests::Paints() const
{
    return m_watcher->paints;
}

int SimulateContextMenuRequest(CWnd& target, CPoint clientPoint)
{
    QWidget* widget = ClientWidget(&target);
    if (!widget)
        return 0;
    // A menu the toolkit opens by itself is closed as soon as it stands (in the loop of
    // its own, or after the request), and counted.
    int toolkitMenus = 0;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&toolkitMenus] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            ++toolkitMenus;
            popup->close();
        }
    });
    closer.start();
    const QPoint at(clientPoint.x, clientPoint.y);
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at), Modifiers());
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::sendEvent(widget, &e);
    closer.stop();
    // A menu that opened without a loop of its own stands now.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        ++toolkitMenus;
        popup->close();
    }
    return toolkitMenus;
}
