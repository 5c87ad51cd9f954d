// Windows and messages: creation and destruction, Send and Post, private messages,
// command routing and command UI, timers, idle time, geometry, z-order and tab order,
// scrolling, keyboard, mouse, focus, cursors and tool tips.

#include "platform/system/Clock.h"
#include "platform/system/Modal.h"
#include "platform/testing/TestInput.h"
#include "platform/window/Cursor.h"
#include "platform/window/Edit.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ToolTips.h"
#include "platform/window/Wnd.h"
#include "platform/window/WndInternal.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPixmap>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT UWM_TEST_ASK = 0x800;    // a private message with a result
constexpr UINT UWM_TEST_POSTED = 0x801; // one that is posted

using Log = std::vector<std::string>;

// Ends a message loop that went on too long (a test that would otherwise hang).
class Watchdog : public CWnd
{
public:
    explicit Watchdog(CWnd* parent)
    {
        Create(nullptr, "", WS_CHILD, CRect(0, 0, 1, 1), parent, 0xFFFF);
        SetTimer(1, 5000);
    }

protected:
    void OnTimer(UINT_PTR) override { PostQuitMessage(1); }
};

// A window that writes what it hears into a log.
class LogWnd : public CWnd
{
public:
    LogWnd(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}

    void Note(const std::string& what) { m_log.push_back(m_name + ":" + what); }

    int createResult = 0;
    bool autoDelete = false;
    bool eatKeysInPreTranslate = false;
    LRESULT askAnswer = 0;
    std::function<void()> onTimer;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UWM_TEST_ASK) {
            Note("ask " + std::to_string(wParam));
            return askAnswer;
        }
        if (message == UWM_TEST_POSTED) {
            Note("posted " + std::to_string(wParam));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    bool PreTranslateMessage(MSG* msg) override
    {
        if (eatKeysInPreTranslate && msg->message == WM_KEYDOWN) {
            Note("pretranslate-eat " + std::to_string(msg->wParam));
            return true;
        }
        return CWnd::PreTranslateMessage(msg);
    }
    int OnCreate(CREATESTRUCT* cs) override
    {
        Note("create");
        if (createResult == -1)
            return -1;
        return CWnd::OnCreate(cs);
    }
    void OnDestroy() override
    {
        Note("destroy");
        CWnd::OnDestroy();
    }
    void PostNcDestroy() override
    {
        Note("ncdestroy");
        if (autoDelete)
            delete this;
    }
    void OnSize(UINT, int cx, int cy) override { Note("size " + std::to_string(cx) + "x" + std::to_string(cy)); }
    void OnTimer(UINT_PTR id) override
    {
        Note("timer " + std::to_string(id));
        if (onTimer)
            onTimer();
    }
    void OnKeyDown(UINT nChar, UINT, UINT nFlags) override
    {
        Note("keydown " + std::to_string(nChar) + ((nFlags & KF_REPEAT) ? " repeat" : "") +
             (GetKeyState(VK_SHIFT) < 0 ? " shift" : ""));
        CWnd::OnKeyDown(nChar, 0, nFlags);
    }
    void OnChar(UINT nChar, UINT, UINT) override { Note("char " + std::string(1, static_cast<char>(nChar))); }
    void OnKeyUp(UINT nChar, UINT, UINT) override { Note("keyup " + std::to_string(nChar)); }
    void OnLButtonDown(UINT flags, CPoint p) override
    {
        Note("ldown " + std::to_string(p.x) + "," + std::to_string(p.y) + ((flags & MK_SHIFT) ? " shift" : ""));
    }
    void OnLButtonUp(UINT, CPoint p) override { Note("lup " + std::to_string(p.x) + "," + std::to_string(p.y)); }
    void OnLButtonDblClk(UINT, CPoint) override { Note("ldbl"); }
    void OnSetFocus(CWnd* old) override { Note(std::string("setfocus from ") + (old ? "window" : "none")); }
    void OnKillFocus(CWnd* to) override { Note(std::string("killfocus to ") + (to ? "window" : "none")); }
    void OnCaptureChanged(CWnd*) override { Note("capturechanged"); }
    void OnVScroll(UINT code, UINT, CScrollBar*) override { Note("vscroll " + std::to_string(code)); }
    bool OnMouseWheel(UINT, short delta, CPoint) override
    {
        Note("wheel " + std::to_string(delta));
        return true;
    }

private:
    Log& m_log;
    std::string m_name;
};

// A top-level window on the screen, active, with a log.
class WindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetInputStateForTests();
        top = std::make_unique<LogWnd>(log, "top");
        ASSERT_TRUE(top->CreateEx(0, nullptr, "Test", WS_OVERLAPPEDWINDOW, CRect(100, 100, 500, 400), nullptr, 0));
        ASSERT_TRUE(ShowAndActivateForTests(*top));
        log.clear();
    }
    void TearDown() override
    {
        SetIdleHandler({});
        SetMessageFilter({});
        top.reset();
        PumpWaitingMessages();
    }

    std::unique_ptr<LogWnd> Child(const std::string& name, CRect rect, UINT id, DWORD style = 0, CWnd* parent = nullptr)
    {
        auto w = std::make_unique<LogWnd>(log, name);
        EXPECT_TRUE(w->Create(nullptr, "", WS_CHILD | WS_VISIBLE | style, rect, parent ? parent : top.get(), id));
        return w;
    }

    Log log;
    std::unique_ptr<LogWnd> top;
};

TEST_F(WindowTest, CreationSendsCreateThenSizeAndDestructionRunsParentFirstThenChildrenFirst)
{
    auto parent = Child("parent", CRect(0, 0, 100, 100), 1);
    auto* kid = new LogWnd(log, "kid");
    kid->autoDelete = true; // a window that deletes itself after its window is gone
    ASSERT_TRUE(kid->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(5, 5, 25, 15), parent.get(), 2));
    const HWND kidHandle = kid->GetSafeHwnd();
    EXPECT_EQ(log, (Log{"parent:create", "parent:size 100x100", "kid:create", "kid:size 20x10"}));
    log.clear();

    const HWND parentHandle = parent->GetSafeHwnd();
    EXPECT_TRUE(parent->DestroyWindow());
    EXPECT_EQ(log, (Log{"parent:destroy", "kid:destroy", "kid:ncdestroy", "parent:ncdestroy"}));
    EXPECT_FALSE(IsWindow(parentHandle));
    EXPECT_FALSE(IsWindow(kidHandle));
    EXPECT_EQ(CWnd::FromHandle(kidHandle), nullptr);
    EXPECT_EQ(parent->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(parent->DestroyWindow()); // nothing left to destroy
}

TEST_F(WindowTest, OnCreateFailingFailsCreationAndLeavesNoWindow)
{
    LogWnd w(log, "w");
    w.createResult = -1;
    EXPECT_FALSE(w.Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), top.get(), 5));
    EXPECT_EQ(w.GetSafeHwnd(), nullptr);
    EXPECT_EQ(top->GetDlgItem(5), nullptr);
    // A child needs a parent.
    LogWnd orphan(log, "orphan");
    EXPECT_FALSE(orphan.Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), nullptr, 6));
}

TEST_F(WindowTest, SendRunsAtOncePostRunsAfterTheCurrentMessage)
{
    auto w = Child("w", CRect(0, 0, 10, 10), 1);
    log.clear();
    w->PostMessage(UWM_TEST_POSTED, 1);
    w->SendMessage(UWM_TEST_ASK, 2);
    EXPECT_EQ(log, (Log{"w:ask 2"}));
    PumpWaitingMessages();
    EXPECT_EQ(log, (Log{"w:ask 2", "w:posted 1"}));
}

TEST_F(WindowTest, PrivateMessageAnswersWithItsResultAndAGoneWindowAnswersZero)
{
    auto w = Child("w", CRect(0, 0, 10, 10), 1);
    w->askAnswer = 0x1234;
    const HWND h = w->GetSafeHwnd();
    EXPECT_EQ(::SendMessage(h, UWM_TEST_ASK, 7), 0x1234);
    EXPECT_EQ(w->SendMessage(0x84e), 0); // a number nobody handles

    w->PostMessage(UWM_TEST_POSTED, 9);
    w->DestroyWindow();
    EXPECT_EQ(::SendMessage(h, UWM_TEST_ASK, 7), 0);
    EXPECT_FALSE(::PostMessage(h, UWM_TEST_POSTED, 1));
    log.clear();
    PumpWaitingMessages(); // the message posted before the window went is dropped
    EXPECT_TRUE(log.empty());
}

TEST_F(WindowTest, CurrentMessageCanBeForwarded)
{
    struct Forwarder : CWnd
    {
        CWnd* to = nullptr;
        LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
        {
            if (m == UWM_TEST_ASK) {
                const MSG* cur = GetCurrentMessage();
                return to->SendMessage(cur->message, cur->wParam + 1, cur->lParam);
            }
            return CWnd::WindowProc(m, w, l);
        }
    } fwd;
    auto target = Child("target", CRect(0, 0, 10, 10), 1);
    target->askAnswer = 5;
    ASSERT_TRUE(fwd.Create(nullptr, "", WS_CHILD, CRect(0, 0, 1, 1), top.get(), 2));
    fwd.to = target.get();
    EXPECT_EQ(fwd.SendMessage(UWM_TEST_ASK, 41), 5);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "target:ask 42");
    EXPECT_EQ(CWnd::GetCurrentMessage(), nullptr);
}

// ---- Command routing ----

// Stand-ins for the framework's document, view, frame and application: each routes as
// the framework does (frame -> active view -> document -> frame itself -> application).
struct Target : CCmdTarget
{};

struct Doc : CCmdTarget
{};

struct View : CWnd
{
    Doc* doc = nullptr;
    bool OnCmdMsg(UINT id, int code, void* extra, CmdHandlerQuery* query) override
    {
        if (CWnd::OnCmdMsg(id, code, extra, query))
            return true;
        return doc && doc->OnCmdMsg(id, code, extra, query);
    }
};

struct Frame : CWnd
{
    View* activeView = nullptr;
    CCmdTarget* app = nullptr;
    bool OnCmdMsg(UINT id, int code, void* extra, CmdHandlerQuery* query) override
    {
        if (activeView && activeView->OnCmdMsg(id, code, extra, query))
            return true;
        if (CWnd::OnCmdMsg(id, code, extra, query))
            return true;
        return app && app->OnCmdMsg(id, code, extra, query);
    }
};

TEST_F(WindowTest, CommandsRouteFromFrameToViewDocumentFrameAndApplication)
{
    Frame frame;
    View view;
    Doc doc;
    Target app;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 200), nullptr, 0));
    ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &frame, 0xE900));
    frame.activeView = &view;
    frame.app = &app;
    view.doc = &doc;

    std::vector<std::string> ran;
    view.MapCommand(100, [&] { ran.push_back("view 100"); });
    doc.MapCommand(100, [&] { ran.push_back("doc 100"); }); // the view comes first
    doc.MapCommand(101, [&] { ran.push_back("doc 101"); });
    frame.MapCommand(102, [&] { ran.push_back("frame 102"); });
    app.MapCommand(103, [&] { ran.push_back("app 103"); });
    app.MapCommandRange(200, 210, [&](UINT id) { ran.push_back("app range " + std::to_string(id)); });

    for (UINT id : {100u, 101u, 102u, 103u, 205u})
        EXPECT_NE(frame.SendMessage(WM_COMMAND, id, 0), 0) << id;
    EXPECT_EQ(ran, (std::vector<std::string>{"view 100", "doc 101", "frame 102", "app 103", "app range 205"}));
    EXPECT_EQ(frame.SendMessage(WM_COMMAND, 999, 0), 0); // nobody handles it
}

TEST_F(WindowTest, CommandUiEnablesAMenuItemAndADisabledCommandDoesNotRun)
{
    Frame frame;
    Target app;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 200), nullptr, 0));
    frame.app = &app;
    bool canSave = false;
    int saves = 0;
    app.MapCommand(57603, [&] { ++saves; });
    app.MapUpdateCommandUI(57603, [&](CCmdUI& ui) {
        ui.Enable(canSave);
        ui.SetCheck(canSave ? 1 : 0);
        ui.SetText(canSave ? "&Save" : "&Save (nothing changed)");
    });

    // A menu item as the menu bar would update it before dropping down.
    CCmdUI item;
    item.m_nID = 57603;
    EXPECT_TRUE(item.DoUpdate(&frame, true));
    EXPECT_FALSE(item.m_enabled);
    EXPECT_EQ(item.m_text, "&Save (nothing changed)");
    frame.SendMessage(WM_COMMAND, 57603, 0); // an accelerator for a disabled item does nothing
    EXPECT_EQ(saves, 0);

    canSave = true;
    EXPECT_TRUE(item.DoUpdate(&frame, true));
    EXPECT_TRUE(item.m_enabled);
    EXPECT_EQ(item.m_checked, 1);
    frame.SendMessage(WM_COMMAND, 57603, 0);
    EXPECT_EQ(saves, 1);

    // Without an update handler an item is enabled exactly when a command handler exists.
    CCmdUI handled, unhandled;
    handled.m_nID = 57603 + 1;
    unhandled.m_nID = 4242;
    app.MapCommand(57604, [] {});
    handled.DoUpdate(&frame, true);
    unhandled.DoUpdate(&frame, true);
    EXPECT_TRUE(handled.m_enabled);
    EXPECT_FALSE(unhandled.m_enabled);
}

// A control notifies its parent; a control may take its own notification first
// (reflection), and the parent's handlers see what it leaves.
TEST_F(WindowTest, ControlNotificationsReachTheParentAfterReflection)
{
    struct Parent : CWnd
    {
    } parent;
    struct Control : CWnd
    {
        using CWnd::NotifyParent;
    } control;
    ASSERT_TRUE(parent.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), top.get(), 1));
    ASSERT_TRUE(control.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 1017));
    std::vector<std::string> seen;
    parent.MapControl(EN_CHANGE, 1017, [&] { seen.push_back("parent change"); });
    parent.MapCommand(1017, [&] { seen.push_back("parent clicked"); });
    parent.MapNotify(NM_DBLCLK, 1017, [&](NMHDR& hdr, LRESULT& r) {
        seen.push_back("parent dblclk from " + std::to_string(hdr.idFrom));
        r = 1;
    });
    control.MapReflectedControl(BN_CLICKED, [&] {
        seen.push_back("control clicked");
        return false; // the parent hears it too
    });
    control.MapReflectedControl(EN_UPDATE, [&] {
        seen.push_back("control update");
        return true; // kept
    });

    control.NotifyParent(BN_CLICKED);
    control.NotifyParent(EN_UPDATE);
    control.NotifyParent(EN_CHANGE);
    NMHDR hdr;
    hdr.code = NM_DBLCLK;
    EXPECT_EQ(control.NotifyParent(hdr), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"control clicked", "parent clicked", "control update", "parent change",
                                              "parent dblclk from 1017"}));
}

// ---- Timers and idle time ----

TEST_F(WindowTest, TimerOnTheTestClockFiresWhenDueAndStopsWhenKilled)
{
    TestClock::SetLocal(2007, 4, 10, 9, 0, 0);
    auto w = Child("w", CRect(0, 0, 10, 10), 1);
    log.clear();
    EXPECT_EQ(w->SetTimer(1, 250), 1u);
    PumpWaitingMessages();
    EXPECT_TRUE(log.empty());
    TestClock::Advance(249);
    PumpWaitingMessages();
    EXPECT_TRUE(log.empty());
    TestClock::Advance(1);
    PumpWaitingMessages();
    EXPECT_EQ(log, (Log{"w:timer 1"}));
    TestClock::Advance(5000); // however far the clock jumps, one WM_TIMER
    PumpWaitingMessages();
    EXPECT_EQ(log.size(), 2u);
    EXPECT_TRUE(w->KillTimer(1));
    EXPECT_FALSE(w->KillTimer(1));
    TestClock::Advance(5000);
    PumpWaitingMessages();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(WindowTest, TimerOnTheRealClockFiresAndCanBeKilledFromItsHandler)
{
    auto w = Child("w", CRect(0, 0, 10, 10), 1);
    log.clear();
    int ticks = 0;
    w->onTimer = [&] {
        if (++ticks == 3) {
            w->KillTimer(7);
            PostQuitMessage(0);
        }
    };
    w->SetTimer(7, 10);
    Watchdog watchdog(top.get());
    EXPECT_EQ(RunMessageLoop(), 0);
    EXPECT_EQ(ticks, 3);
    PumpWaitingMessages();
    EXPECT_EQ(ticks, 3);
}

TEST_F(WindowTest, IdleRunsWhenTheQueueEmptiesAndAgainWhileItAsksForMore)
{
    auto w = Child("w", CRect(0, 0, 10, 10), 1);
    std::vector<long> counts;
    int posted = 0;
    SetIdleHandler([&](long count) {
        counts.push_back(count);
        if (count == 2 && posted == 0) {
            // Something arrives: the handled message starts the count again.
            ++posted;
            w->PostMessage(UWM_TEST_POSTED, 1);
            return true;
        }
        if (posted == 1 && count == 1) {
            PostQuitMessage(0);
            return false;
        }
        return count < 3;
    });
    Watchdog watchdog(top.get());
    EXPECT_EQ(RunMessageLoop(), 0);
    EXPECT_EQ(counts, (std::vector<long>{0, 1, 2, 0, 1}));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "w:posted 1");
}

// ---- Geometry, z-order, tab order ----

TEST_F(WindowTest, ClientAreaExcludesBorderAndScrollBarsAndPointsMapBetweenWindows)
{
    auto w = Child("w", CRect(10, 20, 110, 120), 1, WS_BORDER | WS_VSCROLL);
    EXPECT_EQ(w->GetClientRect(), CRect(0, 0, 100 - 2 - 16, 98)); // a 1-pixel border, a 16-pixel bar
    const CRect topClient = top->GetWindowRect();
    CPoint p(0, 0);
    w->ClientToScreen(&p);
    CPoint topOrigin(0, 0);
    top->ClientToScreen(&topOrigin);
    EXPECT_EQ(p, topOrigin + CSize(11, 21));
    EXPECT_EQ(w->GetWindowRect(), CRect(topOrigin + CSize(10, 20), CSize(100, 100)));
    CRect r(0, 0, 5, 5);
    w->MapWindowPoints(top.get(), &r);
    EXPECT_EQ(r, CRect(11, 21, 16, 26));
    w->ScreenToClient(&p);
    EXPECT_EQ(p, CPoint(0, 0));
    (void)topClient;

    log.clear();
    w->SetWindowPos(nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CRect moved = w->GetWindowRect();
    top->ScreenToClient(&moved);
    EXPECT_EQ(moved, CRect(30, 40, 130, 140));
    EXPECT_TRUE(log.empty()); // moved but not resized: no WM_SIZE
    w->MoveWindow(30, 40, 50, 60);
    EXPECT_EQ(log, (Log{"w:size 32x58"}));
}

TEST_F(WindowTest, ChildrenWalkInZOrderWithTheFirstCreatedOnTop)
{
    auto a = Child("a", CRect(0, 0, 10, 10), 1);
    auto b = Child("b", CRect(0, 0, 10, 10), 2);
    auto c = Child("c", CRect(0, 0, 10, 10), 3);
    EXPECT_EQ(top->GetWindow(GW_CHILD), a.get());
    EXPECT_EQ(a->GetWindow(GW_HWNDNEXT), b.get());
    EXPECT_EQ(b->GetWindow(GW_HWNDNEXT), c.get());
    EXPECT_EQ(c->GetWindow(GW_HWNDNEXT), nullptr);
    EXPECT_EQ(c->GetWindow(GW_HWNDPREV), b.get());
    EXPECT_EQ(b->GetWindow(GW_HWNDFIRST), a.get());
    EXPECT_EQ(b->GetWindow(GW_HWNDLAST), c.get());
    EXPECT_EQ(top->GetDlgItem(2), b.get());
    EXPECT_EQ(b->GetParent(), top.get());
    EXPECT_TRUE(top->IsChild(b.get()));

    c->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(top->GetWindow(GW_CHILD), c.get());
    a->SetWindowPos(b.get(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); // a goes just below b
    EXPECT_EQ(b->GetWindow(GW_HWNDNEXT), a.get());
    EXPECT_EQ(a->GetWindow(GW_HWNDNEXT), nullptr);
}

TEST_F(WindowTest, TabOrderSkipsHiddenDisabledAndNonTabStopChildrenAndWraps)
{
    auto a = Child("a", CRect(0, 0, 10, 10), 1, WS_TABSTOP);
    auto b = Child("b", CRect(0, 0, 10, 10), 2); // no tab stop
    auto c = Child("c", CRect(0, 0, 10, 10), 3, WS_TABSTOP);
    auto d = Child("d", CRect(0, 0, 10, 10), 4, WS_TABSTOP | WS_DISABLED);
    auto e = Child("e", CRect(0, 0, 10, 10), 5, WS_TABSTOP);
    e->ShowWindow(SW_HIDE);
    // A child that holds controls of its own (WS_EX_CONTROLPARENT) takes part with them.
    auto group = std::make_unique<LogWnd>(log, "group");
    ASSERT_TRUE(
        group->CreateEx(WS_EX_CONTROLPARENT, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), top.get(), 6));
    auto inner = Child("inner", CRect(0, 0, 10, 10), 7, WS_TABSTOP, group.get());

    EXPECT_EQ(top->GetNextDlgTabItem(a.get()), c.get());
    EXPECT_EQ(top->GetNextDlgTabItem(c.get()), inner.get());
    EXPECT_EQ(top->GetNextDlgTabItem(inner.get()), a.get()); // wraps round
    EXPECT_EQ(top->GetNextDlgTabItem(a.get(), true), inner.get());
    EXPECT_EQ(top->GetNextDlgTabItem(b.get()), c.get()); // from a window that is not a stop

    // WM_NEXTDLGCTL moves the focus along the same order.
    a->SetFocus();
    ASSERT_EQ(CWnd::GetFocus(), a.get());
    top->SendMessage(WM_NEXTDLGCTL, 0, 0);
    EXPECT_EQ(CWnd::GetFocus(), c.get());
    top->SendMessage(WM_NEXTDLGCTL, 1, 0);
    EXPECT_EQ(CWnd::GetFocus(), a.get());
    top->SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(inner->GetSafeHwnd()), 1);
    EXPECT_EQ(CWnd::GetFocus(), inner.get());
}

TEST_F(WindowTest, ScrollWindowMovesTheChildWindows)
{
    auto page = Child("page", CRect(0, 0, 200, 200), 1);
    auto kid = Child("kid", CRect(10, 50, 60, 70), 2, 0, page.get());
    auto offscreen = Child("off", CRect(0, -400, 10, -390), 3, 0, page.get());
    offscreen->ShowWindow(SW_HIDE);
    page->ScrollWindow(0, -30);
    CRect r = kid->GetWindowRect();
    page->ScreenToClient(&r);
    EXPECT_EQ(r, CRect(10, 20, 60, 40));
    r = offscreen->GetWindowRect();
    page->ScreenToClient(&r);
    EXPECT_EQ(r.top, -430); // hidden children move too

    // A page that is not on the screen still moves its children.
    page->ShowWindow(SW_HIDE);
    page->ScrollWindow(5, 0);
    r = kid->GetWindowRect();
    page->ScreenToClient(&r);
    EXPECT_EQ(r, CRect(15, 20, 65, 40));
}

TEST_F(WindowTest, ScrollBarsFollowScrollInfoAndReportTheirPositions)
{
    auto w = Child("w", CRect(0, 0, 200, 100), 1, WS_VSCROLL);
    log.clear();
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 0;
    si.nPage = 0;
    si.nPos = 0;
    w->SetScrollInfo(SB_VERT, si); // an empty range hides the bar: the client widens
    EXPECT_EQ(w->GetClientRect().Width(), 200);
    EXPECT_FALSE(w->GetStyle() & WS_VSCROLL);
    EXPECT_EQ(log, (Log{"w:size 200x100"}));

    si.nMax = 499;
    si.nPage = 100;
    si.nPos = 1000; // past the end: held at max - page + 1
    w->SetScrollInfo(SB_VERT, si);
    EXPECT_TRUE(w->GetStyle() & WS_VSCROLL);
    EXPECT_EQ(w->GetClientRect().Width(), 184);
    EXPECT_EQ(w->GetScrollPos(SB_VERT), 400);
    EXPECT_EQ(w->GetScrollLimit(SB_VERT), 400);
    EXPECT_EQ(w->SetScrollPos(SB_VERT, -5), 400);
    EXPECT_EQ(w->GetScrollPos(SB_VERT), 0);
    SCROLLINFO got;
    ASSERT_TRUE(w->GetScrollInfo(SB_VERT, &got));
    EXPECT_EQ(got.nMax, 499);
    EXPECT_EQ(got.nPage, 100u);
    EXPECT_EQ(got.nTrackPos, 0);

    // A page larger than the range is held at the range, and nothing is left to scroll.
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMax = 99;
    si.nPage = 200;
    w->SetScrollInfo(SB_VERT, si);
    ASSERT_TRUE(w->GetScrollInfo(SB_VERT, &got));
    EXPECT_EQ(got.nPage, 100u);
    EXPECT_FALSE(w->GetStyle() & WS_VSCROLL);
}

// ---- Keyboard, mouse, focus ----

TEST_F(WindowTest, KeysArriveAsKeyDownCharKeyUpAfterPreTranslation)
{
    auto w = Child("w", CRect(0, 0, 50, 50), 1);
    w->SetFocus();
    log.clear();
    SimulateKeystroke(*w, 'A');
    EXPECT_EQ(log, (Log{"w:keydown 65", "w:char a", "w:keyup 65"}));
    log.clear();
    SetKeyStateForTests(VK_SHIFT, true);
    SimulateKeyDown(*w, 'B');
    SimulateKeyDown(*w, 'B', true); // held down: the platform repeats key-downs
    SimulateKeyUp(*w, 'B');
    SetKeyStateForTests(VK_SHIFT, false);
    EXPECT_EQ(log, (Log{"w:keydown 66 shift", "w:char B", "w:keydown 66 repeat shift", "w:char B", "w:keyup 66"}));

    // A parent's pre-translation sees the child's key first and may keep it.
    log.clear();
    top->eatKeysInPreTranslate = true;
    SimulateKeystroke(*w, VK_RETURN);
    EXPECT_EQ(log, (Log{"top:pretranslate-eat 13", "w:keyup 13"}));
    top->eatKeysInPreTranslate = false;

    // And the application's filter after every window.
    log.clear();
    SetMessageFilter([](MSG& m) { return m.message == WM_CHAR; });
    SimulateKeystroke(*w, 'C');
    EXPECT_EQ(log, (Log{"w:keydown 67", "w:keyup 67"}));
}

TEST_F(WindowTest, MouseMessagesUseClientCoordinatesAndTheClassDecidesOnDoubleClicks)
{
    auto w = Child("w", CRect(10, 10, 110, 110), 1, WS_BORDER);
    log.clear();
    SimulateMouse(*w, WM_LBUTTONDOWN, CPoint(5, 6));
    SimulateMouse(*w, WM_LBUTTONUP, CPoint(5, 6));
    SimulateMouse(*w, WM_LBUTTONDBLCLK, CPoint(5, 6));
    EXPECT_EQ(log, (Log{"w:ldown 5,6", "w:lup 5,6", "w:ldbl"}));

    // A class without CS_DBLCLKS hears a double click as a second press.
    LogWnd button(log, "button");
    ASSERT_TRUE(button.Create(AfxRegisterWndClass(0, LoadCursor(310)), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20),
                              top.get(), 2));
    log.clear();
    SimulateMouse(button, WM_LBUTTONDBLCLK, CPoint(1, 1));
    EXPECT_EQ(log, (Log{"button:ldown 1,1"}));
}

TEST_F(WindowTest, AModifierLetGoStaysUpForTheInputThatFollows)
{
    auto w = Child("w", CRect(10, 10, 110, 110), 1);
    w->SetFocus();
    SetKeyStateForTests(VK_SHIFT, true);
    SimulateKeystroke(*w, VK_TAB);
    SetKeyStateForTests(VK_SHIFT, false);
    log.clear();
    // The toolkit's own note of the modifiers, taken from the keys sent, must not bring
    // Shift back with the move it makes when the cursor is placed for a click (that move
    // arrives with the next messages, before the second click).
    SimulateClick(*w, CPoint(7, 8));
    PumpWaitingMessages();
    SimulateClick(*w, CPoint(9, 10));
    SimulateKeystroke(*w, 'A');
    EXPECT_EQ(
        log, (Log{"w:ldown 7,8", "w:lup 7,8", "w:ldown 9,10", "w:lup 9,10", "w:keydown 65", "w:char a", "w:keyup 65"}));
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

// GetKeyState follows the keyboard, not only the keys the program's windows hear: a key
// let go where none of them hears it does not stay down (the skinned buttons take every
// key while Enter is down, and the dialog they are in would no longer hear Esc).
TEST_F(WindowTest, AKeyLetGoWhereNoWindowOfTheProgramHearsItComesUp)
{
    const struct
    {
        const char* name;
        bool windowGoesWithTheKeyDown;
        bool keyUpInAToolkitWidget; // else the key-up reaches nobody
    } rows[] = {
        // A widget of the toolkit's own inside the window (the menu bar worked by the
        // keyboard) takes the key-up; the keyboard stays with the window.
        {"key-up in a toolkit widget", false, true},
        // The dialog the key-down closed is gone when the key comes up: the window
        // system has nobody to give it to, and the window behind takes the keyboard.
        {"key-up after the window went", true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ResetInputStateForTests();
        ASSERT_TRUE(ShowAndActivateForTests(*top));
        auto field = Child("field", CRect(10, 10, 110, 40), 1);
        LogWnd dialog(log, "dialog");
        CWnd* keyDownIn = field.get();
        if (row.windowGoesWithTheKeyDown) {
            ASSERT_TRUE(
                dialog.CreateEx(0, nullptr, "Dialog", WS_POPUP | WS_CAPTION, CRect(150, 150, 350, 250), top.get(), 0));
            ASSERT_TRUE(ShowAndActivateForTests(dialog));
            keyDownIn = &dialog;
        }
        keyDownIn->SetFocus();
        SimulateKeyDown(*keyDownIn, VK_RETURN);
        ASSERT_LT(GetKeyState(VK_RETURN), 0);
        if (row.windowGoesWithTheKeyDown) {
            dialog.DestroyWindow();
            ASSERT_TRUE(ShowAndActivateForTests(*top));
        }
        if (row.keyUpInAToolkitWidget) {
            QWidget menuBar(FrameWidget(top.get()));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(&menuBar, &release);
        }
        PumpWaitingMessages();
        EXPECT_GE(GetKeyState(VK_RETURN), 0);
    }
}

TEST_F(WindowTest, CaptureSendsTheMouseToItsWindowAndReportsItsLoss)
{
    auto a = Child("a", CRect(0, 0, 50, 50), 1);
    auto b = Child("b", CRect(60, 0, 110, 50), 2);
    a->SetCapture();
    EXPECT_EQ(CWnd::GetCapture(), a.get());
    log.clear();
    SimulateMouse(*b, WM_LBUTTONDOWN, CPoint(5, 5)); // over b, but a holds the capture
    EXPECT_EQ(log, (Log{"a:ldown 65,5"}));
    log.clear();
    b->SetCapture();
    EXPECT_EQ(log, (Log{"a:capturechanged"}));
    ReleaseCapture();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    SimulateMouse(*b, WM_LBUTTONUP, CPoint(5, 5));
}

TEST_F(WindowTest, FocusMessagesNameTheOtherWindow)
{
    auto a = Child("a", CRect(0, 0, 50, 50), 1);
    auto b = Child("b", CRect(60, 0, 110, 50), 2);
    a->SetFocus();
    log.clear();
    EXPECT_EQ(b->SetFocus(), a.get());
    EXPECT_EQ(log, (Log{"a:killfocus to window", "b:setfocus from window"}));
    EXPECT_EQ(CWnd::GetFocus(), b.get());
    // Destroying the window with the focus moves the focus to its parent as hiding it
    // does, with the same messages, before the window hears it is going.
    log.clear();
    b->DestroyWindow();
    EXPECT_EQ(log, (Log{"b:killfocus to window", "top:setfocus from window", "b:destroy", "b:ncdestroy"}));
    EXPECT_EQ(CWnd::GetFocus(), top.get());
    // A page torn down with the focus in a window inside it: the focus goes to the
    // page's parent.
    auto page = Child("page", CRect(0, 0, 100, 100), 3);
    auto field = Child("field", CRect(5, 5, 50, 20), 4, 0, page.get());
    field->SetFocus();
    log.clear();
    page->DestroyWindow();
    EXPECT_EQ(log, (Log{"field:killfocus to window", "top:setfocus from window", "page:destroy", "field:destroy",
                        "field:ncdestroy", "page:ncdestroy"}));
    EXPECT_EQ(CWnd::GetFocus(), top.get());
}

// A click on a field in a pane the keyboard is not in leaves the focus in that field,
// though activating the pane gives the focus to the field it remembers: the pane is
// activated first, and then the field clicked takes the focus, as its button-down does
// on the platform. (The toolkit gave the field the focus before the activation took it
// away, and what the user typed next went into the remembered field, over its text.)
TEST_F(WindowTest, AClickOnAFieldOfAnotherPaneLeavesTheKeysInThatField)
{
    // A pane that, made the active one by a click, gives the focus to the field it
    // remembers (as a frame's view does).
    struct Pane : CWnd
    {
        CWnd* remembered = nullptr;
        bool active = false;
        int OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message) override
        {
            const int result = CWnd::OnMouseActivate(topParent, hitTest, message);
            if (!active && remembered) {
                active = true;
                remembered->SetFocus();
            }
            return result;
        }
    } pane;
    ASSERT_TRUE(pane.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 120), top.get(), 1));
    CEdit first, last, elsewhere;
    ASSERT_TRUE(first.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 150, 32), &pane, 2));
    ASSERT_TRUE(last.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 50, 150, 72), &pane, 3));
    ASSERT_TRUE(elsewhere.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 150, 150, 172), top.get(), 4));
    first.SetWindowText("Ann");
    pane.remembered = &first;
    elsewhere.SetFocus();
    PumpWaitingMessages();

    SimulateClick(last, CPoint(20, 10));
    PumpWaitingMessages();
    EXPECT_EQ(CWnd::GetFocus(), &last);
    SimulateTyping(*top, "Lee"); // where the keyboard is
    PumpWaitingMessages();
    EXPECT_EQ(last.GetWindowText(), "Lee");
    EXPECT_EQ(first.GetWindowText(), "Ann");
}

// Keys typed as a window maps reach it before the window manager's activation is
// handled and before the program has given a control the focus: as a program's main
// window does, this one gives the focus, once active, by a message it posts itself,
// first to a pane that passes it on to the first field. Every key reaches that field,
// in order and once; the pane and the window hear none.
TEST_F(WindowTest, KeysTypedAsAWindowMapsGoToTheFieldThatGetsTheFocus)
{
    constexpr UINT UWM_TEST_FIRST_FOCUS = 0x802;
    class MainWnd : public LogWnd
    {
    public:
        using LogWnd::LogWnd;
        CWnd* pane = nullptr;
        CWnd* field = nullptr;
        bool focusOnActivate = true;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE && focusOnActivate)
                PostMessage(UWM_TEST_FIRST_FOCUS);
            if (message == UWM_TEST_FIRST_FOCUS) {
                pane->SetFocus();
                field->SetFocus();
                return 0;
            }
            return LogWnd::WindowProc(message, wParam, lParam);
        }
    };
    struct Case
    {
        const char* name;
        bool activeFirst;      // the activation is handled before the keys, the focus given after them
        bool focusChosenFirst; // the field is chosen for the focus before the window is active
    };
    const Case cases[] = {
        {"keys before the activation", false, false},
        {"keys in the active window before its field has the focus", true, false},
        {"keys before the activation, the field chosen for the focus", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log heard;
        MainWnd main(heard, "main");
        ASSERT_TRUE(main.CreateEx(0, nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(150, 150, 450, 350), nullptr, 0));
        LogWnd pane(heard, "pane");
        LogWnd field(heard, "field");
        ASSERT_TRUE(pane.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &main, 1));
        ASSERT_TRUE(field.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 30), &pane, 2));
        main.pane = &pane;
        main.field = &field;
        if (c.focusChosenFirst)
            field.SetFocus();
        main.ShowWindow(SW_SHOWNOACTIVATE);
        if (c.activeFirst) {
            main.focusOnActivate = false;
            ASSERT_TRUE(ShowAndActivateForTests(main));
        }
        QueueKeysForWindow(main, "ab");
        PumpWaitingMessages();
        QueueKeysForWindow(main, "c");
        if (c.activeFirst)
            main.PostMessage(UWM_TEST_FIRST_FOCUS);
        else
            ASSERT_TRUE(ShowAndActivateForTests(main));
        PumpWaitingMessages();
        QueueKeysForWindow(main, "d");
        PumpWaitingMessages();
        EXPECT_EQ(CWnd::GetFocus(), &field);
        Log keys;
        for (const std::string& entry : heard)
            if (entry.find(":char ") != std::string::npos || entry.find(":keydown ") != std::string::npos)
                keys.push_back(entry);
        EXPECT_EQ(keys, (Log{"field:keydown 65", "field:char a", "field:keydown 66", "field:char b", "field:keydown 67",
                             "field:char c", "field:keydown 68", "field:char d"}));
    }
}

// A top-level window with one field in it, and the characters they hear.
struct WindowWithField
{
    Log heard;
    LogWnd main{heard, "main"};
    LogWnd field{heard, "field"};

    bool Create()
    {
        return main.CreateEx(0, nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(150, 150, 450, 350), nullptr, 0) &&
               field.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 30), &main, 1);
    }
    Log Chars() const
    {
        Log chars;
        for (const std::string& entry : heard)
            if (entry.find(":char ") != std::string::npos)
                chars.push_back(entry);
        return chars;
    }
};

// Keys typed as a window maps wait behind a question of the toolkit's own that comes up
// as the window gives its field the focus (a first start's question), however long it
// is up, and reach the field once it has been answered.
TEST_F(WindowTest, KeysTypedAsAWindowMapsWaitBehindAQuestion)
{
    WindowWithField w;
    ASSERT_TRUE(w.Create());
    LogWnd& main = w.main;
    LogWnd& field = w.field;
    main.ShowWindow(SW_SHOWNOACTIVATE);
    QueueKeysForWindow(main, "ab");
    PumpWaitingMessages();
    ASSERT_TRUE(ShowAndActivateForTests(main));
    {
        // The window gives its field the focus as the question comes up.
        QWidget question;
        question.setWindowModality(Qt::ApplicationModal);
        question.resize(200, 100);
        field.SetFocus();
        question.show();
        QElapsedTimer up;
        up.start();
        while (up.elapsed() < 3500) { // longer than keys wait for a focus otherwise
            PumpWaitingMessages();
            QThread::msleep(20);
        }
    }
    ASSERT_TRUE(ShowAndActivateForTests(main));
    field.SetFocus();
    PumpWaitingMessages();
    EXPECT_EQ(w.Chars(), (Log{"field:char a", "field:char b"}));
}

// A question that comes up by itself (the start-up tasks') does not take the keys that
// reach it in its first moments: typed before it could be seen, they go to the field
// that had the focus once it is answered. A key typed later answers it.
TEST_F(WindowTest, AQuestionThatComesUpByItselfLeavesKeysTypedAheadToTheField)
{
    WindowWithField w;
    ASSERT_TRUE(w.Create());
    ASSERT_TRUE(ShowAndActivateForTests(w.main));
    w.field.SetFocus();
    PumpWaitingMessages();
    const ModalHandler previous = SetModalHandler({}); // the real box
    const auto type = [](char letter) {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr) << "no box up";
        const auto key = Qt::Key(Qt::Key_A + (letter - 'a'));
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QLatin1Char(letter)));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(QLatin1Char(letter)));
        QApplication::sendEvent(box, &press);
        QApplication::sendEvent(box, &release);
    };
    QObject timers;
    QTimer::singleShot(40, &timers, [&] { type('y'); }); // typed on as the box comes up
    QTimer::singleShot(CUnpromptedQuestions::kTypedAheadMs + 200, &timers, [&] { type('n'); });
    // Whatever happens, the box goes in the end.
    QTimer::singleShot(5000, &timers, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    int answer = 0;
    {
        CUnpromptedQuestions unprompted;
        answer = AfxMessageBox("Check for updates at every start?", MB_YESNO | MB_ICONQUESTION);
    }
    SetModalHandler(previous);
    EXPECT_EQ(answer, IDNO);
    // The window comes to the front again, its field with the focus.
    ASSERT_TRUE(ShowAndActivateForTests(w.main));
    PumpWaitingMessages();
    EXPECT_EQ(w.Chars(), (Log{"field:char y"}));
}

TEST_F(WindowTest, WheelThatAChildDoesNotTakeGoesToItsParent)
{
    struct Plain : CWnd
    {
    } plain;
    ASSERT_TRUE(plain.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), top.get(), 1));
    log.clear();
    SimulateWheel(plain, -WHEEL_DELTA, CPoint(10, 10));
    EXPECT_EQ(log, (Log{"top:wheel -120"}));
}

// A picture's cursor is made once, whatever number of windows show it (every link and
// skinned button shows the hand), and made again when the picture changes.
TEST_F(WindowTest, APictureCursorIsMadeOnceForEveryWindowThatShowsIt)
{
    std::vector<uint32_t> pixels(16 * 16, 0xFF000000);
    ASSERT_TRUE(RegisterCursorResource(7312, 16, 16, pixels, CPoint(5, 0)));
    const char* cls = AfxRegisterWndClass(0, LoadCursor(7312));
    CWnd a, b;
    ASSERT_TRUE(a.Create(cls, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), top.get(), 1));
    ASSERT_TRUE(b.Create(cls, "", WS_CHILD | WS_VISIBLE, CRect(30, 0, 50, 20), top.get(), 2));
    const QPixmap first = ClientWidget(&a)->cursor().pixmap();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(ClientWidget(&b)->cursor().pixmap().cacheKey(), first.cacheKey());

    std::fill(pixels.begin(), pixels.end(), 0xFFFFFFFF);
    ASSERT_TRUE(RegisterCursorResource(7312, 16, 16, pixels, CPoint(5, 0)));
    CWnd c;
    ASSERT_TRUE(c.Create(cls, "", WS_CHILD | WS_VISIBLE, CRect(60, 0, 80, 20), top.get(), 3));
    const QImage changed = ClientWidget(&c)->cursor().pixmap().toImage();
    EXPECT_NE(ClientWidget(&c)->cursor().pixmap().cacheKey(), first.cacheKey());
    EXPECT_EQ(changed.pixel(3, 3), 0xFFFFFFFFu);
}

TEST_F(WindowTest, SetCursorHandlerShowsTheHandAndTheWaitCursorCounts)
{
    struct Link : CWnd
    {
        bool OnSetCursor(CWnd*, UINT hit, UINT) override
        {
            if (hit != HTCLIENT)
                return CWnd::OnSetCursor(nullptr, hit, 0);
            ::SetCursor(LoadCursor(310));
            return true;
        }
    } link;
    ASSERT_TRUE(link.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), top.get(), 1));
    SimulateMouse(link, WM_MOUSEMOVE, CPoint(3, 3));
    EXPECT_EQ(GetCursor(), LoadCursor(310));
    SimulateMouse(*top, WM_MOUSEMOVE, CPoint(150, 150)); // the class cursor (the arrow)
    EXPECT_EQ(GetCursor(), LoadStandardCursor(IDC_ARROW));

    // A registered picture replaces the stand-in shape.
    std::vector<uint32_t> pixels(16 * 16, 0xFF000000);
    EXPECT_TRUE(RegisterCursorResource(7310, 16, 16, pixels, CPoint(5, 0)));
    EXPECT_EQ(GetCursorHotSpot(LoadCursor(7310)), CPoint(5, 0));
    EXPECT_FALSE(RegisterCursorResource(7311, 16, 16, {}, CPoint()));

    EXPECT_EQ(WaitCursorDepth(), 0);
    {
        CWaitCursor outer;
        {
            CWaitCursor inner;
            EXPECT_EQ(WaitCursorDepth(), 2);
        }
        EXPECT_EQ(WaitCursorDepth(), 1);
    }
    EXPECT_EQ(WaitCursorDepth(), 0);
    EndWaitCursor(); // an extra end does not go below zero
    EXPECT_EQ(WaitCursorDepth(), 0);
}

TEST_F(WindowTest, ToolTipTextsAreAskedForAndCutAt79Characters)
{
    struct Bar : CWnd
    {
        std::string answer;
        bool OnNotify(WPARAM w, LPARAM l, LRESULT* r) override
        {
            auto* ttt = reinterpret_cast<TOOLTIPTEXT*>(l);
            if (ttt->hdr.code == TTN_NEEDTEXT) {
                CWnd* tool = FromHandle(reinterpret_cast<HWND>(ttt->hdr.idFrom));
                SetToolTipText(*ttt, answer + " " + std::to_string(tool ? tool->GetDlgCtrlID() : 0));
                return true;
            }
            return CWnd::OnNotify(w, l, r);
        }
    } bar;
    ASSERT_TRUE(bar.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 40), top.get(), 59392));
    auto button = Child("button", CRect(10, 5, 40, 35), 32990, 0, &bar);
    bar.EnableToolTips(true);
    bar.answer = "Save";
    SimulateHover(bar, CPoint(20, 20));
    EXPECT_EQ(VisibleToolTipText(), "Save 32990");
    SimulateHover(bar, CPoint(150, 20)); // no tool there
    EXPECT_EQ(VisibleToolTipText(), "");
    bar.answer = std::string(100, 'x');
    SimulateHover(bar, CPoint(20, 20));
    EXPECT_EQ(VisibleToolTipText(), std::string(79, 'x'));
    SimulateMouse(bar, WM_LBUTTONDOWN, CPoint(20, 20)); // a click pops the tip
    EXPECT_EQ(VisibleToolTipText(), "");
    SimulateMouse(bar, WM_LBUTTONUP, CPoint(20, 20));
}

TEST_F(WindowTest, ModalLoopRunsUntilItsWindowEndsIt)
{
    struct Box : CWnd
    {
        void OnTimer(UINT_PTR) override
        {
            KillTimer(1);
            EndModalLoop(IDYES);
        }
    } box;
    ASSERT_TRUE(box.CreateEx(0, nullptr, "Box", WS_POPUP | WS_CAPTION, CRect(100, 100, 300, 200), top.get(), 0));
    EXPECT_FALSE(box.ContinueModal());
    box.SetTimer(1, 10);
    Watchdog watchdog(top.get());
    EXPECT_EQ(box.RunModalLoop(MLF_SHOWONIDLE), IDYES);
    EXPECT_TRUE(box.IsWindowVisible());
    // A window destroyed while its loop runs ends the loop with -1.
    struct Closing : CWnd
    {
        void OnTimer(UINT_PTR) override { DestroyWindow(); }
    } closing;
    ASSERT_TRUE(closing.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 10, 10), top.get(), 0));
    closing.SetTimer(1, 10);
    EXPECT_EQ(closing.RunModalLoop(), -1);
    EXPECT_EQ(closing.GetSafeHwnd(), nullptr);
}

TEST_F(WindowTest, TopLevelWindowKeepsTheSizeLimitsItAsksFor)
{
    struct Help : CWnd
    {
        void OnGetMinMaxInfo(MINMAXINFO* info) override { info->ptMinTrackSize = CPoint(480, 360); }
    } help;
    ASSERT_TRUE(help.CreateEx(0, nullptr, "Help Center", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400), nullptr, 0));
    help.ShowWindow(SW_SHOW);
    help.MoveWindow(0, 0, 200, 100);
    EXPECT_EQ(help.GetWindowRect().Width(), 480);
    EXPECT_EQ(help.GetWindowRect().Height(), 360);
    EXPECT_FALSE(help.IsIconic());
    EXPECT_FALSE(help.IsZoomed());
}

// A pop-up that closes itself when it loses the activation (the learn-more window).
TEST_F(WindowTest, PopupHearsItsDeactivationAndClosesItself)
{
    struct LearnMore : CWnd
    {
        Log* log = nullptr;
        void OnActivate(UINT state, CWnd*, bool) override
        {
            log->push_back(state == WA_INACTIVE ? "inactive" : "active");
            if (state == WA_INACTIVE)
                PostMessage(WM_CLOSE);
        }
    } popup;
    popup.log = &log;
    ASSERT_TRUE(popup.CreateEx(0, nullptr, "", WS_POPUP | WS_BORDER, CRect(200, 200, 400, 300), top.get(), 0));
    ASSERT_TRUE(ShowAndActivateForTests(popup));
    EXPECT_EQ(CWnd::GetActiveWindow(), &popup);
    ASSERT_TRUE(ShowAndActivateForTests(*top));
    PumpWaitingMessages();
    EXPECT_EQ(log, (Log{"active", "inactive"}));
    EXPECT_EQ(popup.GetSafeHwnd(), nullptr); // WM_CLOSE destroyed the window; the object stays
}

TEST_F(WindowTest, PopupsAreOwnedAndDestroyedWithTheirOwner)
{
    auto* popup = new LogWnd(log, "popup");
    popup->autoDelete = true;
    ASSERT_TRUE(
        popup->CreateEx(WS_EX_TOPMOST, nullptr, "", WS_POPUP | WS_BORDER, CRect(300, 300, 400, 350), top.get(), 0));
    EXPECT_EQ(popup->GetParent(), top.get()); // a pop-up's parent is its owner
    EXPECT_EQ(popup->GetTopLevelParent(), top.get());
    EXPECT_EQ(popup->GetWindowRect(), CRect(300, 300, 400, 350)); // screen coordinates
    popup->ShowWindow(SW_SHOWNOACTIVATE);
    EXPECT_TRUE(popup->IsWindowVisible());
    EXPECT_EQ(top->GetLastActivePopup(), top.get()); // never activated
    const HWND h = popup->GetSafeHwnd();
    log.clear();
    top->DestroyWindow();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(log, (Log{"top:destroy", "popup:destroy", "popup:ncdestroy", "top:ncdestroy"}));
}

} // namespace
