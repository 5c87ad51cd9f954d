// The frame and what it holds: menus (loaded, changed at run time, routed), accelerators,
// the toolbar and status bar, the static splitter and its views, the document and its
// single-document template, printing hooks, the application object and its command line,
// and a picture of a whole frame to look at.

#include "platform/draw/DC.h"
#include "platform/draw/GdiObjects.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Document.h"
#include "platform/framework/FormView.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/Menu.h"
#include "platform/framework/PrintInfo.h"
#include "platform/framework/Resources.h"
#include "platform/framework/RuntimeClass.h"
#include "platform/framework/ScrollView.h"
#include "platform/framework/SplitterWnd.h"
#include "platform/framework/StatusBar.h"
#include "platform/framework/ToolBar.h"
#include "platform/framework/WinApp.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Registry.h"
#include "platform/testing/TestInput.h"
#include "platform/window/Button.h"
#include "platform/window/Edit.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/WndInternal.h"
#include "platform/window/WndWidgets.h"
#include "tests/platform/ChildProcess.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

constexpr UINT kFrameResource = 9100;
constexpr UINT ID_STATE_FIRST = 181;
constexpr UINT ID_TEST_TOOL = 9201;
constexpr UINT ID_TEST_UNHANDLED = 9202;
constexpr UINT ID_TEST_FRAMEONLY = 9203;
constexpr UINT ID_INDICATOR_FIELDSTATE = 59142;

void RegisterFrameResources()
{
    static const bool done = [] {
        std::string error;
        const bool ok = RegisterResourceText(R"(
menu 9100
popup "&File"
  item "&New\tCtrl+N" 57600
  item "&Open..." 57601
  item "&Save\tCtrl+S" 57603
  separator
  item "Recent File" 57616
  separator
  item "E&xit" 57665
end
popup "&View"
  item "&Toolbar" 59392
  item "&Status Bar" 59393
end
popup "&Tools"
  item "&Frame command" 9203
  item "&Nobody's command" 9202
end
popup "&Help"
  item "&About" 57664
end

accelerators 9100
"T" 9203 VIRTKEY CONTROL
VK_F2 9201

toolbar 9100
size 16 15
button 9201
separator
button 9203

strings
9100 "Brelix Test\nReturn\nUntitled Return\nTest returns\n.btx\nBrelixTest.Return\nTest Return"
9201 "Run the test tool\nTest tool"
9203 "Do the frame's command\nFrame command"
59142 "User entered field"

dialog 9150 ""
size 160 60
style WS_CHILD
text  -1   "&Wages:"  7 9 40 8
edit  1501 ""         50 7 80 12
edit  1502 ""         50 25 80 12
)",
                                             &error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }();
    (void)done;
}

std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

class TestDoc : public CDocument
{
public:
    std::string content;

    bool OnNewDocument() override
    {
        Log().push_back("new");
        return CDocument::OnNewDocument();
    }
    bool OnOpenDocument(const std::string& path) override
    {
        Log().push_back("open " + PathFileName(path));
        return CDocument::OnOpenDocument(path);
    }
    bool OnSaveDocument(const std::string& path) override
    {
        Log().push_back("save " + PathFileName(path));
        return CDocument::OnSaveDocument(path);
    }
    void DeleteContents() override
    {
        Log().push_back("delete contents");
        content.clear();
    }
    void SetPathName(const std::string& path, bool addToMRU) override
    {
        Log().push_back("path " + PathFileName(path));
        CDocument::SetPathName(path, addToMRU);
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.Write(content.data(), static_cast<UINT>(content.size()));
            return;
        }
        char buffer[256];
        while (UINT n = ar.Read(buffer, sizeof buffer))
            content.append(buffer, n);
        if (content == "damaged")
            Log().push_back("damaged");
    }
};

// The upper pane's view: it logs its updates and draws the document's content.
class UpperView : public CView
{
public:
    std::vector<LPARAM> hints;
    UpperView()
    {
        MapCommand(ID_TEST_TOOL, [] { Log().push_back("view tool"); });
        EnablePrintCommands();
    }
    void OnInitialUpdate() override
    {
        Log().push_back("upper initial update");
        CView::OnInitialUpdate();
    }
    void OnUpdate(CView* sender, LPARAM hint, void* object) override
    {
        hints.push_back(hint);
        CView::OnUpdate(sender, hint, object);
    }
    void OnActivateView(bool activate, CView* activateView, CView* deactiveView) override
    {
        Log().push_back(std::string(activate ? "upper activated" : "upper deactivated"));
        CView::OnActivateView(activate, activateView, deactiveView);
    }
    void OnDraw(CDC* dc) override
    {
        const CRect r = GetClientRect();
        dc->FillSolidRect(r, RGB(255, 255, 255));
        dc->FillSolidRect(CRect(10, 10, r.right - 10, 44), RGB(226, 236, 250));
        CFont* old = dc->SelectObject(GetStockFont(DEFAULT_GUI_FONT));
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(RGB(0, 0, 128));
        auto* doc = static_cast<TestDoc*>(GetDocument());
        dc->TextOut(18, 20, "Upper pane: " + (doc ? doc->GetTitle() : std::string()));
        dc->SetTextColor(RGB(0, 0, 0));
        dc->TextOut(18, 60, "Wages, salaries, tips .................. 52,300");
        dc->TextOut(18, 80, "Taxable interest ............................ 412");
        dc->SelectObject(old);
    }
};

class OtherView : public CView
{
public:
    void OnInitialUpdate() override { Log().push_back("other initial update"); }
    void OnDraw(CDC* dc) override { dc->FillSolidRect(GetClientRect(), RGB(240, 255, 240)); }
};

class LowerView : public CView
{
public:
    void OnInitialUpdate() override { Log().push_back("lower initial update"); }
    void OnDraw(CDC* dc) override
    {
        dc->FillSolidRect(GetClientRect(), RGB(250, 248, 232));
        CFont* old = dc->SelectObject(GetStockFont(DEFAULT_GUI_FONT));
        dc->SetBkMode(TRANSPARENT);
        dc->TextOut(18, 12, "Lower pane: help for the page above");
        dc->SelectObject(old);
    }
};

// A toolbar that hosts a button window of the program's own at its right end, laid
// out whenever the bar's size changes.
class HostingToolBar : public CToolBar
{
public:
    CButton hosted;

protected:
    void OnSize(UINT type, int cx, int cy) override
    {
        CToolBar::OnSize(type, cx, cy);
        if (hosted.GetSafeHwnd())
            hosted.MoveWindow(cx - 66, 3, 60, 20);
    }
};

// A frame as the program's: the toolbar, the status bar and a static splitter of two rows.
class TestFrame : public CFrameWnd
{
public:
    CSplitterWnd splitter;
    HostingToolBar toolBar;
    CStatusBar statusBar;
    int frameCommands = 0;
    std::vector<UINT> stateCommands;

    TestFrame()
    {
        MapCommand(ID_TEST_FRAMEONLY, [this] { ++frameCommands; });
        MapCommandRange(ID_STATE_FIRST, ID_STATE_FIRST + 42, [this](UINT id) { stateCommands.push_back(id); });
        MapUpdateCommandUI(ID_INDICATOR_FIELDSTATE, [](CCmdUI& ui) { ui.Enable(true); });
    }

protected:
    int OnCreate(CREATESTRUCT* cs) override
    {
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        if (!toolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS) || !toolBar.LoadToolBar(9100))
            return -1;
        toolBar.SetButtonText(0, "Tool");
        toolBar.SetButtonText(2, "Frame");
        toolBar.hosted.Create("Q&&A", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 60, 20), &toolBar, 32785);
        static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_FIELDSTATE, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                          ID_INDICATOR_SCRL};
        if (!statusBar.Create(this) || !statusBar.SetIndicators(indicators, 5))
            return -1;
        UINT id = 0;
        UINT style = 0;
        int width = 0;
        statusBar.GetPaneInfo(1, id, style, width);
        statusBar.SetPaneInfo(1, id, style, width * 2);
        return 0;
    }
    bool OnCreateClient(CREATESTRUCT*, CCreateContext* context) override
    {
        if (!splitter.CreateStatic(this, 2, 1))
            return false;
        const CRect r = GetClientRect();
        const int upper = r.Height() * 45 / 100;
        if (!splitter.CreateView(0, 0, context->m_pNewViewClass, CSize(r.Width(), upper), context))
            return false;
        return splitter.CreateView(1, 0, RuntimeClass<LowerView>(), CSize(r.Width(), r.Height() - upper), context);
    }
};

class TestApp : public CWinApp
{
public:
    TestApp() : CWinApp("Brelix Test")
    {
        MapCommand(ID_APP_ABOUT, [] { Log().push_back("app about"); });
    }
    CSingleDocTemplate* docTemplate = nullptr;

    void AddTestTemplate()
    {
        docTemplate = new CSingleDocTemplate(kFrameResource, RuntimeClass<TestDoc>(), RuntimeClass<TestFrame>(),
                                             RuntimeClass<UpperView>());
        AddDocTemplate(docTemplate);
    }
    TestFrame* Frame() const { return dynamic_cast<TestFrame*>(m_pMainWnd); }
    TestDoc* Doc() const { return docTemplate ? static_cast<TestDoc*>(docTemplate->GetOnlyDocument()) : nullptr; }
};

class FrameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterFrameResources();
        Log().clear();
        app.SetRegistryKey("Halvornstead Software");
        app.LoadStdProfileSettings(4);
        app.AddTestTemplate();
    }
    void TearDown() override
    {
        if (app.m_pMainWnd) {
            if (TestDoc* doc = app.Doc())
                doc->SetModifiedFlag(false);
            app.m_pMainWnd->DestroyWindow();
        }
        PumpWaitingMessages();
        // The main window's end asked the loop to quit; the next loop starts afresh.
        if (IsQuitRequested())
            RunMessageLoop();
        ResetInputStateForTests();
    }
    // A new document in its frame, shown.
    TestFrame& NewFrame()
    {
        app.OnFileNew();
        EXPECT_NE(app.Frame(), nullptr);
        ShowAndActivateForTests(*app.Frame());
        PumpWaitingMessages();
        return *app.Frame();
    }
    TestApp app;
};

} // namespace

// ---- The document and its template ----

TEST_F(FrameTest, NewMakesTheDocumentFrameAndViewsAndOpenReusesThem)
{
    TestFrame& frame = NewFrame();
    EXPECT_EQ(Log(), (std::vector<std::string>{"new", "delete contents", "upper initial update", "lower initial update",
                                               "upper activated"}));
    TestDoc* doc = app.Doc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), "Untitled Return");
    EXPECT_EQ(frame.GetWindowText(), "Brelix Test - Untitled Return");
    EXPECT_EQ(frame.GetActiveDocument(), doc);
    EXPECT_EQ(doc->GetViews().size(), 2u);
    EXPECT_EQ(frame.GetActiveView(), frame.splitter.GetPane(0, 0));

    ASSERT_TRUE(WriteFileAtomically(TestPath("Smith.btx"), std::string("Smith's return")));
    Log().clear();
    EXPECT_EQ(app.OpenDocumentFile(TestPath("Smith.btx").c_str()), doc);
    EXPECT_EQ(app.Frame(), &frame);
    // The frame's views are updated afresh for the file opened.
    EXPECT_EQ(Log(), (std::vector<std::string>{"open Smith.btx", "delete contents", "path Smith.btx",
                                               "upper initial update", "lower initial update", "upper activated"}));
    EXPECT_EQ(doc->content, "Smith's return");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), TestPath("Smith.btx"));
    EXPECT_EQ(frame.GetWindowText(), "Brelix Test - Smith.btx");
    ASSERT_EQ(app.GetRecentFileList()->GetCount(), 1);
    EXPECT_EQ((*app.GetRecentFileList())[0], TestPath("Smith.btx"));

    // Hints reach every view but the sender.
    auto* upper = static_cast<UpperView*>(frame.splitter.GetPane(0, 0));
    doc->UpdateAllViews(nullptr, 4);
    doc->UpdateAllViews(upper, 8);
    EXPECT_EQ(upper->hints.back(), 4);

    // The recent-file list lives in the settings store when the program ends.
    app.ExitInstance();
    EXPECT_EQ(Registry::GetString(RegRoot::CurrentUser,
                                  "Software\\Halvornstead Software\\Brelix Test\\Recent File List", "File1"),
              TestPath("Smith.btx"));
}

TEST_F(FrameTest, AFailedOpenKeepsTheDocumentTheUserHad)
{
    NewFrame();
    TestDoc* doc = app.Doc();
    doc->content = "unsaved work";
    doc->SetModifiedFlag(true);
    // The open question is answered Cancel: nothing changes.
    ModalScript script;
    script.Answer(IDCANCEL);
    EXPECT_EQ(app.OpenDocumentFile(TestPath("Jones.btx").c_str()), nullptr);
    EXPECT_EQ(doc->content, "unsaved work");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(script.Texts()[0], "Save changes to Untitled Return?");

    // No: the missing file fails to open after the changes were let go; the document
    // never read anything, so it stays as it was, unmodified again as before.
    script.Answer(IDNO).Answer(IDOK);
    Log().clear();
    EXPECT_EQ(app.OpenDocumentFile(TestPath("Jones.btx").c_str()), nullptr);
    EXPECT_EQ(script.Texts()[2], "Failed to open document.");
    EXPECT_EQ(doc->content, "unsaved work");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(Log(), (std::vector<std::string>{"open Jones.btx"}));
}

TEST_F(FrameTest, SaveModifiedAsksAndActsOnEachAnswer)
{
    NewFrame();
    TestDoc* doc = app.Doc();
    ASSERT_TRUE(WriteFileAtomically(TestPath("Smith.btx"), std::string("old")));
    ASSERT_NE(app.OpenDocumentFile(TestPath("Smith.btx").c_str()), nullptr);
    doc->content = "new";
    ModalScript script;

    doc->SetModifiedFlag(true);
    script.Answer(IDCANCEL);
    EXPECT_FALSE(doc->SaveModified());

    script.Answer(IDNO);
    EXPECT_TRUE(doc->SaveModified());
    std::string bytes;
    ReadWholeFile(TestPath("Smith.btx"), bytes);
    EXPECT_EQ(bytes, "old");
    EXPECT_TRUE(doc->IsModified()); // No lets the changes go without saving them

    script.Answer(IDYES);
    EXPECT_TRUE(doc->SaveModified());
    ReadWholeFile(TestPath("Smith.btx"), bytes);
    EXPECT_EQ(bytes, "new");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(doc->SaveModified()); // nothing to ask now
    ASSERT_EQ(script.Count(), 3u);
    EXPECT_EQ(script.Texts()[0], "Save changes to Smith.btx?");
    EXPECT_EQ(script.ShownModals()[0].style, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(script.ShownModals()[0].title, "Brelix 2007");
}

TEST_F(FrameTest, SavingAnUntitledDocumentAsksForANameWithTheTemplatesFilter)
{
    NewFrame();
    TestDoc* doc = app.Doc();
    doc->content = "first return";
    doc->SetModifiedFlag(true);
    ModalScript script;
    script.Answer([&](ModalRequest& request) {
        EXPECT_EQ(request.kind, ModalKind::FileSave);
        EXPECT_EQ(request.title, "Save As");
        EXPECT_EQ(request.fileName, "UntitledReturn.btx");
        EXPECT_EQ(request.filter, "Test returns (*.btx)|*.btx|All Files (*.*)|*.*||");
        EXPECT_EQ(request.defaultExtension, "btx");
        request.fileName = TestPath("First");
        return IDOK;
    });
    EXPECT_TRUE(app.Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE));
    EXPECT_EQ(doc->GetPathName(), TestPath("First.btx"));
    EXPECT_EQ(doc->GetTitle(), "First.btx");
    std::string bytes;
    ReadWholeFile(TestPath("First.btx"), bytes);
    EXPECT_EQ(bytes, "first return");
}

TEST_F(FrameTest, ClosingTheMainFrameAsksToSaveAndCancelKeepsItOpen)
{
    TestFrame& frame = NewFrame();
    const HWND handle = frame.GetSafeHwnd();
    app.Doc()->SetModifiedFlag(true);
    ModalScript script;
    script.Answer(IDCANCEL);
    frame.SendMessage(WM_CLOSE);
    EXPECT_TRUE(IsWindow(handle));
    EXPECT_FALSE(IsQuitRequested());

    script.Answer(IDNO);
    frame.SendMessage(WM_CLOSE);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.Doc(), nullptr); // the document closed with its frame
    EXPECT_TRUE(IsQuitRequested());
}

// ---- Menus and commands ----

TEST_F(FrameTest, MenusChangeAtRunTimeAndTheirCommandsAreRouted)
{
    TestFrame& frame = NewFrame();
    EXPECT_EQ(MenuBarTitles(frame), (std::vector<std::string>{"File", "View", "Tools", "Help"}));
    CMenu* menu = frame.GetMenu();
    ASSERT_NE(menu, nullptr);

    // A popup of per-state entries, made at run time and put on the bar.
    CMenu states;
    ASSERT_TRUE(states.CreatePopupMenu());
    states.AppendMenu(MF_STRING, ID_STATE_FIRST, "California");
    states.AppendMenu(MF_STRING, ID_STATE_FIRST + 1, "Georgia");
    ASSERT_TRUE(menu->InsertMenu(2, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(states.Detach()), "&State"));
    frame.DrawMenuBar();
    EXPECT_EQ(MenuBarTitles(frame), (std::vector<std::string>{"File", "View", "State", "Tools", "Help"}));
    EXPECT_EQ(menu->GetMenuState(2, MF_BYPOSITION), MF_POPUP | (2u << 8));
    EXPECT_EQ(SimulateMenuCommand(frame, {"State", "Georgia"}), MenuEntryState::Chosen);
    PumpWaitingMessages();
    EXPECT_EQ(frame.stateCommands, std::vector<UINT>{ID_STATE_FIRST + 1});

    // Entries of the popup are replaced without touching the bar.
    CMenu* stateMenu = menu->GetSubMenu(2);
    stateMenu->RemoveMenu(0, MF_BYPOSITION);
    stateMenu->RemoveMenu(0, MF_BYPOSITION);
    stateMenu->InsertMenu(0, MF_BYPOSITION | MF_STRING, 32795, "Select a state");
    EXPECT_EQ(SimulateMenuCommand(frame, {"State", "Georgia"}), MenuEntryState::Missing);
    EXPECT_EQ(stateMenu->DescribeItems(), std::vector<std::string>{"Select a state\t32795"});

    // Taken off the bar again.
    ASSERT_TRUE(menu->DeleteMenu(2, MF_BYPOSITION));
    frame.DrawMenuBar();
    EXPECT_EQ(MenuBarTitles(frame), (std::vector<std::string>{"File", "View", "Tools", "Help"}));
    EXPECT_EQ(SimulateMenuCommand(frame, {"State", "Select a state"}), MenuEntryState::Missing);
}

namespace {

QMenuBar* MenuBarWidget(CWnd& frame)
{
    auto* widget = dynamic_cast<WndFrameWidget*>(FrameWidget(&frame));
    return widget ? qobject_cast<QMenuBar*>(widget->NonClientTop()) : nullptr;
}

QAction* MenuBarTitle(QMenuBar& bar, const QString& title)
{
    for (QAction* action : bar.actions())
        if (action->text().remove('&') == title)
            return action;
    return nullptr;
}

// Whether the title is drawn highlighted: some of its pixels in the highlight colour.
bool DrawnHighlighted(QMenuBar& bar, const QString& title)
{
    QAction* action = MenuBarTitle(bar, title);
    if (!action)
        return false;
    const QImage image = bar.grab().toImage();
    const QRect r = bar.actionGeometry(action) & image.rect();
    const QRgb highlight = bar.palette().color(QPalette::Highlight).rgb();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixel(x, y) == highlight)
                return true;
    return false;
}

} // namespace

// The menu bar holding the keyboard shows the title it is on, as the platform's does,
// and the next Esc gives the keyboard back to the window that had it: after Alt alone,
// and after a popup (opened by Alt and its letter, or by a click) closed with Esc. While
// the bar holds it, GetFocus names that window. (The bar held the keyboard with no
// title drawn, and the keys seemed lost.)
TEST_F(FrameTest, TheMenuBarShowsTheTitleItHoldsTheKeyboardOnUntilEscGivesItBack)
{
    TestFrame& frame = NewFrame();
    QMenuBar* bar = MenuBarWidget(frame);
    ASSERT_NE(bar, nullptr);
    CWnd* pane = frame.splitter.GetPane(0, 0);
    pane->SetFocus();
    PumpWaitingMessages();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    ASSERT_EQ(CWnd::GetFocus(), pane);

    const auto closeOpenPopup = [] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(popup, &esc);
        PumpWaitingMessages();
    };
    struct Case
    {
        const char* name;
        std::function<void()> take;
        QString title;
    };
    const Case cases[] = {
        {"Alt alone", [&] { SimulateKeystroke(frame, VK_MENU); }, "File"},
        {"Alt+F, then Esc",
         [&] {
             QueueAltKeyForWindow(frame, 'f');
             PumpWaitingMessages();
             EXPECT_EQ(OpenMenuTitle(frame), "File");
             EXPECT_TRUE(DrawnHighlighted(*bar, "File")); // as every open popup's title
             closeOpenPopup();
         },
         "File"},
        {"a click on View, then Esc",
         [&] {
             const QPoint at = bar->actionGeometry(MenuBarTitle(*bar, "View")).center();
             QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                               Qt::NoModifier);
             QApplication::sendEvent(bar, &press);
             PumpWaitingMessages();
             EXPECT_EQ(OpenMenuTitle(frame), "View");
             closeOpenPopup();
         },
         "View"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.take();
        PumpWaitingMessages();
        EXPECT_EQ(QApplication::focusWidget(), bar);
        EXPECT_EQ(CWnd::GetFocus(), pane);
        EXPECT_TRUE(DrawnHighlighted(*bar, c.title));

        SimulateKeystroke(frame, VK_ESCAPE);
        PumpWaitingMessages();
        EXPECT_EQ(QApplication::focusWidget(), focus);
        EXPECT_EQ(CWnd::GetFocus(), pane);
        EXPECT_FALSE(DrawnHighlighted(*bar, c.title));
    }
}

TEST_F(FrameTest, CommandsGoToTheViewDocumentFrameAndApplicationInTurn)
{
    TestFrame& frame = NewFrame();
    // The view's own command; the frame's; the application's; nobody's is greyed.
    frame.SendMessage(WM_COMMAND, ID_TEST_TOOL);
    frame.SendMessage(WM_COMMAND, ID_TEST_FRAMEONLY);
    EXPECT_EQ(SimulateMenuCommand(frame, {"Help", "About"}), MenuEntryState::Chosen);
    EXPECT_EQ(SimulateMenuCommand(frame, {"Tools", "Nobody's command"}), MenuEntryState::Disabled);
    PumpWaitingMessages();
    EXPECT_EQ(frame.frameCommands, 1);
    EXPECT_EQ(Log().back(), "app about");
    EXPECT_NE(std::find(Log().begin(), Log().end(), "view tool"), Log().end());

    // A view that is not active hears nothing: the command goes on past it.
    frame.SetActiveView(static_cast<CView*>(frame.splitter.GetPane(1, 0)));
    Log().clear();
    frame.SendMessage(WM_COMMAND, ID_TEST_TOOL);
    EXPECT_TRUE(Log().empty() || Log().back() != "view tool");
}

TEST_F(FrameTest, AcceleratorsSendTheirCommandsToTheFrame)
{
    TestFrame& frame = NewFrame();
    CWnd* view = frame.GetActiveView();
    view->SetFocus();
    SetKeyStateForTests(VK_CONTROL, true);
    SimulateKeystroke(*view, 'T');
    SetKeyStateForTests(VK_CONTROL, false);
    EXPECT_EQ(frame.frameCommands, 1);
    SimulateKeystroke(*view, VK_F2);
    EXPECT_EQ(Log().back(), "view tool");
    // The menu shows the accelerator's text as written in the menu.
    EXPECT_EQ(frame.GetMenu()->GetSubMenu(0)->GetMenuString(0, MF_BYPOSITION), "&New\tCtrl+N");
    EXPECT_EQ(AcceleratorText(ACCEL{FVIRTKEY | FCONTROL | FALT | FSHIFT, '1', 295}), "Ctrl+Alt+Shift+1");
}

TEST_F(FrameTest, TheRecentFileListFillsTheFileMenu)
{
    TestFrame& frame = NewFrame();
    for (const char* name : {"A.btx", "B&C.btx"}) {
        ASSERT_TRUE(WriteFileAtomically(TestPath(name), std::string("x")));
        ASSERT_NE(app.OpenDocumentFile(TestPath(name).c_str()), nullptr);
    }
    EXPECT_EQ(SimulateMenuCommand(frame, {"File", "1 B&C.btx"}), MenuEntryState::Chosen);
    CMenu* file = frame.GetMenu()->GetSubMenu(0);
    EXPECT_EQ(file->GetMenuString(ID_FILE_MRU_FIRST, MF_BYCOMMAND), "&1 B&&C.btx");
    EXPECT_EQ(file->GetMenuString(ID_FILE_MRU_FIRST + 1, MF_BYCOMMAND), "&2 A.btx");
    // Choosing the second entry opens it again (it moves to the top).
    EXPECT_EQ(SimulateMenuCommand(frame, {"File", "2 A.btx"}), MenuEntryState::Chosen);
    PumpWaitingMessages();
    EXPECT_EQ(app.Doc()->GetTitle(), "A.btx");
    EXPECT_EQ((*app.GetRecentFileList())[0], TestPath("A.btx"));
}

// A recent file whose open fails leaves the list only when it is gone or cannot be read
// at all; one the user declined to open (Cancel at the save question) keeps its entry.
TEST_F(FrameTest, ARecentFileLeavesTheListOnlyWhenItCannotBeRead)
{
    struct Case
    {
        const char* name;
        bool declined; // the return on screen is modified, and the save question is cancelled
        std::function<void(const std::string&)> before; // done to the file before it is chosen
        bool stays;
    };
    const Case cases[] = {
        {"declined at the save question", true, [](const std::string&) {}, true},
        {"deleted since", false, [](const std::string& path) { ASSERT_TRUE(DeleteFile(path)); }, false},
        {"a folder now", false,
         [](const std::string& path) {
             ASSERT_TRUE(DeleteFile(path));
             ASSERT_TRUE(CreateFolders(path));
         },
         false},
    };
    TestFrame& frame = NewFrame();
    const std::string other = TestPath("Other.btx");
    ASSERT_TRUE(WriteFileAtomically(other, std::string("y")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = TestPath(std::string("Recent ") + c.name + ".btx");
        ASSERT_TRUE(WriteFileAtomically(path, std::string("x")));
        ASSERT_NE(app.OpenDocumentFile(path.c_str()), nullptr);
        // Another file on screen, so that the one chosen is opened (second in the list).
        ASSERT_NE(app.OpenDocumentFile(other.c_str()), nullptr);
        app.Doc()->SetModifiedFlag(c.declined);
        c.before(path);
        ModalScript script;
        script.AnswerAllWith(IDCANCEL);
        frame.SendMessage(WM_COMMAND, ID_FILE_MRU_FIRST + 1);
        PumpWaitingMessages();
        if (c.declined) {
            // The one question asked is whether to save the file on screen.
            ASSERT_EQ(script.Count(), 1u);
            EXPECT_EQ(script.ShownModals()[0].style & MB_TYPEMASK, UINT(MB_YESNOCANCEL));
        }
        const CRecentFileList& list = *app.GetRecentFileList();
        EXPECT_EQ(list.GetCount() > 1 && list[1] == path, c.stays);
        app.Doc()->SetModifiedFlag(false);
    }
}

// A recent file that is no longer there (deleted, or its folder gone) is not opened: the
// document on screen stays as it is, changes and all, without a question; the user is
// told which file, and the entry leaves the list kept in the store at once, not only
// when the program ends.
TEST_F(FrameTest, ARecentFileNoLongerThereIsToldAndLeavesTheStoredListAtOnce)
{
    const std::string key = "Software\\Halvornstead Software\\Brelix Test\\Recent File List";
    TestFrame& frame = NewFrame();
    const struct
    {
        const char* name;
        std::string path;
        std::function<void(const std::string&)> remove;
    } rows[] = {
        {"deleted", TestPath("Gone.btx"), [](const std::string& path) { ASSERT_TRUE(DeleteFile(path)); }},
        {"its folder gone", TestPath("Moved/Lee.btx"),
         [](const std::string& path) {
             ASSERT_TRUE(DeleteFile(path));
             ASSERT_EQ(::rmdir(PathFolder(path).c_str()), 0);
         }},
    };
    const std::string other = TestPath("Other.btx");
    ASSERT_TRUE(WriteFileAtomically(other, std::string("y")));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(CreateFolders(PathFolder(row.path)));
        ASSERT_TRUE(WriteFileAtomically(row.path, std::string("x")));
        ASSERT_NE(app.OpenDocumentFile(row.path.c_str()), nullptr);
        ASSERT_NE(app.OpenDocumentFile(other.c_str()), nullptr);
        app.Doc()->SetModifiedFlag(true);
        row.remove(row.path);
        Log().clear();
        ModalScript script;
        script.Answer(IDOK);
        frame.SendMessage(WM_COMMAND, ID_FILE_MRU_FIRST + 1);
        PumpWaitingMessages();
        // One message, naming the file; no save question, nothing opened.
        ASSERT_EQ(script.Count(), 1u);
        EXPECT_EQ(script.ShownModals()[0].kind, ModalKind::MessageBox);
        EXPECT_NE(script.Texts()[0].find(row.path), std::string::npos) << script.Texts()[0];
        EXPECT_TRUE(Log().empty());
        EXPECT_TRUE(app.Doc()->IsModified());
        EXPECT_EQ(app.Doc()->GetPathName(), other);
        // Off the list, and off the list in the store while the program still runs.
        const CRecentFileList& list = *app.GetRecentFileList();
        ASSERT_EQ(list.GetCount(), 1);
        EXPECT_EQ(list[0], other);
        EXPECT_EQ(Registry::GetString(RegRoot::CurrentUser, key, "File1").value_or(""), other);
        EXPECT_EQ(Registry::GetString(RegRoot::CurrentUser, key, "File2").value_or(""), "");
        app.Doc()->SetModifiedFlag(false);
    }
}

// Two running copies of the program each change the list; whichever ends last, the
// list keeps what both opened, and a file one of them dropped (it no longer opened)
// stays dropped.
TEST_F(FrameTest, RunningCopiesMergeTheirRecentFilesWhenTheyEnd)
{
    const std::string key = "Software\\Halvornstead Software\\Brelix Test\\Recent File List";
    ASSERT_TRUE(Registry::SetString(RegRoot::CurrentUser, key, "File1", TestPath("Old.btx")));
    ASSERT_TRUE(Registry::SetString(RegRoot::CurrentUser, key, "File2", TestPath("Gone.btx")));
    CRecentFileList& mine = *app.GetRecentFileList();
    mine.ReadList(); // both copies start with the list as it stands
    ASSERT_EQ(mine.GetCount(), 2);

    const pid_t other = StartChild([] {
        CRecentFileList list(0, "Recent File List", "File%d", 4);
        list.ReadList();
        list.Add(TestPath("A.btx"));
        list.Remove(2); // Gone.btx
        list.WriteList();
        return true;
    });
    ASSERT_EQ(WaitForChild(other), 0);
    mine.Add(TestPath("B.btx"));
    app.ExitInstance();

    const std::vector<std::string> expected = {TestPath("B.btx"), TestPath("A.btx"), TestPath("Old.btx")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Registry::GetString(RegRoot::CurrentUser, key, "File" + std::to_string(i + 1)).value_or(""),
                  i < 3 ? expected[size_t(i)] : "")
            << "File" << i + 1;
    ASSERT_EQ(mine.GetCount(), 3);
    EXPECT_EQ(mine[1], TestPath("A.btx"));
}

// ---- Bars ----

TEST_F(FrameTest, TheStatusBarShowsPanesAndHidesByCommand)
{
    TestFrame& frame = NewFrame();
    CStatusBar& bar = frame.statusBar;
    EXPECT_EQ(bar.GetCount(), 5);
    EXPECT_EQ(bar.CommandToIndex(ID_INDICATOR_FIELDSTATE), 1);
    EXPECT_EQ(bar.GetPaneText(0), "Ready");
    bar.SetPaneText(1, "Calculated field");
    EXPECT_EQ(bar.GetPaneText(1), "Calculated field");
    CRect pane0;
    CRect pane1;
    bar.GetItemRect(0, &pane0);
    bar.GetItemRect(1, &pane1);
    EXPECT_GT(pane0.Width(), pane1.Width()); // the message pane stretches
    EXPECT_EQ(RectIn(frame, &bar).bottom, frame.GetClientRect().bottom);

    // A menu prompt shows in the message pane.
    frame.SetMessageText(ID_TEST_TOOL);
    EXPECT_EQ(bar.GetPaneText(0), "Run the test tool");

    const CRect withBar = frame.GetPaneRect();
    frame.SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_GT(frame.GetPaneRect().Height(), withBar.Height());
    EXPECT_EQ(RectIn(frame, &frame.splitter).bottom, frame.GetClientRect().bottom);
    CCmdUI state;
    state.m_nID = ID_VIEW_STATUS_BAR;
    state.DoUpdate(&frame, true);
    EXPECT_EQ(state.m_checked, 0);
    EXPECT_EQ(SimulateMenuCommand(frame, {"View", "Status Bar"}), MenuEntryState::Chosen);
    PumpWaitingMessages();
    EXPECT_TRUE(bar.IsVisible());
}

TEST_F(FrameTest, TheToolbarSendsCommandsAndTipsComeFromTheStringsAfterTheLineBreak)
{
    TestFrame& frame = NewFrame();
    HostingToolBar& bar = frame.toolBar;
    EXPECT_EQ(bar.GetCount(), 3);
    EXPECT_EQ(bar.GetItemID(1), ID_SEPARATOR);
    EXPECT_EQ(RectIn(frame, &bar).top, 0);
    EXPECT_EQ(RectIn(frame, &frame.splitter).top, RectIn(frame, &bar).bottom);
    CRect button;
    bar.GetItemRect(2, &button);
    SimulateClick(bar, button.CenterPoint());
    EXPECT_EQ(frame.frameCommands, 1);

    SimulateHover(bar, button.CenterPoint());
    EXPECT_EQ(VisibleToolTipText(), "Frame command");
    // A window of the program's own on the bar: its command's tip too.
    CRect hosted = RectIn(bar, &bar.hosted);
    RegisterResourceText("strings\n32785 \"Go to Questions and Answers\\nGo to Q&A\"");
    SimulateHover(bar, hosted.CenterPoint());
    EXPECT_EQ(VisibleToolTipText(), "Go to Q&A");
    EXPECT_EQ(hosted.right, bar.GetClientRect().right - 6);

    // Idle time updates the buttons: one without a handler greys.
    bar.SetButtonInfo(0, ID_TEST_UNHANDLED, TBBS_BUTTON, 0);
    frame.OnIdleUpdateCmdUI();
    EXPECT_TRUE(bar.GetButtonStyle(0) & TBBS_DISABLED);
    EXPECT_FALSE(bar.GetButtonStyle(2) & TBBS_DISABLED);
}

// ---- The splitter ----

TEST_F(FrameTest, TheUpperPaneIsReplacedWhileTheLowerStays)
{
    TestFrame& frame = NewFrame();
    CSplitterWnd& splitter = frame.splitter;
    EXPECT_EQ(splitter.GetRowCount(), 2);
    EXPECT_EQ(splitter.GetColumnCount(), 1);
    EXPECT_EQ(splitter.GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    CWnd* lower = splitter.GetPane(1, 0);
    const HWND lowerHandle = lower->GetSafeHwnd();
    const HWND upperHandle = splitter.GetPane(0, 0)->GetSafeHwnd();
    TestDoc* doc = app.Doc();

    // The navigation's way: the new view of the upper pane, made with a create
    // context that names the document, the template and the frame.
    CCreateContext context;
    context.m_pNewViewClass = RuntimeClass<OtherView>();
    context.m_pCurrentDoc = doc;
    context.m_pNewDocTemplate = app.docTemplate;
    context.m_pLastView = frame.GetActiveView();
    context.m_pCurrentFrame = &frame;
    const CRect client = frame.GetPaneRect();
    splitter.DeleteView(0, 0);
    EXPECT_FALSE(IsWindow(upperHandle));
    EXPECT_EQ(frame.GetActiveView(), lower); // the active view moved to the other pane
    Log().clear();
    ASSERT_TRUE(splitter.CreateView(0, 0, RuntimeClass<OtherView>(), client.Size(), &context));
    auto* other = dynamic_cast<OtherView*>(splitter.GetPane(0, 0));
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(IsKindOf(other, RuntimeClass<CView>()));
    EXPECT_FALSE(IsKindOf(other, RuntimeClass<UpperView>()));
    frame.SetActiveView(other);
    other->OnInitialUpdate();
    EXPECT_EQ(Log(), (std::vector<std::string>{"other initial update"}));
    EXPECT_EQ(splitter.GetPane(1, 0)->GetSafeHwnd(), lowerHandle);
    EXPECT_EQ(other->GetDocument(), doc);
    EXPECT_EQ(doc->GetViews().size(), 2u);
    EXPECT_FALSE(splitter.CreateView(0, 0, RuntimeClass<OtherView>(), client.Size(), &context)); // taken

    // Row sizes: the upper row its ideal height, the lower the rest; a row given the
    // whole height pushes the lower one out of sight.
    splitter.SetRowInfo(0, 120, 0);
    splitter.RecalcLayout();
    int current = 0;
    int minimum = 0;
    splitter.GetRowInfo(0, current, minimum);
    EXPECT_EQ(current, 120);
    const int height = splitter.GetClientRect().Height();
    EXPECT_EQ(RectIn(splitter, other), CRect(0, 0, splitter.GetClientRect().Width(), 120));
    EXPECT_EQ(RectIn(splitter, lower).top, 120 + CSplitterWnd::kSplitterGap);
    EXPECT_EQ(RectIn(splitter, lower).bottom, height);
    splitter.SetRowInfo(0, height, 0);
    splitter.RecalcLayout();
    splitter.GetRowInfo(1, current, minimum);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(RectIn(splitter, other).Height(), height);

    // Dragging the bar sets the upper row's height.
    splitter.SetRowInfo(0, 100, 0);
    splitter.RecalcLayout();
    SimulateMouse(splitter, WM_LBUTTONDOWN, CPoint(50, 102));
    SimulateMouse(splitter, WM_MOUSEMOVE, CPoint(50, 142));
    SimulateMouse(splitter, WM_LBUTTONUP, CPoint(50, 142));
    splitter.GetRowInfo(0, current, minimum);
    EXPECT_EQ(current, 140);
}

// ---- Views ----

namespace {

class WagesForm : public CFormView
{
public:
    WagesForm() : CFormView(9150)
    {
        MapCommand(IDOK, [this] { ++enters; });
    }
    std::string wages = "52300";
    int enters = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, 1501, wages); }
};

// A view that records the print loop's calls.
class PrintingView : public CView
{
public:
    PrintingView() { EnablePrintCommands(); }
    std::vector<std::string> calls;
    bool OnPreparePrinting(CPrintInfo* info) override
    {
        calls.push_back("prepare printing");
        info->SetMaxPage(2);
        return DoPreparePrinting(info);
    }
    void OnBeginPrinting(CDC*, CPrintInfo* info) override
    {
        calls.push_back(std::string("begin") + (info->m_bPreview ? " preview" : ""));
    }
    void OnPrepareDC(CDC* dc, CPrintInfo* info) override
    {
        if (info)
            calls.push_back("prepare page " + std::to_string(info->m_nCurPage));
        CView::OnPrepareDC(dc, info);
    }
    void OnPrint(CDC* dc, CPrintInfo* info) override
    {
        calls.push_back("print page " + std::to_string(info->m_nCurPage));
        dc->TextOut(100, 100, "Page " + std::to_string(info->m_nCurPage));
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { calls.push_back("end"); }
    void OnEndPrintPreview(CDC* dc, CPrintInfo* info) override
    {
        calls.push_back("end preview");
        CView::OnEndPrintPreview(dc, info);
    }
};

// A printing view in the frame's pane, made the active view.
PrintingView* PutPrintingView(TestFrame& frame, CDocument* doc)
{
    CCreateContext context;
    context.m_pCurrentDoc = doc;
    frame.splitter.DeleteView(0, 0);
    if (!frame.splitter.CreateView(0, 0, RuntimeClass<PrintingView>(), CSize(200, 100), &context))
        return nullptr;
    auto* view = dynamic_cast<PrintingView*>(frame.splitter.GetPane(0, 0));
    frame.SetActiveView(view);
    return view;
}

} // namespace

TEST_F(FrameTest, AFormViewIsMadeFromADialogDefinition)
{
    TestFrame& frame = NewFrame();
    CCreateContext context;
    context.m_pCurrentDoc = app.Doc();
    frame.splitter.DeleteView(0, 0);
    ASSERT_TRUE(frame.splitter.CreateView(0, 0, RuntimeClass<WagesForm>(), CSize(300, 120), &context));
    frame.splitter.RecalcLayout();
    auto* form = dynamic_cast<WagesForm*>(frame.splitter.GetPane(0, 0));
    ASSERT_NE(form, nullptr);
    form->OnInitialUpdate();
    EXPECT_EQ(form->GetDlgItemText(1501), "52300");
    CRect expected(50, 7, 130, 19);
    form->MapDialogRect(&expected);
    EXPECT_EQ(RectIn(*form, form->GetDlgItem(1501)), expected);
    // The dialog keys work in the view: Tab moves on, Enter is the view's IDOK.
    frame.SetActiveView(form);
    form->GetDlgItem(1501)->SetFocus();
    SimulateTyping(*form->GetDlgItem(1501), "1");
    SimulateKeystroke(*form->GetDlgItem(1501), VK_TAB);
    EXPECT_EQ(CWnd::GetFocus(), form->GetDlgItem(1502));
    SimulateKeystroke(*form->GetDlgItem(1502), VK_RETURN);
    EXPECT_EQ(form->enters, 1);
    ASSERT_TRUE(form->UpdateData(true));
    EXPECT_EQ(form->wages, "152300"); // the caret starts at the beginning of the text
}

TEST_F(FrameTest, AScrollViewScrollsItsDrawingByThePosition)
{
    class Page : public CScrollView
    {};
    TestFrame& frame = NewFrame();
    CCreateContext context;
    context.m_pCurrentDoc = app.Doc();
    frame.splitter.DeleteView(0, 0);
    ASSERT_TRUE(frame.splitter.CreateView(0, 0, RuntimeClass<Page>(), CSize(200, 100), &context));
    frame.splitter.SetRowInfo(0, 100, 0);
    frame.splitter.RecalcLayout();
    auto* page = dynamic_cast<Page*>(frame.splitter.GetPane(0, 0));
    ASSERT_NE(page, nullptr);
    page->SetScrollSizes(MM_TEXT, CSize(300, 1000));
    EXPECT_TRUE(page->GetStyle() & WS_VSCROLL);
    page->ScrollToPosition(CPoint(0, 250));
    EXPECT_EQ(page->GetScrollPosition(), CPoint(0, 250));
    page->SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(page->GetScrollPosition().y, 260);
    page->ScrollToPosition(CPoint(0, 5000)); // clamped to the end
    EXPECT_EQ(page->GetScrollPosition().y, 1000 - page->GetClientRect().Height());
}

TEST_F(FrameTest, PrintingRunsTheViewsHooksInOrder)
{
    TestFrame& frame = NewFrame();
    PrintingView* view = PutPrintingView(frame, app.Doc());
    ASSERT_NE(view, nullptr);

    ModalScript script;
    script.Answer([&](ModalRequest& request) {
        EXPECT_EQ(request.kind, ModalKind::Print);
        EXPECT_EQ(request.toPage, 2);
        request.fileName = TestPath("return.pdf");
        return IDOK;
    });
    frame.SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(view->calls, (std::vector<std::string>{"prepare printing", "begin", "prepare page 1", "print page 1",
                                                     "prepare page 2", "print page 2", "end"}));
    EXPECT_GT(GetFileSize(TestPath("return.pdf")), 0);

    // Preview: the same hooks, ended by the preview's end; closing it prints nothing.
    view->calls.clear();
    script.Answer([](ModalRequest& request) {
        EXPECT_EQ(request.kind, ModalKind::PrintPreview);
        return IDCANCEL;
    });
    frame.SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(view->calls,
              (std::vector<std::string>{"prepare printing", "begin preview", "prepare page 1", "print page 1",
                                        "prepare page 2", "print page 2", "end preview", "end"}));
}

// The toolkit's preview window itself: its Print button gives one job, the view's own
// print with the program's print dialog, and no print dialog of the toolkit's.
TEST_F(FrameTest, PrintFromTheRealPreviewIsOneJob)
{
    TestFrame& frame = NewFrame();
    PrintingView* view = PutPrintingView(frame, app.Doc());
    ASSERT_NE(view, nullptr);

    ModalScript script;
    script.Answer([&](ModalRequest& request) {
        EXPECT_EQ(request.kind, ModalKind::Print);
        request.fileName = TestPath("return.pdf");
        return IDOK;
    });
    // The preview is the toolkit's own window: no handler while it runs. A timer plays
    // the user: it presses Print, and closes whatever the toolkit shows besides.
    const ModalHandler scripted = SetModalHandler({});
    std::vector<std::string> seen;
    bool pressed = false;
    QTimer user;
    user.setInterval(20);
    QObject::connect(&user, &QTimer::timeout, [&] {
        QPrintPreviewDialog* preview = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            if (auto* shown = qobject_cast<QPrintPreviewDialog*>(dialog)) {
                preview = shown;
            } else {
                seen.push_back(std::string("a dialog of the toolkit's: ") + dialog->metaObject()->className());
                dialog->reject();
                return;
            }
        }
        if (preview) {
            if (pressed) {
                seen.push_back("preview still open");
                preview->reject();
                return;
            }
            pressed = true;
            SetModalHandler(scripted);
            // Pressed once this tick is over, so that the timer goes on ticking meanwhile.
            for (QAction* action : preview->findChildren<QAction*>())
                if (action->text() == "Print")
                    QTimer::singleShot(0, action, &QAction::trigger);
        }
    });
    user.start();
    frame.SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    user.stop();
    SetModalHandler(scripted);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(seen.empty()) << seen.front();
    ASSERT_EQ(script.Count(), 1u); // the program's print dialog, once
    EXPECT_EQ(script.ShownModals()[0].kind, ModalKind::Print);
    EXPECT_GT(GetFileSize(TestPath("return.pdf")), 0);
    // After the preview's pages, one job: prepared, printed and ended once.
    const auto jobStart = std::find(view->calls.begin(), view->calls.end(), "end preview");
    ASSERT_NE(jobStart, view->calls.end());
    EXPECT_EQ(std::vector<std::string>(jobStart, view->calls.end()),
              (std::vector<std::string>{"end preview", "end", "prepare printing", "begin", "prepare page 1",
                                        "print page 1", "prepare page 2", "print page 2", "end"}));
}

// ---- Placement ----

TEST_F(FrameTest, WindowPlacementRoundTripsAndTheMinimumSizeHolds)
{
    TestFrame& frame = NewFrame();
    WINDOWPLACEMENT placement;
    placement.rcNormalPosition = CRect(40, 30, 840, 630);
    placement.showCmd = SW_SHOWNORMAL;
    ASSERT_TRUE(frame.SetWindowPlacement(&placement));
    WINDOWPLACEMENT read;
    ASSERT_TRUE(frame.GetWindowPlacement(&read));
    EXPECT_EQ(read.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
    EXPECT_EQ(read.rcNormalPosition, CRect(40, 30, 840, 630));
    frame.m_sizeMinTrack = CSize(806, 738);
    MINMAXINFO info;
    frame.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize, CPoint(806, 738));
}

// ---- The application ----

TEST(CommandLine, TheStandardSwitchesAreParsed)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        CCommandLineInfo::Command command;
        const char* file;
        const char* printer;
    };
    const Case cases[] = {
        {"nothing", {}, CCommandLineInfo::FileNew, "", ""},
        {"a file", {"/home/ann/Smith.bx7"}, CCommandLineInfo::FileOpen, "/home/ann/Smith.bx7", ""},
        {"print", {"/p", "Smith.bx7"}, CCommandLineInfo::FilePrint, "Smith.bx7", ""},
        {"print, dash", {"-P", "Smith.bx7"}, CCommandLineInfo::FilePrint, "Smith.bx7", ""},
        {"print to",
         {"/pt", "Smith.bx7", "Office", "driver", "port"},
         CCommandLineInfo::FilePrintTo,
         "Smith.bx7",
         "Office"},
        {"dde", {"/dde"}, CCommandLineInfo::FileDDE, "", ""},
        {"register", {"/Register"}, CCommandLineInfo::AppRegister, "", ""},
        {"unregister", {"-unregserver"}, CCommandLineInfo::AppUnregister, "", ""},
        {"a path like a switch", {"/pt/Smith.bx7"}, CCommandLineInfo::FileOpen, "/pt/Smith.bx7", ""},
    };
    for (const auto& c : cases) {
        CCommandLineInfo info;
        ParseCommandLine(c.args, info);
        EXPECT_EQ(info.m_nShellCommand, c.command) << c.name;
        EXPECT_EQ(info.m_strFileName, c.file) << c.name;
        EXPECT_EQ(info.m_strPrinterName, c.printer) << c.name;
    }
}

TEST_F(FrameTest, TheCommandLineOpensOrPrintsAFile)
{
    ASSERT_TRUE(WriteFileAtomically(TestPath("Smith.btx"), std::string("Smith")));
    // Open.
    app.m_args = {TestPath("Smith.btx")};
    CCommandLineInfo open;
    app.ParseCommandLine(open);
    ASSERT_TRUE(app.ProcessShellCommand(open));
    ASSERT_NE(app.Doc(), nullptr);
    EXPECT_EQ(app.Doc()->content, "Smith");
    app.m_pMainWnd->DestroyWindow();
    PumpWaitingMessages();
    RunMessageLoop(); // the quit the frame's end asked for

    // Print: hidden, printed on the application's printer (here a file), then closed.
    PrinterSetup pdf;
    pdf.outputFile = TestPath("Smith.pdf");
    app.SelectPrinter(pdf);
    app.m_args = {"/p", TestPath("Smith.btx")};
    CCommandLineInfo print;
    app.ParseCommandLine(print);
    EXPECT_FALSE(app.ProcessShellCommand(print)); // the program ends after printing
    EXPECT_GT(GetFileSize(TestPath("Smith.pdf")), 0);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    PumpWaitingMessages();
    RunMessageLoop();

    // Print to a named printer (none exists here): it serves this print only, and the
    // application's printer stays the one chosen before.
    app.m_args = {"/pt", TestPath("Smith.btx"), "Office"};
    CCommandLineInfo printTo;
    app.ParseCommandLine(printTo);
    EXPECT_EQ(printTo.m_strPrinterName, "Office");
    ModalScript script;
    script.Answer(IDOK);
    EXPECT_FALSE(app.ProcessShellCommand(printTo));
    EXPECT_EQ(script.Texts()[0], "Failed to start print job.");
    EXPECT_EQ(app.GetPrinterSetup().printerName, pdf.printerName);
    EXPECT_EQ(app.GetPrinterSetup().outputFile, pdf.outputFile);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST(Application, RunApplicationSettlesTheTitleAndAlwaysEndsWithExitInstance)
{
    struct App : CWinApp
    {
        bool start = false;
        std::vector<std::string> calls;
        bool InitInstance() override
        {
            calls.push_back("init " + m_pszAppName + " " + GetAppTitle());
            if (start)
                PostQuitMessage(3);
            return start;
        }
        int ExitInstance() override
        {
            calls.push_back("exit");
            return CWinApp::ExitInstance() + 10;
        }
    };
    char program[] = "/opt/brelix/brelix";
    char* argv[] = {program, nullptr};
    {
        App app;
        EXPECT_EQ(RunApplication(app, 1, argv), 10);
        EXPECT_EQ(app.calls, (std::vector<std::string>{"init Brelix 2007 Brelix 2007", "exit"}));
        EXPECT_EQ(app.m_pszExeName, "brelix");
        EXPECT_EQ(AfxGetApp(), &app);
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
    App app;
    app.start = true;
    EXPECT_EQ(RunApplication(app, 1, argv), 13); // Run ends with the quit code, through ExitInstance
    EXPECT_EQ(app.calls.size(), 2u);
}

TEST_F(FrameTest, RunHandlesMessagesWithIdleTimeBetween)
{
    struct App : TestApp
    {
        std::vector<long> counts;
        bool OnIdle(long count) override
        {
            counts.push_back(count);
            const bool more = CWinApp::OnIdle(count);
            if (!more)
                PostQuitMessage(0);
            return more;
        }
    } runner;
    runner.AddTestTemplate();
    runner.OnFileNew();
    TestFrame* frame = runner.Frame();
    ASSERT_NE(frame, nullptr);
    ShowAndActivateForTests(*frame);
    // The bars follow the commands at the first idle pass: a button nobody handles greys.
    frame->toolBar.SetButtonInfo(0, ID_TEST_UNHANDLED, TBBS_BUTTON, 0);
    EXPECT_EQ(runner.Run(), 0);
    // Counting starts at 0 (and again after anything arrives) and ends when no more is asked.
    ASSERT_GE(runner.counts.size(), 2u);
    EXPECT_EQ(runner.counts.front(), 0);
    EXPECT_EQ(runner.counts.back(), 1);
    EXPECT_TRUE(frame->toolBar.GetButtonStyle(0) & TBBS_DISABLED);
    runner.m_pMainWnd->DestroyWindow();
    PumpWaitingMessages();
    RunMessageLoop();
}

// ---- A picture to look at ----

TEST_F(FrameTest, APictureOfAFrameWithMenuToolbarSplitterAndStatusBar)
{
    TestFrame& frame = NewFrame();
    frame.MoveWindow(CRect(20, 20, 660, 500));
    frame.toolBar.SetSizes(CSize(56, 24), CSize(16, 15));
    frame.splitter.SetRowInfo(0, 260, 0);
    frame.splitter.RecalcLayout();
    frame.statusBar.SetPaneText(1, "User entered field");
    frame.OnIdleUpdateCmdUI();
    PumpWaitingMessages();
    const WindowImage image = CaptureWindow(frame);
    ASSERT_EQ(image.width, FrameWidget(&frame)->width());
    ASSERT_EQ(image.height, FrameWidget(&frame)->height());
    const std::string path = TestPath("frame.png");
    ASSERT_TRUE(image.SavePng(path));
    if (const char* dir = std::getenv("TAX_SCREENSHOT_DIR")) {
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(path, PathJoin(dir, "frame.png"), std::filesystem::copy_options::overwrite_existing);
    }
    // The upper view's white page, the lower view's cream, the status bar's face.
    const CRect upper = RectIn(frame, frame.splitter.GetPane(0, 0));
    const CRect lower = RectIn(frame, frame.splitter.GetPane(1, 0));
    const CRect client = frame.GetClientRect();
    CPoint origin(0, 0);
    frame.ClientToScreen(&origin);
    const QPoint corner = FrameWidget(&frame)->mapToGlobal(QPoint(0, 0));
    const CPoint offset(origin.x - corner.x(), origin.y - corner.y());
    EXPECT_EQ(image.Pixel(offset.x + upper.left + 5, offset.y + upper.bottom - 5), RGB(255, 255, 255));
    EXPECT_EQ(image.Pixel(offset.x + lower.left + 5, offset.y + lower.bottom - 5), RGB(250, 248, 232));
    const CRect status = RectIn(frame, &frame.statusBar);
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_EQ(image.Pixel(offset.x + 200, offset.y + status.top + 6), RGB(212, 208, 200));
    EXPECT_GT(offset.y, 10); // the menu bar above the client area
}

TEST(WinAppTest, AnApplicationMadeForAWhileLeavesTheOneBeforeItCurrent)
{
    CWinApp* before = AfxGetApp();
    {
        CWinApp first("First");
        {
            CWinApp second("Second");
            EXPECT_EQ(AfxGetApp(), &second);
        }
        EXPECT_EQ(AfxGetApp(), &first);
    }
    EXPECT_EQ(AfxGetApp(), before);
}
