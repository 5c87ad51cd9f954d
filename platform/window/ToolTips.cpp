// Tool tips of windows that called EnableToolTips, and the tip window they share with
// the tool-tip control.

#include "platform/window/ToolTips.h"

#include "platform/window/WndInternal.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <cstring>

namespace {

// One label and one timer serve the whole program. The owner and text describe the tip last shown
// and count only while the label is visible.
QPointer<QLabel> g_tip;
QPointer<QTimer> g_popTimer;
HWND g_tipOwner = nullptr;
std::string g_tipText;

// Builds the label on first use and again if it has been deleted, which the QPointer reports as
// null.
QLabel* TipLabel()
{
    if (!g_tip) {
        auto* label = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        // The tip must not take the activation from the window the user is working in.
        label->setAttribute(Qt::WA_ShowWithoutActivating);
        label->setForegroundRole(QPalette::ToolTipText);
        label->setBackgroundRole(QPalette::ToolTipBase);
        label->setPalette(QToolTip::palette());
        label->setAutoFillBackground(true);
        label->setMargin(2);
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setTextFormat(Qt::PlainText);
        g_tip = label;
        // As a child of the label the timer is deleted with it, so the two are made anew together.
        auto* timer = new QTimer(label);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, [] { HideTipWindow(); });
        g_popTimer = timer;
    }
    return g_tip;
}

} // namespace

void ShowTipWindow(HWND owner, const std::string& text, CPoint screenPoint, bool centred, int autoPopMs)
{
    // An empty text takes down whatever tip is visible, whoever owns it.
    if (text.empty()) {
        HideTipWindow();
        return;
    }
    QLabel* label = TipLabel();
    g_tipOwner = owner;
    g_tipText = text;
    label->setText(ToQt(text));
    // The size must be settled before the position, since centring and the screen limits use the
    // label's width and height.
    label->adjustSize();
    QPoint p(screenPoint.x, screenPoint.y);
    if (centred)
        p.rx() -= label->width() / 2;
    // A point outside the screens, as centring may give, falls back to the primary one.
    if (QScreen* screen =
            QGuiApplication::screenAt(p) ? QGuiApplication::screenAt(p) : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // On an area from 0 to 1919 a label 200 wide starts at 1719 at most, so x 1850 becomes
        // 1719. The inner max keeps the upper limit from falling below the lower one, which
        // std::clamp forbids, when the label is wider than the screen.
        p.setX(std::clamp(p.x(), area.left(), std::max(area.left(), area.right() - label->width())));
        p.setY(std::clamp(p.y(), area.top(), std::max(area.top(), area.bottom() - label->height())));
    }
    label->move(p);
    label->show();
    RaiseTopLevel(label);
    if (g_popTimer) {
        // A new tip restarts the countdown; without the stop, one left from an earlier tip would
        // hide a tip meant to stay.
        if (autoPopMs > 0)
            g_popTimer->start(autoPopMs);
        else
            g_popTimer->stop();
    }
}

void HideTipWindow()
{
    g_tipOwner = nullptr;
    g_tipText.clear();
    if (g_tip)
        g_tip->hide();
}

// Visibility is tested as well, so a label hidden by other means than HideTipWindow has no owner
// either.
HWND TipWindowOwner()
{
    return g_tip && g_tip->isVisible() ? g_tipOwner : nullptr;
}

std::string TipWindowText()
{
    return g_tip && g_tip->isVisible() ? g_tipText : std::string();
}

std::string TipTextOf(const TOOLTIPTEXT& ttt)
{
    if (ttt.lpszText)
        return ttt.lpszText;
    // The buffer holds 79 characters and the terminator.
    return std::string(ttt.szText, strnlen(ttt.szText, sizeof ttt.szText - 1));
}

void SetToolTipText(TOOLTIPTEXT& ttt, const std::string& text)
{
    const size_t n = std::min(text.size(), sizeof ttt.szText - 1);
    std::memcpy(ttt.szText, text.data(), n);
    ttt.szText[n] = '\0';
    // TipTextOf prefers lpszText, so an old pointer there would hide the text just copied.
    ttt.lpszText = nullptr;
}

// The request goes to the tool's window or, if that no longer exists, to wnd. SendMessage returns
// after the handler has run, so the answer can be read from ttt directly; the handler may also
// have destroyed windows, which callers must allow for.
std::string AskToolText(CWnd* wnd, const TOOLINFO& ti, HWND from)
{
    if (!ti.textCallback)
        return ti.text;
    TOOLTIPTEXT ttt;
    ttt.hdr.hwndFrom = from;
    ttt.hdr.idFrom = ti.uId;
    ttt.hdr.code = TTN_NEEDTEXT;
    ttt.uFlags = ti.uFlags;
    ttt.lParam = ti.lParam;
    CWnd* target = CWnd::FromHandle(ti.hwnd);
    if (!target)
        target = wnd;
    if (!target)
        return {};
    target->SendMessage(WM_NOTIFY, ti.uId, reinterpret_cast<LPARAM>(&ttt));
    return TipTextOf(ttt);
}

bool ShowToolTipFor(CWnd* wnd, CPoint clientPoint)
{
    TOOLINFO ti;
    if (wnd->OnToolHitTest(clientPoint, &ti) < 0) {
        // A miss takes down this window's own tip and leaves one that another window is showing.
        if (TipWindowOwner() == wnd->GetSafeHwnd())
            HideTipWindow();
        return false;
    }
    const std::string text = AskToolText(wnd, ti, wnd->GetSafeHwnd());
    CPoint screen = clientPoint;
    wnd->ClientToScreen(&screen);
    // Below the cursor, clear of its arrow.
    ShowTipWindow(wnd->GetSafeHwnd(), text, CPoint(screen.x, screen.y + 20), false, 5000);
    return !text.empty();
}

// Input closes the tip whoever owns it, but only input to a window with tool tips enabled does so.
void RelayToolTipInput(CWnd* wnd, const MSG& msg)
{
    if (!WndAccess::Of(*wnd).toolTips)
        return;
    switch (msg.message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        HideTipWindow();
        break;
    default:
        break;
    }
}

void HideToolTipOf(CWnd* wnd)
{
    if (TipWindowOwner() == wnd->GetSafeHwnd())
        HideTipWindow();
}
