// The controls: each operation the system uses round-trips the control's state through
// its messages, and each control tells its parent what the system listens for.

#include "platform/draw/DC.h"
#include "platform/draw/ImageDC.h"
#include "platform/draw/ImageList.h"
#include "platform/system/Text.h"
#include "platform/testing/TestInput.h"
#include "platform/window/Button.h"
#include "platform/window/ComboBox.h"
#include "platform/window/Edit.h"
#include "platform/window/ListBox.h"
#include "platform/window/ListCtrl.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/MonthCalCtrl.h"
#include "platform/window/ProgressCtrl.h"
#include "platform/window/ScrollBar.h"
#include "platform/window/Static.h"
#include "platform/window/TabCtrl.h"
#include "platform/window/ToolTipCtrl.h"
#include "platform/window/ToolTips.h"
#include "platform/window/TreeCtrl.h"
#include "platform/window/WndInternal.h"
#include "tests/support/ModalScript.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

std::string CodeName(UINT code)
{
    static const std::map<UINT, std::string> names = {
        {EN_CHANGE, "EN_CHANGE"},
        {EN_UPDATE, "EN_UPDATE"},
        {EN_SETFOCUS, "EN_SETFOCUS"},
        {EN_KILLFOCUS, "EN_KILLFOCUS"},
        {EN_MAXTEXT, "EN_MAXTEXT"},
        {CBN_SELCHANGE, "CBN_SELCHANGE"},
        {CBN_EDITCHANGE, "CBN_EDITCHANGE"},
        {CBN_EDITUPDATE, "CBN_EDITUPDATE"},
        {CBN_SETFOCUS, "CBN_SETFOCUS"},
        {CBN_KILLFOCUS, "CBN_KILLFOCUS"},
        {CBN_SELENDOK, "CBN_SELENDOK"},
        {CLBN_CHKCHANGE, "CLBN_CHKCHANGE"},
        {TVN_SELCHANGING, "TVN_SELCHANGING"},
        {TVN_SELCHANGED, "TVN_SELCHANGED"},
        {TVN_ITEMEXPANDING, "TVN_ITEMEXPANDING"},
        {TVN_ITEMEXPANDED, "TVN_ITEMEXPANDED"},
        {TVN_DELETEITEM, "TVN_DELETEITEM"},
        {TVN_KEYDOWN, "TVN_KEYDOWN"},
        {NM_CLICK, "NM_CLICK"},
        {NM_DBLCLK, "NM_DBLCLK"},
        {NM_RCLICK, "NM_RCLICK"},
        {NM_SETFOCUS, "NM_SETFOCUS"},
        {NM_KILLFOCUS, "NM_KILLFOCUS"},
        {LVN_ITEMCHANGED, "LVN_ITEMCHANGED"},
        {LVN_COLUMNCLICK, "LVN_COLUMNCLICK"},
        {LVN_DELETEITEM, "LVN_DELETEITEM"},
        {TCN_SELCHANGING, "TCN_SELCHANGING"},
        {TCN_SELCHANGE, "TCN_SELCHANGE"},
        {MCN_SELECT, "MCN_SELECT"},
        {MCN_SELCHANGE, "MCN_SELCHANGE"},
        {TTN_NEEDTEXT, "TTN_NEEDTEXT"},
    };
    auto it = names.find(code);
    return it == names.end() ? std::to_string(static_cast<int>(code)) : it->second;
}

// The parent of the controls under test: it writes down the notifications it hears
// and answers WM_NOTIFY notifications with the results a test sets.
class Parent : public CWnd
{
public:
    explicit Parent(Log& log) : m_log(log) {}
    std::map<UINT, LRESULT> notifyResults;
    std::function<void(UINT id, UINT code)> onCommand;
    LRESULT vkeyResult = -1;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        const UINT code = HIWORD(wParam);
        const char* names[] = {"BN_CLICKED", "LBN_SELCHANGE", "LBN_DBLCLK"};
        std::string name = CodeName(code);
        // Small WM_COMMAND codes mean different things for different controls.
        auto* sender = FromHandle(reinterpret_cast<HWND>(lParam));
        if (dynamic_cast<CButton*>(sender) && code == BN_CLICKED)
            name = names[0];
        else if (dynamic_cast<CListBox*>(sender) && (code == LBN_SELCHANGE || code == LBN_DBLCLK))
            name = names[code];
        else if (dynamic_cast<CListBox*>(sender) && code == LBN_SETFOCUS)
            name = "LBN_SETFOCUS";
        else if (dynamic_cast<CListBox*>(sender) && code == LBN_KILLFOCUS)
            name = "LBN_KILLFOCUS";
        m_log.push_back(name + " " + std::to_string(LOWORD(wParam)));
        if (onCommand)
            onCommand(LOWORD(wParam), code);
        return CWnd::OnCommand(wParam, lParam);
    }
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr->code == TTN_NEEDTEXT)
            return CWnd::OnNotify(wParam, lParam, result);
        std::string line = CodeName(hdr->code) + " " + std::to_string(hdr->idFrom);
        if (hdr->code == TVN_SELCHANGED || hdr->code == TVN_SELCHANGING) {
            auto* nm = reinterpret_cast<NMTREEVIEW*>(lParam);
            line += " action " + std::to_string(nm->action);
        }
        if (hdr->code == LVN_ITEMCHANGED) {
            auto* nm = reinterpret_cast<NMLISTVIEW*>(lParam);
            line += " item " + std::to_string(nm->iItem) + " state " + std::to_string(nm->uNewState);
        }
        m_log.push_back(line);
        auto it = notifyResults.find(hdr->code);
        *result = it == notifyResults.end() ? 0 : it->second;
        return true;
    }
    int OnVKeyToItem(UINT key, CListBox*, UINT) override
    {
        m_log.push_back("WM_VKEYTOITEM " + std::to_string(key));
        return static_cast<int>(vkeyResult);
    }

private:
    Log& m_log;
};

class ControlsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetInputStateForTests();
        ASSERT_TRUE(top.CreateEx(0, nullptr, "Controls", WS_OVERLAPPEDWINDOW, CRect(50, 50, 650, 500), nullptr, 0));
        ASSERT_TRUE(parent.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 450), &top, 1));
        ASSERT_TRUE(ShowAndActivateForTests(top));
        log.clear();
    }
    void TearDown() override
    {
        top.DestroyWindow();
        PumpWaitingMessages();
    }
    // An edit holding "note" with the keyboard and the caret at its end, under a limit;
    // the log cleared.
    void CreateNoteEdit(CEdit& e, DWORD style, UINT id, int limit)
    {
        ASSERT_TRUE(e.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | style, CRect(10, 10, 300, 90), &parent, id));
        e.LimitText(limit);
        e.SetWindowText("note");
        e.SetFocus();
        e.SetSel(4, 4);
        log.clear();
    }

    Log log;
    CWnd top;
    Parent parent{log};
};

// ---- Edit ----

TEST_F(ControlsTest, EditOperationsRoundTripTheirState)
{
    struct Row
    {
        const char* name;
        DWORD style;
        std::function<void(CEdit&)> act;
        std::function<std::string(CEdit&)> read;
        std::string expected;
    };
    auto text = [](CEdit& e) { return e.GetWindowText(); };
    auto sel = [](CEdit& e) {
        int s = 0, t = 0;
        e.GetSel(s, t);
        return std::to_string(s) + "-" + std::to_string(t);
    };
    const Row rows[] = {
        {"text set by the program", 0, [](CEdit& e) { e.SetWindowText("Smith"); }, text, "Smith"},
        {"limit stops typing", 0,
         [](CEdit& e) {
             e.LimitText(5);
             SimulateTyping(e, "1234567");
         },
         text, "12345"},
        {"limit reads back", 0, [](CEdit& e) { e.LimitText(11); },
         [](CEdit& e) { return std::to_string(e.GetLimitText()); }, "11"},
        {"limit does not cut the program's text", 0,
         [](CEdit& e) {
             e.LimitText(3);
             e.SetWindowText("abcdef");
         },
         text, "abcdef"},
        {"a longer text can still be shortened", 0,
         [](CEdit& e) {
             e.LimitText(3);
             e.SetWindowText("abcdef");
             e.SetSel(6, 6);
             SimulateKeystroke(e, VK_BACK);
         },
         text, "abcde"},
        {"selection", 0,
         [](CEdit& e) {
             e.SetWindowText("abcdef");
             e.SetSel(1, 3);
         },
         sel, "1-3"},
        {"select all", 0,
         [](CEdit& e) {
             e.SetWindowText("abcdef");
             e.SetSel(0, -1);
         },
         sel, "0-6"},
        {"no selection keeps the caret", 0,
         [](CEdit& e) {
             e.SetWindowText("abcdef");
             e.SetSel(2, 2);
             e.SetSel(-1, 0);
         },
         sel, "2-2"},
        {"text set by the program puts the caret first", 0, [](CEdit& e) { e.SetWindowText("abcdef"); }, sel, "0-0"},
        {"replace selection", 0,
         [](CEdit& e) {
             e.SetWindowText("abcdef");
             e.SetSel(1, 3);
             e.ReplaceSel("XY");
         },
         text, "aXYdef"},
        {"typing sets the modify flag", 0, [](CEdit& e) { SimulateTyping(e, "x"); },
         [](CEdit& e) { return std::to_string(e.GetModify()); }, "1"},
        {"the program's text clears it", 0,
         [](CEdit& e) {
             SimulateTyping(e, "x");
             e.SetWindowText("y");
         },
         [](CEdit& e) { return std::to_string(e.GetModify()); }, "0"},
        {"set modify", 0, [](CEdit& e) { e.SetModify(true); }, [](CEdit& e) { return std::to_string(e.GetModify()); },
         "1"},
        {"password edit shows stars", ES_PASSWORD, [](CEdit&) {},
         [](CEdit& e) { return std::string(1, e.GetPasswordChar()); }, "*"},
        {"password character", 0, [](CEdit& e) { e.SetPasswordChar('#'); },
         [](CEdit& e) { return std::string(1, e.GetPasswordChar()); }, "#"},
        {"margins", 0, [](CEdit& e) { e.SetMargins(1, 2); },
         [](CEdit& e) { return std::to_string(LOWORD(e.GetMargins())) + "," + std::to_string(HIWORD(e.GetMargins())); },
         "1,2"},
        {"copy and paste", 0,
         [](CEdit& e) {
             e.SetWindowText("hello");
             e.SetSel(0, 5);
             e.Copy();
             e.SetSel(5, 5);
             e.Paste();
         },
         text, "hellohello"},
        {"paste stops at the limit", 0,
         [](CEdit& e) {
             e.SetWindowText("hello");
             e.SetSel(0, 5);
             e.Copy();
             e.LimitText(7);
             e.SetSel(5, 5);
             e.Paste();
         },
         text, "hellohe"},
        {"cut", 0,
         [](CEdit& e) {
             e.SetWindowText("hello");
             e.SetSel(1, 3);
             e.Cut();
         },
         text, "hlo"},
        {"clear removes the selection only", 0,
         [](CEdit& e) {
             e.SetWindowText("hello");
             e.SetSel(2, 2);
             e.Clear();
             e.SetSel(0, 1);
             e.Clear();
         },
         text, "ello"},
        {"undo", 0,
         [](CEdit& e) {
             SimulateTyping(e, "ab");
             e.Undo();
         },
         text, ""},
        {"read-only refuses typing", ES_READONLY,
         [](CEdit& e) {
             e.SetWindowText("fixed");
             SimulateTyping(e, "x");
         },
         text, "fixed"},
        {"digits only", ES_NUMBER, [](CEdit& e) { SimulateTyping(e, "1a2-3"); }, text, "123"},
        {"upper case", ES_UPPERCASE, [](CEdit& e) { SimulateTyping(e, "abc"); }, text, "ABC"},
        {"a character sent by the program types", 0, [](CEdit& e) { e.SendMessage(WM_CHAR, 'Q', 1); }, text, "Q"},
        {"lines of a multi-line edit", ES_MULTILINE, [](CEdit& e) { e.SetWindowText("first\r\nsecond\r\nthird"); },
         [](CEdit& e) {
             return std::to_string(e.GetLineCount()) + " " + e.GetLine(1) + " " + std::to_string(e.LineIndex(2)) + " " +
                    std::to_string(e.LineLength(8));
         },
         "3 second 15 6"},
        {"line breaks travel as CR LF", ES_MULTILINE, [](CEdit& e) { e.SetWindowText("a\r\nb"); }, text, "a\r\nb"},
        {"positions count CR LF as two", ES_MULTILINE,
         [](CEdit& e) {
             e.SetWindowText("ab\r\ncd");
             e.SetSel(4, 6);
             e.ReplaceSel("X");
         },
         text, "ab\r\nX"},
        {"a multi-line edit stops typing at its limit", ES_MULTILINE,
         [](CEdit& e) {
             e.LimitText(4);
             SimulateTyping(e, "ab\rcd");
         },
         text, "ab\r\n"},
    };
    UINT id = 100;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CEdit e;
        ASSERT_TRUE(e.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | row.style, CRect(10, 10, 200, 30),
                             &parent, ++id));
        row.act(e);
        EXPECT_EQ(row.read(e), row.expected);
    }
}

TEST_F(ControlsTest, EditTellsItsParentOfChangesAndFocus)
{
    CEdit e;
    ASSERT_TRUE(e.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 200, 30), &parent, 300));
    CEdit other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 40, 200, 60), &parent, 301));
    log.clear();
    e.SetWindowText("abc"); // one-line edits report the program's changes too
    SimulateTyping(e, "d");
    EXPECT_EQ(log, (Log{"EN_UPDATE 300", "EN_CHANGE 300", "EN_UPDATE 300", "EN_CHANGE 300"}));

    log.clear();
    e.SetFocus();
    other.SetFocus();
    EXPECT_EQ(log, (Log{"EN_SETFOCUS 300", "EN_KILLFOCUS 300", "EN_SETFOCUS 301"}));

    log.clear();
    e.LimitText(4);
    SimulateTyping(e, "ef");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "EN_MAXTEXT 300");

    // A handler that rewrites the text (a mask) does not hear its own rewrite.
    log.clear();
    parent.onCommand = [&](UINT id, UINT code) {
        if (id == 300 && code == EN_UPDATE)
            e.SetWindowText(MakeUpper(e.GetWindowText()));
    };
    e.SetWindowText("xy");
    parent.onCommand = nullptr;
    EXPECT_EQ(e.GetWindowText(), "XY");
    EXPECT_EQ(log, (Log{"EN_UPDATE 300", "EN_CHANGE 300"}));

    // A multi-line edit reports the user's changes only.
    CEdit notes;
    ASSERT_TRUE(notes.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 70, 200, 150), &parent, 302));
    log.clear();
    notes.SetWindowText("line");
    EXPECT_TRUE(log.empty());
    SimulateTyping(notes, "x");
    EXPECT_EQ(log, (Log{"EN_UPDATE 302", "EN_CHANGE 302"}));
    EXPECT_EQ(notes.SendMessage(WM_GETDLGCODE) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
    EXPECT_EQ(e.SendMessage(WM_GETDLGCODE), static_cast<LRESULT>(DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS));
}

// A caret belongs to the window with the keyboard: an edit whose text the program selects
// while another window has it shows none (the form below an interview page selects its
// editor's text while the page's box has the keyboard). The edit had the keyboard once
// before, as that editor had, so that a caret it drew would not be in the off phase of
// its blinking.
TEST_F(ControlsTest, AnEditWithoutTheKeyboardShowsNoCaretWhereTheProgramSelects)
{
    CEdit e;
    ASSERT_TRUE(e.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 200, 30), &parent, 310));
    CEdit other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 40, 200, 60), &parent, 311));
    e.SetFocus();
    PumpWaitingMessages();
    other.SetFocus();
    PumpWaitingMessages();
    // Two letters and blanks: the caret after the blanks stands apart from any letter.
    e.SetWindowText("ab            ");
    e.SetSel(0, -1);
    PumpWaitingMessages();
    ASSERT_EQ(CWnd::GetFocus(), &other);
    const WindowImage image = CaptureWindow(e);
    ASSERT_GT(image.width, 60);
    int dark = 0;
    for (int y = 3; y < image.height - 3; ++y) {
        for (int x = 40; x < image.width - 3; ++x) {
            const COLORREF c = image.Pixel(x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 80)
                ++dark;
        }
    }
    EXPECT_EQ(dark, 0) << "a caret is drawn in an edit without the keyboard";
}

TEST_F(ControlsTest, EditSubclassTakesKeysBeforeTheControl)
{
    // A masked edit refuses characters and beeps, as the system's field edits do.
    struct DigitsOnly : CEdit
    {
        void OnChar(UINT ch, UINT rep, UINT flags) override
        {
            if (ch >= '0' && ch <= '9')
                CEdit::OnChar(ch, rep, flags);
        }
    } e;
    ASSERT_TRUE(e.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 200, 30), &parent, 310));
    SimulateTyping(e, "1x2y3");
    EXPECT_EQ(e.GetWindowText(), "123");
    SimulateKeystroke(e, VK_LEFT); // keys without characters pass to the control
    SimulateTyping(e, "4");
    EXPECT_EQ(e.GetWindowText(), "1243");
}

TEST_F(ControlsTest, CtrlEnterTypesALineFeed)
{
    // Ctrl+Enter types a line feed: a multi-line edit starts a new line with it, a
    // one-line edit takes nothing.
    struct LineFeeds : CEdit
    {
        std::string chars;
        void OnChar(UINT ch, UINT rep, UINT flags) override
        {
            chars += std::to_string(ch) + " ";
            CEdit::OnChar(ch, rep, flags);
        }
    } notes, line;
    ASSERT_TRUE(notes.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 10, 200, 90), &parent, 310));
    ASSERT_TRUE(line.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 100, 200, 120), &parent, 311));
    for (LineFeeds* edit : {&notes, &line}) {
        edit->SetWindowText("ab");
        edit->SetFocus();
        edit->SetSel(2, 2);
        SetKeyStateForTests(VK_CONTROL, true);
        SimulateKeystroke(*edit, VK_RETURN);
        SetKeyStateForTests(VK_CONTROL, false);
        SimulateTyping(*edit, "c");
        EXPECT_EQ(edit->chars, "10 99 ");
    }
    EXPECT_EQ(notes.GetWindowText(), "ab\r\nc");
    EXPECT_EQ(line.GetWindowText(), "abc");
    // Sent as a message it does the same.
    notes.SendMessage(WM_CHAR, '\n', 1);
    EXPECT_EQ(notes.GetLineCount(), 3);
}

// Delete types no character, as on the platform: it is a key-down alone, which the
// edit acts on (the window system gives the key DEL as its text). An edit that refuses
// every character typed, as a masked one refuses DEL, still deletes with it.
TEST_F(ControlsTest, DeleteIsAKeyDownAloneThatTheEditActsOn)
{
    struct RefusesCharacters : CEdit
    {
        std::string chars;
        void OnChar(UINT ch, UINT, UINT) override { chars += std::to_string(ch) + " "; }
    } notes, line;
    ASSERT_TRUE(notes.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 10, 200, 90), &parent, 310));
    ASSERT_TRUE(line.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 100, 200, 120), &parent, 311));
    for (RefusesCharacters* edit : {&notes, &line}) {
        SCOPED_TRACE(edit == &notes ? "multi-line" : "one line");
        edit->SetWindowText("abcd");
        edit->SetFocus();
        edit->SetSel(0, 0);
        SimulateKeystroke(*edit, VK_DELETE); // the character after the caret
        EXPECT_EQ(edit->GetWindowText(), "bcd");
        edit->SetSel(1, 3);
        SimulateKeystroke(*edit, VK_DELETE); // the selection
        EXPECT_EQ(edit->GetWindowText(), "b");
        SetKeyStateForTests(VK_CONTROL, true);
        SimulateKeystroke(*edit, VK_DELETE);
        SetKeyStateForTests(VK_CONTROL, false);
        EXPECT_EQ(edit->chars, "");
    }
}

// A one-line edit that guards its text as the program's field edits do: the clipboard
// and Undo messages are heard and refused.
struct GuardedEdit : CEdit
{
    std::vector<std::string> heard;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const std::map<UINT, const char*> guarded = {
            {WM_PASTE, "WM_PASTE"}, {WM_CUT, "WM_CUT"}, {WM_CLEAR, "WM_CLEAR"}, {EM_UNDO, "EM_UNDO"}, {WM_UNDO, "WM_UNDO"},
            {WM_COPY, "WM_COPY"}};
        if (auto it = guarded.find(message); it != guarded.end()) {
            heard.push_back(it->second);
            if (message != WM_COPY)
                return 0;
        }
        return CEdit::WindowProc(message, wParam, lParam);
    }
};

// The one-line edit and the multi-line one (a comment, a page's text area) alike.
struct EditKind
{
    const char* name;
    DWORD style;
};
const EditKind kEditKinds[] = {{"one line", ES_AUTOHSCROLL}, {"multi-line", ES_MULTILINE | ES_AUTOVSCROLL}};

TEST_F(ControlsTest, NoKeyOfTheToolkitsOwnChangesAnEditPastItsMessages)
{
    struct Case
    {
        const char* name;
        std::vector<UINT> modifiers;
        UINT vk;
        const char* heard; // the message the key became, "" for none
    };
    const Case cases[] = {
        {"Ctrl+V", {VK_CONTROL}, 'V', "WM_PASTE"},
        {"Shift+Insert", {VK_SHIFT}, VK_INSERT, "WM_PASTE"},
        {"Ctrl+X", {VK_CONTROL}, 'X', "WM_CUT"},
        {"Shift+Delete", {VK_SHIFT}, VK_DELETE, "WM_CUT"},
        {"Ctrl+Z", {VK_CONTROL}, 'Z', "EM_UNDO"},
        {"Ctrl+C", {VK_CONTROL}, 'C', "WM_COPY"},
        {"Ctrl+Insert", {VK_CONTROL}, VK_INSERT, "WM_COPY"},
        {"Ctrl+Y", {VK_CONTROL}, 'Y', ""},
        {"Ctrl+Shift+Z", {VK_CONTROL, VK_SHIFT}, 'Z', "EM_UNDO"}, // its character is Undo's too
        {"Ctrl+D", {VK_CONTROL}, 'D', ""},
        {"Ctrl+K", {VK_CONTROL}, 'K', ""},
        {"Ctrl+U", {VK_CONTROL}, 'U', ""},
        {"Ctrl+H", {VK_CONTROL}, 'H', ""},
        {"Ctrl+W", {VK_CONTROL}, 'W', ""},
        {"Ctrl+Backspace", {VK_CONTROL}, VK_BACK, ""},
        {"Ctrl+Delete", {VK_CONTROL}, VK_DELETE, ""},
        // Alt with a letter is a mnemonic; where nothing takes it, it types nothing.
        {"Alt+Z", {VK_MENU}, 'Z', ""},
        {"Alt+Shift+K", {VK_MENU, VK_SHIFT}, 'K', ""},
    };
    QGuiApplication::clipboard()->setText("pasted");
    UINT id = 312;
    for (const EditKind& kind : kEditKinds) {
        SCOPED_TRACE(kind.name);
        GuardedEdit e;
        ASSERT_TRUE(e.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | kind.style, CRect(10, 10, 300, 60), &parent, ++id));
        e.SetFocus();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Some history to undo or redo, and the caret inside the text with some selected.
            e.SetWindowText("");
            SimulateTyping(e, "ab cd");
            SimulateKeystroke(e, VK_BACK);
            e.SetSel(1, 3);
            e.heard.clear();
            for (UINT modifier : c.modifiers)
                SetKeyStateForTests(modifier, true);
            SimulateKeystroke(e, c.vk);
            for (UINT modifier : c.modifiers)
                SetKeyStateForTests(modifier, false);
            EXPECT_EQ(e.GetWindowText(), "ab c");
            EXPECT_EQ(e.heard, *c.heard ? std::vector<std::string>{c.heard} : std::vector<std::string>{});
        }
        // The edit's own keys still edit.
        e.SetSel(4, 4);
        SimulateKeystroke(e, VK_BACK);
        SimulateKeystroke(e, VK_HOME);
        SimulateKeystroke(e, VK_DELETE);
        EXPECT_EQ(e.GetWindowText(), "b ");
    }
}

// A multi-line edit's own keys: Enter starts a line (with Shift too, a line of the text
// as any other), the arrows move between lines.
TEST_F(ControlsTest, AMultiLineEditsEnterStartsALineAndTheArrowsMoveBetweenLines)
{
    CEdit e;
    ASSERT_TRUE(e.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL, CRect(10, 10, 300, 90),
                         &parent, 320));
    e.SetFocus();
    SimulateTyping(e, "ab");
    SetKeyStateForTests(VK_SHIFT, true);
    SimulateKeystroke(e, VK_RETURN);
    SetKeyStateForTests(VK_SHIFT, false);
    SimulateTyping(e, "cd\rx");
    EXPECT_EQ(e.GetWindowText(), "ab\r\ncd\r\nx");
    EXPECT_EQ(e.GetLineCount(), 3);
    SimulateKeystroke(e, VK_UP);
    SimulateKeystroke(e, VK_UP);
    SimulateTyping(e, "y");
    EXPECT_EQ(e.GetWindowText(), "ayb\r\ncd\r\nx");
}

// However the user pastes into a multi-line edit, the paste is the window's WM_PASTE
// and stops at the length limit.
TEST_F(ControlsTest, AMultiLineEditPastesWithinItsLimitByEveryWay)
{
    const std::vector<std::pair<const char*, std::function<void(CEdit&)>>> ways = {
        {"Ctrl+V",
         [](CEdit& e) {
             SetKeyStateForTests(VK_CONTROL, true);
             SimulateKeystroke(e, 'V');
             SetKeyStateForTests(VK_CONTROL, false);
         }},
        {"Shift+Insert",
         [](CEdit& e) {
             SetKeyStateForTests(VK_SHIFT, true);
             SimulateKeystroke(e, VK_INSERT);
             SetKeyStateForTests(VK_SHIFT, false);
         }},
        {"the right-button menu",
         [](CEdit& e) {
             ModalScript script;
             script.Answer([](ModalRequest&) { return static_cast<int>(WM_PASTE); });
             EXPECT_EQ(SimulateContextMenuRequest(e, CPoint(5, 5)), 0) << "the toolkit's own menu opened";
             PumpWaitingMessages();
         }},
    };
    QGuiApplication::clipboard()->setText("pasted\nlines");
    UINT id = 330;
    for (const auto& [name, paste] : ways) {
        SCOPED_TRACE(name);
        CEdit e;
        CreateNoteEdit(e, ES_MULTILINE | ES_AUTOVSCROLL, ++id, 9);
        paste(e);
        EXPECT_EQ(e.GetWindowText(), "notepaste");
        EXPECT_EQ(log, (Log{"EN_UPDATE " + std::to_string(id), "EN_CHANGE " + std::to_string(id)}));
        e.DestroyWindow();
    }
}

// A word an input method puts in at once is held to the limit as typing is: what does
// not fit is not put in, and the edit says it is full.
TEST_F(ControlsTest, AnInputMethodsWordStopsAtAnEditsLimit)
{
    UINT id = 335;
    for (const EditKind& kind : kEditKinds) {
        SCOPED_TRACE(kind.name);
        CEdit e;
        CreateNoteEdit(e, kind.style, ++id, 6);
        QInputMethodEvent tooLong;
        tooLong.setCommitString(QStringLiteral("abc"));
        QCoreApplication::sendEvent(FrameWidget(&e), &tooLong);
        EXPECT_EQ(e.GetWindowText(), "note");
        EXPECT_EQ(log, (Log{"EN_MAXTEXT " + std::to_string(id)}));
        QInputMethodEvent fits;
        fits.setCommitString(QStringLiteral("ab"));
        QCoreApplication::sendEvent(FrameWidget(&e), &fits);
        EXPECT_EQ(e.GetWindowText(), "noteab");
        e.DestroyWindow();
    }
}

TEST_F(ControlsTest, AnEditsRightButtonMenuIsThePlatformsAndSendsItsMessages)
{
    UINT id = 340;
    for (const EditKind& kind : kEditKinds) {
        SCOPED_TRACE(kind.name);
        GuardedEdit e;
        ASSERT_TRUE(e.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | kind.style, CRect(10, 10, 300, 60), &parent, ++id));
        e.SetWindowText("abc");
        e.SetFocus();
        e.SetSel(0, 1);
        QGuiApplication::clipboard()->setText("pasted");
        ModalScript script;
        std::vector<std::string> entries;
        const auto choosePaste = [&](ModalRequest& request) {
            entries = request.menuItems;
            return static_cast<int>(WM_PASTE);
        };
        script.Answer(choosePaste);
        EXPECT_EQ(SimulateContextMenuRequest(e, CPoint(5, 5)), 0) << "the toolkit's own menu opened";
        PumpWaitingMessages();
        EXPECT_EQ(entries,
                  (std::vector<std::string>{"Undo\t" + std::to_string(EM_UNDO), "Cut\t" + std::to_string(WM_CUT),
                                            "Copy\t" + std::to_string(WM_COPY), "Paste\t" + std::to_string(WM_PASTE),
                                            "Delete\t" + std::to_string(WM_CLEAR),
                                            "Select All\t" + std::to_string(EM_SETSEL)}));
        EXPECT_EQ(e.heard, std::vector<std::string>{"WM_PASTE"});
        EXPECT_EQ(e.GetWindowText(), "abc");

        // The menu key asks the same menu, under the edit.
        entries.clear();
        e.heard.clear();
        script.Answer(choosePaste);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), focus->mapToGlobal(QPoint()));
        QApplication::sendEvent(focus, &key);
        PumpWaitingMessages();
        EXPECT_EQ(entries.size(), 6u);
        EXPECT_EQ(e.heard, std::vector<std::string>{"WM_PASTE"});
    }
}

// ---- Combo box ----

TEST_F(ControlsTest, ComboBoxOperationsRoundTripTheirState)
{
    struct Row
    {
        const char* name;
        DWORD style;
        std::function<std::string(CComboBox&)> run;
        std::string expected;
    };
    auto fill = [](CComboBox& c) {
        c.AddString("Single");
        c.AddString("Married filing jointly");
        c.AddString("Head of household");
    };
    const Row rows[] = {
        {"adding strings selects nothing", 0,
         [&](CComboBox& c) {
             fill(c);
             return std::to_string(c.GetCount()) + " " + std::to_string(c.GetCurSel()) + " " + c.GetLBText(1);
         },
         "3 -1 Married filing jointly"},
        {"sorted without regard to case", CBS_SORT,
         [](CComboBox& c) {
             const int b = c.AddString("beta");
             const int a = c.AddString("Alpha");
             const int g = c.AddString("gamma");
             return std::to_string(b) + std::to_string(a) + std::to_string(g) + " " + c.GetLBText(0) + "," +
                    c.GetLBText(1) + "," + c.GetLBText(2);
         },
         "002 Alpha,beta,gamma"},
        {"sorted with numbers by their value", CBS_SORT,
         [](CComboBox& c) {
             for (const char* text : {"Copy 12", "copy 2", "Copy 1"})
                 c.AddString(text);
             return c.GetLBText(0) + "," + c.GetLBText(1) + "," + c.GetLBText(2);
         },
         "Copy 1,copy 2,Copy 12"},
        {"selection and its text", 0,
         [&](CComboBox& c) {
             fill(c);
             c.SetCurSel(2);
             return std::to_string(c.GetCurSel()) + " " + c.GetWindowText();
         },
         "2 Head of household"},
        {"selecting -1 clears it", 0,
         [&](CComboBox& c) {
             fill(c);
             c.SetCurSel(1);
             const int result = c.SetCurSel(-1);
             return std::to_string(result) + " " + std::to_string(c.GetCurSel()) + " [" + c.GetWindowText() + "]";
         },
         "-1 -1 []"},
        {"selecting past the end fails", 0,
         [&](CComboBox& c) {
             fill(c);
             return std::to_string(c.SetCurSel(9));
         },
         "-1"},
        {"item data", 0,
         [&](CComboBox& c) {
             fill(c);
             c.SetItemData(1, 0x1234);
             int x = 7;
             c.SetItemDataPtr(2, &x);
             return std::to_string(c.GetItemData(1)) + " " + std::to_string(*static_cast<int*>(c.GetItemDataPtr(2)));
         },
         "4660 7"},
        {"find by prefix and exactly, without regard to case", 0,
         [&](CComboBox& c) {
             fill(c);
             return std::to_string(c.FindString(-1, "ma")) + " " + std::to_string(c.FindStringExact(-1, "SINGLE")) +
                    " " + std::to_string(c.FindString(-1, "x")) + " " + std::to_string(c.FindStringExact(-1, "Sing"));
         },
         "1 0 -1 -1"},
        {"find goes round from the item after start", 0,
         [&](CComboBox& c) {
             fill(c);
             return std::to_string(c.FindString(1, "S")) + " " + std::to_string(c.FindString(0, "S"));
         },
         "0 0"},
        {"select by prefix", 0,
         [&](CComboBox& c) {
             fill(c);
             const int found = c.SelectString(-1, "he");
             return std::to_string(found) + " " + std::to_string(c.GetCurSel());
         },
         "2 2"},
        {"deleting the selected string clears the selection", 0,
         [&](CComboBox& c) {
             fill(c);
             c.SetCurSel(1);
             const int left = c.DeleteString(1);
             return std::to_string(left) + " " + std::to_string(c.GetCurSel());
         },
         "2 -1"},
        {"reset", 0,
         [&](CComboBox& c) {
             fill(c);
             c.ResetContent();
             return std::to_string(c.GetCount());
         },
         "0"},
        {"dropped width", 0,
         [](CComboBox& c) {
             c.SetDroppedWidth(300);
             return std::to_string(c.GetDroppedWidth());
         },
         "300"},
        {"item heights", 0,
         [](CComboBox& c) {
             c.SetItemHeight(-1, 18);
             c.SetItemHeight(0, 20);
             return std::to_string(c.GetItemHeight(-1)) + " " + std::to_string(c.GetItemHeight(0)) + " " +
                    std::to_string(c.GetWindowRect().Height());
         },
         "18 20 24"},
        {"the window is as high as its selection field", 0,
         [](CComboBox& c) { return std::to_string(c.GetWindowRect().Height() < 100); }, "1"},
    };
    UINT id = 400;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CComboBox c;
        ASSERT_TRUE(
            c.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_HASSTRINGS | row.style,
                     CRect(10, 10, 200, 210), &parent, ++id));
        EXPECT_EQ(row.run(c), row.expected);
    }
}

TEST_F(ControlsTest, ComboBoxTellsTheUsersChoiceOnly)
{
    CComboBox c;
    ASSERT_TRUE(
        c.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_HASSTRINGS, CRect(10, 10, 200, 210), &parent, 450));
    c.AddString("one");
    c.AddString("two");
    log.clear();
    c.SetCurSel(0);
    c.SelectString(-1, "two");
    EXPECT_TRUE(log.empty()); // the program's choices are not told
    c.SetFocus();
    SimulateKeystroke(c, VK_UP);
    EXPECT_EQ(c.GetCurSel(), 0);
    EXPECT_EQ(log, (Log{"CBN_SETFOCUS 450", "CBN_SELCHANGE 450", "CBN_SELENDOK 450"}));

    // A drop-down list has no edit part: copy takes the selected string, paste picks the
    // string the clipboard names as the user would.
    CEdit source;
    ASSERT_TRUE(source.Create(WS_CHILD | WS_VISIBLE, CRect(10, 300, 100, 320), &parent, 451));
    source.SetWindowText("TWO");
    source.SetSel(0, -1);
    source.Copy();
    log.clear();
    c.Paste();
    EXPECT_EQ(c.GetCurSel(), 1);
    EXPECT_EQ(log, (Log{"CBN_SELCHANGE 450"}));
    c.Copy();
    source.SetWindowText("");
    source.Paste();
    EXPECT_EQ(source.GetWindowText(), "two");
}

TEST_F(ControlsTest, EditableComboBoxHasAnEditPart)
{
    CComboBox c;
    ASSERT_TRUE(c.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_SORT | CBS_HASSTRINGS, CRect(10, 10, 200, 210),
                         &parent, 460));
    auto* edit = dynamic_cast<CEdit*>(c.GetDlgItem(1001));
    ASSERT_NE(edit, nullptr);
    edit->SetMargins(1, 1);
    EXPECT_EQ(edit->GetMargins(), MAKELONG(1, 1));
    c.LimitText(3);
    log.clear();
    SimulateTyping(*edit, "abcd");
    EXPECT_EQ(c.GetWindowText(), "abc");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "CBN_EDITUPDATE 460");
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.at(1), "CBN_EDITCHANGE 460");
    c.SetEditSel(0, 2);
    EXPECT_EQ(c.GetEditSel(), MAKELONG(0, 2));
    c.SetWindowText("typed");
    EXPECT_EQ(edit->GetWindowText(), "typed");
}

// ---- List boxes ----

TEST_F(ControlsTest, ListBoxOperationsRoundTripTheirState)
{
    struct Row
    {
        const char* name;
        DWORD style;
        std::function<std::string(CListBox&)> run;
        std::string expected;
    };
    auto fill = [](CListBox& l) {
        for (const char* s : {"Wages", "interest", "Dividends", "Pensions"})
            l.AddString(s);
    };
    auto list = [](const std::vector<int>& v) {
        std::string s;
        for (int i : v)
            s += std::to_string(i);
        return s;
    };
    const Row rows[] = {
        {"strings in order", 0,
         [&](CListBox& l) {
             fill(l);
             return std::to_string(l.GetCount()) + " " + l.GetText(2);
         },
         "4 Dividends"},
        {"sorted without regard to case", LBS_SORT,
         [&](CListBox& l) {
             fill(l);
             const std::string before = l.GetText(0) + "," + l.GetText(1) + "," + l.GetText(2);
             return before + " " + std::to_string(l.AddString("Alimony"));
         },
         "Dividends,interest,Pensions 0"},
        {"sorted with numbers by their value", LBS_SORT,
         [&](CListBox& l) {
             for (const char* key : {"Form 1040, line 75", "Form 1040, line 7", "Form 1040, line 10", "Form 1040"})
                 l.AddString(key);
             return l.GetText(0) + "|" + l.GetText(1) + "|" + l.GetText(2) + "|" + l.GetText(3);
         },
         "Form 1040|Form 1040, line 7|Form 1040, line 10|Form 1040, line 75"},
        {"insert and delete", 0,
         [&](CListBox& l) {
             fill(l);
             l.InsertString(1, "Tips");
             l.DeleteString(0);
             return l.GetText(0) + " " + std::to_string(l.GetCount());
         },
         "Tips 4"},
        {"single selection", 0,
         [&](CListBox& l) {
             fill(l);
             l.SetCurSel(2);
             return std::to_string(l.GetCurSel()) + " " + std::to_string(l.GetSel(2));
         },
         "2 1"},
        {"no selection", 0,
         [&](CListBox& l) {
             fill(l);
             l.SetCurSel(2);
             l.SetCurSel(-1);
             return std::to_string(l.GetCurSel());
         },
         "-1"},
        {"multiple selection", LBS_MULTIPLESEL,
         [&](CListBox& l) {
             fill(l);
             l.SetSel(0);
             l.SetSel(2);
             return std::to_string(l.GetSelCount()) + " " + list(l.GetSelItems());
         },
         "2 02"},
        {"extended selection of a range and of all", LBS_EXTENDEDSEL,
         [&](CListBox& l) {
             fill(l);
             l.SelItemRange(true, 1, 3);
             const std::string range = list(l.GetSelItems());
             l.SetSel(-1, false);
             return range + " " + std::to_string(l.GetSelCount());
         },
         "123 0"},
        {"single selection refuses SetSel", 0,
         [&](CListBox& l) {
             fill(l);
             return std::to_string(l.SetSel(1));
         },
         "-1"},
        {"item data", 0,
         [&](CListBox& l) {
             fill(l);
             l.SetItemData(3, 77);
             return std::to_string(l.GetItemData(3));
         },
         "77"},
        {"find and select by prefix", 0,
         [&](CListBox& l) {
             fill(l);
             const std::string found =
                 std::to_string(l.FindString(-1, "IN")) + " " + std::to_string(l.FindStringExact(-1, "pensions"));
             const int selected = l.SelectString(-1, "div");
             return found + " " + std::to_string(selected) + " " + std::to_string(l.GetCurSel());
         },
         "1 3 2 2"},
        {"top index", 0,
         [](CListBox& l) {
             for (int i = 0; i < 50; ++i)
                 l.AddString("line " + std::to_string(i));
             l.SetTopIndex(20);
             return std::to_string(l.GetTopIndex());
         },
         "20"},
        {"item rectangles follow the item height", 0,
         [&](CListBox& l) {
             fill(l);
             l.SetItemHeight(0, 16);
             CRect r;
             l.GetItemRect(1, &r);
             return std::to_string(l.GetItemHeight(0)) + " " + std::to_string(r.top) + " " + std::to_string(r.Height());
         },
         "16 16 16"},
        {"horizontal extent", WS_HSCROLL,
         [](CListBox& l) {
             l.SetHorizontalExtent(500);
             return std::to_string(l.GetHorizontalExtent());
         },
         "500"},
        {"item from point", 0,
         [&](CListBox& l) {
             fill(l);
             l.SetItemHeight(0, 16);
             bool outside = false;
             const UINT at = l.ItemFromPoint(CPoint(5, 40), outside);
             bool below = false;
             const UINT last = l.ItemFromPoint(CPoint(5, 150), below);
             return std::to_string(at) + std::to_string(outside) + " " + std::to_string(last) + std::to_string(below);
         },
         "20 31"},
        {"reset", 0,
         [&](CListBox& l) {
             fill(l);
             l.ResetContent();
             return std::to_string(l.GetCount());
         },
         "0"},
    };
    UINT id = 500;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CListBox l;
        ASSERT_TRUE(l.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | row.style,
                             CRect(10, 10, 200, 130), &parent, ++id));
        EXPECT_EQ(row.run(l), row.expected);
    }
}

TEST_F(ControlsTest, ListBoxTellsClicksDoubleClicksAndAsksForKeys)
{
    CListBox l;
    ASSERT_TRUE(
        l.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_WANTKEYBOARDINPUT, CRect(10, 10, 200, 130), &parent, 550));
    l.AddString("a");
    l.AddString("b");
    l.AddString("c");
    l.SetItemHeight(0, 16);
    l.SetCurSel(0);
    log.clear();
    SimulateClick(l, CPoint(5, 20));
    EXPECT_EQ(l.GetCurSel(), 1);
    SimulateMouse(l, WM_LBUTTONDBLCLK, CPoint(5, 20));
    SimulateMouse(l, WM_LBUTTONUP, CPoint(5, 20));
    EXPECT_EQ(log, (Log{"LBN_SETFOCUS 550", "LBN_SELCHANGE 550", "LBN_DBLCLK 550"}));

    // The parent sees each key first; -2 means it did all there is to do.
    log.clear();
    parent.vkeyResult = -2;
    SimulateKeystroke(l, VK_DOWN);
    EXPECT_EQ(l.GetCurSel(), 1);
    parent.vkeyResult = -1;
    SimulateKeystroke(l, VK_DOWN);
    EXPECT_EQ(l.GetCurSel(), 2);
    EXPECT_EQ(log, (Log{"WM_VKEYTOITEM 40", "WM_VKEYTOITEM 40", "LBN_SELCHANGE 550"}));

    // Without LBS_NOTIFY the parent hears no clicks.
    CListBox quiet;
    ASSERT_TRUE(quiet.Create(WS_CHILD | WS_VISIBLE, CRect(210, 10, 400, 130), &parent, 551));
    quiet.AddString("a");
    quiet.AddString("b");
    log.clear();
    SimulateClick(quiet, CPoint(5, 5));
    for (const std::string& line : log)
        EXPECT_EQ(line.find("LBN_SELCHANGE"), std::string::npos);
}

TEST_F(ControlsTest, OwnerDrawnListAsksForHeightAndDrawsItsItems)
{
    struct History : CListBox
    {
        std::vector<UINT> drawn;
        void MeasureItem(MEASUREITEMSTRUCT* mis) override { mis->itemHeight = 16; }
        void DrawItem(DRAWITEMSTRUCT* dis) override
        {
            drawn.push_back(dis->itemID);
            ASSERT_NE(dis->pDC, nullptr);
            dis->pDC->FillSolidRect(dis->rcItem, (dis->itemState & ODS_SELECTED) ? RGB(0, 0, 128) : RGB(200, 220, 255));
        }
    } history;
    ASSERT_TRUE(history.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY,
                               CRect(10, 10, 200, 130), &parent, 560));
    EXPECT_EQ(history.GetItemHeight(0), 16);
    history.AddString("Form 1040");
    history.AddString("Schedule A");
    history.SetCurSel(1);
    const WindowImage image = CaptureWindow(history);
    EXPECT_NE(std::find(history.drawn.begin(), history.drawn.end(), 1u), history.drawn.end());
    CRect second;
    history.GetItemRect(1, &second);
    CRect first;
    history.GetItemRect(0, &first);
    // The frame of the list sits around the items: find an item pixel through the window's offset.
    const CRect window = history.GetWindowRect();
    CPoint origin(0, 0);
    history.ClientToScreen(&origin);
    const int dx = origin.x - window.left;
    const int dy = origin.y - window.top;
    EXPECT_EQ(image.Pixel(dx + 5, dy + second.top + 5), RGB(0, 0, 128));
    EXPECT_EQ(image.Pixel(dx + 5, dy + first.top + 5), RGB(200, 220, 255));
}

TEST_F(ControlsTest, CheckListBoxKeepsChecksAndTellsTheUsersChanges)
{
    CCheckListBox l;
    ASSERT_TRUE(l.Create(WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_HASSTRINGS | LBS_OWNERDRAWFIXED,
                         CRect(10, 10, 200, 130), &parent, 570));
    EXPECT_EQ(l.AddString("Virginia"), 0);
    EXPECT_EQ(l.AddString("California"), 0); // the sorted place is returned
    l.SetCheck(1, BST_CHECKED);
    EXPECT_EQ(l.GetCheck(1), BST_CHECKED);
    EXPECT_EQ(l.GetCheck(0), BST_UNCHECKED);
    l.SetCheck(0, BST_INDETERMINATE);
    EXPECT_EQ(l.GetCheck(0), BST_INDETERMINATE);
    l.Enable(0, false);
    EXPECT_FALSE(l.IsEnabled(0));
    EXPECT_TRUE(l.IsEnabled(1));
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& s) { return s.find("CLBN") == 0; }));
}

// ---- Buttons and statics ----

TEST_F(ControlsTest, ButtonsClickCheckAndKeepTheirRadioGroups)
{
    CButton push, check, manual, tri, r1, r2, r3, other;
    ASSERT_TRUE(push.Create("&OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, CRect(10, 10, 90, 35), &parent, IDOK));
    ASSERT_TRUE(
        check.Create("Show &hints", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 40, 200, 60), &parent, 1255));
    ASSERT_TRUE(manual.Create("Manual", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(10, 65, 200, 85), &parent, 1256));
    ASSERT_TRUE(tri.Create("Three", WS_CHILD | WS_VISIBLE | BS_AUTO3STATE, CRect(10, 90, 200, 110), &parent, 1257));
    ASSERT_TRUE(r1.Create("One", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, CRect(10, 120, 200, 140),
                          &parent, 1296));
    ASSERT_TRUE(r2.Create("Two", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(10, 145, 200, 165), &parent, 1297));
    ASSERT_TRUE(
        r3.Create("Three", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(10, 170, 200, 190), &parent, 1298));
    ASSERT_TRUE(other.Create("Other group", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON,
                             CRect(10, 195, 200, 215), &parent, 1299));
    log.clear();

    push.Click();
    EXPECT_EQ(log, (Log{"BN_CLICKED 1"}));
    EXPECT_EQ(push.GetWindowText(), "&OK");
    EXPECT_EQ(push.GetButtonStyle(), BS_DEFPUSHBUTTON);
    EXPECT_EQ(push.SendMessage(WM_GETDLGCODE), static_cast<LRESULT>(DLGC_BUTTON | DLGC_DEFPUSHBUTTON));
    push.SetButtonStyle(BS_PUSHBUTTON);
    EXPECT_EQ(push.SendMessage(WM_GETDLGCODE), static_cast<LRESULT>(DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON));
    push.SetState(true);
    EXPECT_TRUE(push.GetState() & BST_PUSHED);
    push.SetState(false);

    log.clear();
    check.SetCheck(BST_CHECKED); // the program's check is not told
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
    SimulateClick(check, CPoint(5, 10));
    EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(log, (Log{"BN_CLICKED 1255"}));

    manual.Click(); // a plain check box waits for its owner to check it
    EXPECT_EQ(manual.GetCheck(), BST_UNCHECKED);
    std::vector<int> cycle;
    for (int i = 0; i < 3; ++i) {
        tri.Click();
        cycle.push_back(tri.GetCheck());
    }
    EXPECT_EQ(cycle, (std::vector<int>{BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}));

    other.SetCheck(BST_CHECKED);
    r1.SetCheck(BST_CHECKED);
    log.clear();
    SimulateClick(r2, CPoint(5, 10));
    EXPECT_EQ(r1.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(r2.GetCheck(), BST_CHECKED);
    EXPECT_EQ(other.GetCheck(), BST_CHECKED); // another group
    EXPECT_EQ(log, (Log{"BN_CLICKED 1297"}));
    EXPECT_EQ(parent.GetCheckedRadioButton(1296, 1298), 1297);
    parent.CheckRadioButton(1296, 1298, 1298);
    EXPECT_EQ(parent.IsDlgButtonChecked(1298), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(parent.IsDlgButtonChecked(1297), static_cast<UINT>(BST_UNCHECKED));
    parent.CheckDlgButton(1255, BST_CHECKED);
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
    EXPECT_EQ(r2.SendMessage(WM_GETDLGCODE), static_cast<LRESULT>(DLGC_BUTTON | DLGC_RADIOBUTTON));

    // Disabled buttons cannot be clicked.
    push.EnableWindow(false);
    log.clear();
    push.Click();
    EXPECT_TRUE(log.empty());
}

TEST_F(ControlsTest, OwnerDrawnButtonDrawsThroughItsDrawItem)
{
    struct Skinned : CButton
    {
        std::vector<UINT> states;
        void DrawItem(DRAWITEMSTRUCT* dis) override
        {
            states.push_back(dis->itemState);
            EXPECT_EQ(dis->CtlType, ODT_BUTTON);
            dis->pDC->FillSolidRect(dis->rcItem, (dis->itemState & ODS_SELECTED) ? RGB(255, 0, 0) : RGB(0, 128, 0));
        }
    } b;
    ASSERT_TRUE(b.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 60, 40), &parent, 700));
    EXPECT_EQ(CaptureWindow(b).Pixel(10, 10), RGB(0, 128, 0));
    b.SetState(true);
    EXPECT_EQ(CaptureWindow(b).Pixel(10, 10), RGB(255, 0, 0));
    EXPECT_FALSE(b.states.empty());
}

TEST_F(ControlsTest, StaticsKeepTheirTextAndLetClicksThrough)
{
    CStatic label, notifying, sunken;
    ASSERT_TRUE(label.Create("&Name:", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(10, 10, 100, 30), &parent, 1060));
    ASSERT_TRUE(notifying.Create("Click me", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(10, 40, 100, 60), &parent, 1061));
    ASSERT_TRUE(
        sunken.Create("", WS_CHILD | WS_VISIBLE | SS_SUNKEN | SS_CENTERIMAGE, CRect(10, 70, 100, 90), &parent, 1062));
    EXPECT_EQ(label.GetWindowText(), "&Name:");
    label.SetWindowText("New state");
    EXPECT_EQ(label.GetWindowText(), "New state");
    EXPECT_EQ(label.SendMessage(WM_GETDLGCODE), static_cast<LRESULT>(DLGC_STATIC));
    log.clear();
    SimulateClick(notifying, CPoint(5, 5));
    EXPECT_EQ(log, (Log{"0 1061"})); // STN_CLICKED
    CBitmap picture;
    ASSERT_TRUE(picture.CreateDib(8, 8, 24));
    sunken.SetBitmap(picture);
    EXPECT_TRUE(sunken.HasBitmap());
}

// ---- Tree ----

class TreeTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                    TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS,
                                CRect(10, 10, 300, 300), &parent, 316));
        federal = tree.InsertItem("Federal");
        f1040 = tree.InsertItem("Form 1040", federal);
        schedA = tree.InsertItem("Schedule A", federal);
        state = tree.InsertItem("Virginia");
        log.clear();
    }

    CTreeCtrl tree;
    HTREEITEM federal = nullptr;
    HTREEITEM f1040 = nullptr;
    HTREEITEM schedA = nullptr;
    HTREEITEM state = nullptr;
};

TEST_F(TreeTest, ItemsKeepTextDataImagesAndStateAndWalkInOrder)
{
    EXPECT_EQ(tree.GetCount(), 4u);
    EXPECT_EQ(tree.GetRootItem(), federal);
    EXPECT_EQ(tree.GetChildItem(federal), f1040);
    EXPECT_EQ(tree.GetNextSiblingItem(f1040), schedA);
    EXPECT_EQ(tree.GetPrevSiblingItem(schedA), f1040);
    EXPECT_EQ(tree.GetNextSiblingItem(schedA), nullptr);
    EXPECT_EQ(tree.GetParentItem(schedA), federal);
    EXPECT_EQ(tree.GetParentItem(federal), nullptr);
    EXPECT_EQ(tree.GetNextSiblingItem(federal), state);
    EXPECT_TRUE(tree.ItemHasChildren(federal));
    EXPECT_FALSE(tree.ItemHasChildren(state));

    tree.SetItemData(f1040, 0xCAFE);
    EXPECT_EQ(tree.GetItemData(f1040), 0xCAFEu);
    tree.SetItemText(state, "California");
    EXPECT_EQ(tree.GetItemText(state), "California");
    tree.SetItemImage(state, 3, 4);
    int image = 0, selected = 0;
    ASSERT_TRUE(tree.GetItemImage(state, image, selected));
    EXPECT_EQ(image * 10 + selected, 34);
    tree.SetItemState(federal, TVIS_BOLD, TVIS_BOLD);
    EXPECT_EQ(tree.GetItemState(federal, TVIS_BOLD), TVIS_BOLD);
    tree.SetItemState(federal, 1, 1); // the "hot" mark
    EXPECT_EQ(tree.GetItemState(federal, TVIS_BOLD | 1), TVIS_BOLD | 1u);

    // Inserting first, after an item, sorted.
    HTREEITEM first = tree.InsertItem("Alpha", TVI_ROOT, TVI_FIRST);
    EXPECT_EQ(tree.GetRootItem(), first);
    HTREEITEM mid = tree.InsertItem("Worksheet", federal, f1040);
    EXPECT_EQ(tree.GetNextSiblingItem(f1040), mid);
    HTREEITEM sorted = tree.InsertItem("Form 8812", federal, TVI_SORT);
    EXPECT_EQ(tree.GetPrevSiblingItem(sorted), f1040);

    // Visible walk follows expansion.
    EXPECT_EQ(tree.GetNextVisibleItem(federal), state);
    tree.Expand(federal, TVE_EXPAND);
    EXPECT_EQ(tree.GetNextVisibleItem(federal), f1040);
    EXPECT_EQ(tree.GetItemState(federal, TVIS_EXPANDED), TVIS_EXPANDED);
    tree.Expand(federal, TVE_TOGGLE);
    EXPECT_EQ(tree.GetItemState(federal, TVIS_EXPANDED), 0u);
    EXPECT_TRUE(log.empty()); // the program's expanding is not told

    // A deleted item's handle is no item of the tree.
    EXPECT_TRUE(tree.DeleteItem(federal));
    EXPECT_EQ(log.size(), 5u); // federal and its four children
    EXPECT_EQ(tree.GetItemText(f1040), "");
    EXPECT_FALSE(tree.SetItemData(f1040, 1));
    EXPECT_EQ(tree.GetCount(), 2u);
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_EQ(tree.GetRootItem(), nullptr);
}

TEST_F(TreeTest, SelectionIsAskedForAndToldAlsoWhenTheProgramSelects)
{
    tree.SelectItem(f1040);
    EXPECT_EQ(tree.GetSelectedItem(), f1040);
    EXPECT_EQ(tree.GetItemState(federal, TVIS_EXPANDED), TVIS_EXPANDED); // brought into view
    EXPECT_EQ(log, (Log{"TVN_SELCHANGING 316 action 0", "TVN_SELCHANGED 316 action 0"}));

    // The owner refuses: the selection stays.
    log.clear();
    parent.notifyResults[TVN_SELCHANGING] = 1;
    EXPECT_FALSE(tree.SelectItem(state));
    EXPECT_EQ(tree.GetSelectedItem(), f1040);
    CRect r;
    ASSERT_TRUE(tree.GetItemRect(state, &r, true));
    SimulateClick(tree, r.CenterPoint());
    EXPECT_EQ(tree.GetSelectedItem(), f1040);
    EXPECT_EQ(log,
              (Log{"TVN_SELCHANGING 316 action 0", "NM_SETFOCUS 316", "TVN_SELCHANGING 316 action 1", "NM_CLICK 316"}));
    parent.notifyResults.clear();

    // By the mouse.
    log.clear();
    SimulateClick(tree, r.CenterPoint());
    EXPECT_EQ(tree.GetSelectedItem(), state);
    EXPECT_EQ(log, (Log{"TVN_SELCHANGING 316 action 1", "TVN_SELCHANGED 316 action 1", "NM_CLICK 316"}));

    // A right click does not select, and is told.
    log.clear();
    ASSERT_TRUE(tree.GetItemRect(f1040, &r, true));
    SimulateMouse(tree, WM_RBUTTONDOWN, r.CenterPoint());
    SimulateMouse(tree, WM_RBUTTONUP, r.CenterPoint());
    EXPECT_EQ(tree.GetSelectedItem(), state);
    EXPECT_EQ(log, (Log{"NM_RCLICK 316"}));

    // Keys: TVN_KEYDOWN first, then the tree moves.
    log.clear();
    SimulateKeystroke(tree, VK_UP);
    EXPECT_EQ(tree.GetSelectedItem(), schedA);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "TVN_KEYDOWN 316");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "TVN_SELCHANGED 316 action 2");
}

TEST_F(TreeTest, DoubleClickResultOneStopsTheTreesOwnExpanding)
{
    CRect r;
    ASSERT_TRUE(tree.GetItemRect(federal, &r, true));
    parent.notifyResults[NM_DBLCLK] = 1;
    SimulateMouse(tree, WM_LBUTTONDOWN, r.CenterPoint());
    SimulateMouse(tree, WM_LBUTTONUP, r.CenterPoint());
    SimulateMouse(tree, WM_LBUTTONDBLCLK, r.CenterPoint());
    SimulateMouse(tree, WM_LBUTTONUP, r.CenterPoint());
    EXPECT_EQ(tree.GetItemState(federal, TVIS_EXPANDED), 0u);

    log.clear();
    parent.notifyResults[NM_DBLCLK] = 0;
    SimulateMouse(tree, WM_LBUTTONDBLCLK, r.CenterPoint());
    SimulateMouse(tree, WM_LBUTTONUP, r.CenterPoint());
    EXPECT_EQ(tree.GetItemState(federal, TVIS_EXPANDED), TVIS_EXPANDED);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "NM_DBLCLK 316");
    EXPECT_NE(std::find(log.begin(), log.end(), "TVN_ITEMEXPANDING 316"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "TVN_ITEMEXPANDED 316"), log.end());

    // The owner may refuse the user's expanding.
    parent.notifyResults[TVN_ITEMEXPANDING] = 1;
    SimulateMouse(tree, WM_LBUTTONDBLCLK, r.CenterPoint());
    SimulateMouse(tree, WM_LBUTTONUP, r.CenterPoint());
    EXPECT_EQ(tree.GetItemState(federal, TVIS_EXPANDED), TVIS_EXPANDED);
}

TEST_F(TreeTest, HitTestNamesThePartOfTheItemUnderThePoint)
{
    tree.Expand(federal, TVE_EXPAND);
    CRect label;
    ASSERT_TRUE(tree.GetItemRect(schedA, &label, true));
    UINT flags = 0;
    EXPECT_EQ(tree.HitTest(label.CenterPoint(), &flags), schedA);
    EXPECT_EQ(flags, TVHT_ONITEMLABEL);
    EXPECT_TRUE(flags & TVHT_ONITEM);
    EXPECT_EQ(tree.HitTest(CPoint(label.right + 20, label.CenterPoint().y), &flags), schedA);
    EXPECT_EQ(flags, TVHT_ONITEMRIGHT);
    EXPECT_EQ(tree.HitTest(CPoint(2, label.CenterPoint().y), &flags), schedA);
    EXPECT_EQ(flags, TVHT_ONITEMINDENT);
    EXPECT_EQ(tree.HitTest(CPoint(50, 250), &flags), nullptr);
    EXPECT_EQ(flags, TVHT_NOWHERE);
    CRect row;
    ASSERT_TRUE(tree.GetItemRect(schedA, &row, false));
    EXPECT_EQ(row.left, 0);
    EXPECT_EQ(row.top, label.top);
    EXPECT_EQ(tree.GetFirstVisibleItem(), federal);
    EXPECT_GE(tree.GetVisibleCount(), 10u);
}

TEST_F(TreeTest, ImagesComeFromTheImageList)
{
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR8 | ILC_MASK, 4, 2));
    CBitmap strip;
    ASSERT_TRUE(strip.CreateDib(32, 16, 24));
    EXPECT_EQ(images.Add(&strip, RGB(255, 255, 255)), 0);
    EXPECT_EQ(tree.SetImageList(&images, TVSIL_NORMAL), nullptr);
    EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), &images);
    HTREEITEM copy = tree.InsertItem("Copy 1", 1, 0, TVI_ROOT, TVI_LAST);
    CRect label;
    ASSERT_TRUE(tree.GetItemRect(copy, &label, true));
    UINT flags = 0;
    EXPECT_EQ(tree.HitTest(CPoint(label.left - 4, label.CenterPoint().y), &flags), copy);
    EXPECT_EQ(flags, TVHT_ONITEMICON);
}

// The tree draws each look of an item once and copies it afterwards: what it shows must be
// what the toolkit's own drawing of the items shows, pixel for pixel, also once the
// items have changed and come back to a look drawn before.
TEST_F(TreeTest, ItemsLookAsTheToolkitDrawsThemWhenTheirPicturesAreKept)
{
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24, 3, 1));
    for (COLORREF colour : {RGB(200, 30, 30), RGB(30, 160, 30), RGB(30, 30, 200)}) {
        CImageDC dc(16, 16, colour);
        images.Add(&dc.Bitmap(), CLR_NONE);
    }
    tree.SetImageList(&images, TVSIL_NORMAL);
    tree.MoveWindow(CRect(10, 10, 130, 120)); // narrow: the long text is cut short
    const HTREEITEM longer = tree.InsertItem("A topic whose name is longer than the tree is wide", federal);
    tree.Expand(federal, TVE_EXPAND);
    // Two looks of the tree, each brought about by the program.
    const auto lookA = [&] {
        tree.SetItemImage(f1040, 0, 0);
        tree.SetItemImage(schedA, 1, 1);
        tree.SetItemState(schedA, TVIS_BOLD, TVIS_BOLD);
        tree.SetItemState(longer, 0, TVIS_BOLD);
        tree.SelectItem(f1040);
    };
    const auto lookB = [&] {
        tree.SetItemImage(f1040, 2, 2);
        tree.SetItemState(schedA, 0, TVIS_BOLD);
        tree.SetItemState(longer, TVIS_BOLD, TVIS_BOLD);
        tree.SelectItem(schedA);
    };
    const auto picture = [&] {
        tree.Invalidate();
        PumpWaitingMessages();
        return CaptureWindow(tree).argb;
    };
    auto* widget = qobject_cast<QTreeWidget*>(FrameWidget(&tree));
    ASSERT_NE(widget, nullptr);
    QAbstractItemDelegate* keeping = widget->itemDelegate();
    QStyledItemDelegate drawing;
    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "the tree has the focus" : "the selection shown without the focus");
        if (focused)
            tree.SetFocus();
        widget->setItemDelegate(keeping);
        lookA();
        const auto keptA = picture();
        lookB();
        const auto keptB = picture();
        lookA();
        const auto keptAAgain = picture();
        EXPECT_NE(keptA, keptB);
        widget->setItemDelegate(&drawing);
        lookA();
        const auto drawnA = picture();
        lookB();
        const auto drawnB = picture();
        EXPECT_TRUE(keptA == drawnA);
        EXPECT_TRUE(keptB == drawnB);
        EXPECT_TRUE(keptAAgain == drawnA);
    }
    widget->setItemDelegate(keeping);
}

// ---- List control, progress, calendar, tabs, scroll bar, tool tips ----

TEST_F(ControlsTest, ListControlKeepsColumnsRowsAndChecksAndTellsChanges)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(10, 10, 400, 200),
                            &parent, 1100));
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
    EXPECT_EQ(list.InsertColumn(0, "Form", LVCFMT_LEFT, 120), 0);
    EXPECT_EQ(list.InsertColumn(1, "Status", LVCFMT_CENTER, 80), 1);
    EXPECT_EQ(list.GetColumnWidth(1), 80);
    EXPECT_EQ(list.InsertItem(0, "Form 1040"), 0);
    EXPECT_EQ(list.InsertItem(1, "Schedule B"), 1);
    list.SetItemText(1, 1, "Complete");
    list.SetItemData(1, 42);
    EXPECT_EQ(list.GetItemText(1, 1), "Complete");
    EXPECT_EQ(list.GetItemText(1, 0), "Schedule B");
    EXPECT_EQ(list.GetItemData(1), 42u);
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetExtendedStyle() & LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
    log.clear();

    EXPECT_TRUE(list.SetCheck(1, true));
    EXPECT_TRUE(list.GetCheck(1));
    EXPECT_FALSE(list.GetCheck(0));
    EXPECT_EQ(log, (Log{"LVN_ITEMCHANGED 1100 item 1 state " + std::to_string(INDEXTOSTATEIMAGEMASK(2))}));
    log.clear();
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    EXPECT_EQ(log,
              (Log{"LVN_ITEMCHANGED 1100 item 0 state " + std::to_string(LVIS_SELECTED | INDEXTOSTATEIMAGEMASK(1))}));

    // A column inserted before others moves their texts along.
    list.InsertColumn(0, "#", LVCFMT_RIGHT, 30);
    EXPECT_EQ(list.GetItemText(1, 2), "Complete");
    EXPECT_EQ(list.GetItemText(1, 1), "Schedule B");
    EXPECT_TRUE(list.DeleteColumn(0));
    EXPECT_EQ(list.GetItemText(1, 1), "Complete");

    CRect row;
    ASSERT_TRUE(list.GetItemRect(1, &row));
    log.clear();
    SimulateClick(list, row.CenterPoint());
    EXPECT_EQ(list.HitTest(row.CenterPoint()), 1);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "NM_CLICK 1100");
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(list.GetItemText(0, 0), "Schedule B");
}

TEST_F(ControlsTest, ProgressBarHoldsA32BitRange)
{
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 30), &parent, 1162));
    int low = -1, high = -1;
    bar.GetRange(low, high);
    EXPECT_EQ(low * 1000 + high, 100); // 0..100 to begin with
    bar.SetRange32(0, 3'500'000);      // a download's length in bytes
    EXPECT_EQ(bar.SetPos(2'000'000), 0);
    EXPECT_EQ(bar.GetPos(), 2'000'000);
    bar.SetPos(5'000'000);
    EXPECT_EQ(bar.GetPos(), 3'500'000);
    bar.SetRange(0, 100);
    bar.SetPos(95);
    bar.SetStep(10);
    EXPECT_EQ(bar.StepIt(), 95);
    EXPECT_EQ(bar.GetPos(), 5); // past the end the bar starts again
    EXPECT_EQ(bar.OffsetPos(3), 5);
    EXPECT_EQ(bar.GetPos(), 8);
}

TEST_F(ControlsTest, MonthCalendarPopupKeepsItsSelectionAndColours)
{
    CMonthCalCtrl cal;
    ASSERT_TRUE(cal.Create(WS_POPUP | WS_BORDER | MCS_NOTODAY | MCS_NOTODAYCIRCLE, CPoint(200, 200), &parent, 0));
    CRect minimum;
    ASSERT_TRUE(cal.GetMinReqRect(&minimum));
    EXPECT_GT(minimum.Width(), 100);
    EXPECT_EQ(cal.GetWindowRect().Size(), minimum.Size());
    SYSTEMTIME date;
    date.wYear = 2007;
    date.wMonth = 4;
    date.wDay = 15;
    EXPECT_TRUE(cal.SetCurSel(date));
    SYSTEMTIME got;
    ASSERT_TRUE(cal.GetCurSel(&got));
    EXPECT_EQ(got.wYear * 10000 + got.wMonth * 100 + got.wDay, 20070415);
    EXPECT_EQ(got.wDayOfWeek, 0); // a Sunday
    EXPECT_EQ(cal.SetColor(MCSC_MONTHBK, RGB(255, 255, 225)), CLR_NONE);
    EXPECT_EQ(cal.GetColor(MCSC_MONTHBK), RGB(255, 255, 225));
    EXPECT_EQ(cal.SetColor(MCSC_TITLEBK, RGB(7, 90, 175)), CLR_NONE);
    EXPECT_TRUE(log.empty()); // the program's date is not told

    // The user moves the selection with the keys inside the control.
    ASSERT_TRUE(ShowAndActivateForTests(cal));
    cal.SetFocus();
    SimulateKeystroke(cal, VK_RIGHT);
    ASSERT_TRUE(cal.GetCurSel(&got));
    EXPECT_EQ(got.wDay, 16);
    EXPECT_EQ(log, (Log{"MCN_SELCHANGE 0"}));
    SimulateKeystroke(cal, VK_RETURN);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "MCN_SELECT 0");
}

TEST_F(ControlsTest, TabControlAsksBeforeTheUserChangesTheTab)
{
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 400, 300), &parent, 1200));
    EXPECT_EQ(tabs.InsertItem(0, "Print"), 0);
    EXPECT_EQ(tabs.InsertItem(1, "PDF"), 1);
    EXPECT_EQ(tabs.InsertItem(2, "E-File"), 2);
    EXPECT_EQ(tabs.GetItemCount(), 3);
    EXPECT_EQ(tabs.SetCurSel(2), 0);
    EXPECT_EQ(tabs.GetCurSel(), 2);
    EXPECT_TRUE(log.empty());
    CRect second;
    ASSERT_TRUE(tabs.GetItemRect(1, &second));
    EXPECT_EQ(tabs.HitTest(second.CenterPoint()), 1);
    parent.notifyResults[TCN_SELCHANGING] = 1;
    SimulateClick(tabs, second.CenterPoint());
    EXPECT_EQ(tabs.GetCurSel(), 2);
    parent.notifyResults.clear();
    SimulateClick(tabs, second.CenterPoint());
    EXPECT_EQ(tabs.GetCurSel(), 1);
    EXPECT_EQ(log, (Log{"TCN_SELCHANGING 1200", "TCN_SELCHANGING 1200", "TCN_SELCHANGE 1200"}));
    tabs.SetItemText(1, "PDF File");
    EXPECT_EQ(tabs.GetItemText(1), "PDF File");
    CRect display(0, 0, 200, 100);
    tabs.AdjustRect(true, &display);
    tabs.AdjustRect(false, &display);
    EXPECT_EQ(display, CRect(0, 0, 200, 100));
}

TEST_F(ControlsTest, ScrollBarControlReportsToItsParentWithItself)
{
    struct Grid : CWnd
    {
        std::vector<std::string> seen;
        void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override
        {
            seen.push_back(std::to_string(code) + "@" + std::to_string(pos) + (bar ? " bar" : ""));
            if (bar && code == SB_LINEDOWN)
                bar->SetScrollPos(bar->GetScrollPos() + 10);
        }
    } grid;
    ASSERT_TRUE(grid.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), &parent, 2));
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT | SBS_RIGHTALIGN, CRect(280, 0, 296, 200), &grid, 2002));
    bar.SetScrollRange(0, 100);
    EXPECT_EQ(bar.SetScrollPos(150), 0);
    EXPECT_EQ(bar.GetScrollPos(), 100);
    SCROLLINFO si;
    si.fMask = SIF_PAGE;
    si.nPage = 20;
    bar.SetScrollInfo(si);
    EXPECT_EQ(bar.GetScrollPos(), 81); // the page keeps the thumb inside
    EXPECT_EQ(bar.GetScrollLimit(), 81);
    si.nPage = 500; // held at the range
    bar.SetScrollInfo(si);
    ASSERT_TRUE(bar.GetScrollInfo(&si, SIF_PAGE));
    EXPECT_EQ(si.nPage, 101u);
    si.nPage = 20;
    bar.SetScrollInfo(si);
    bar.SetScrollPos(0);
    EXPECT_TRUE(bar.EnableScrollBar(ESB_ENABLE_BOTH));
    SimulateClick(bar, CPoint(8, 195)); // the arrow at the bottom
    ASSERT_FALSE(grid.seen.empty());
    EXPECT_EQ(grid.seen.front(), "1@0 bar");
    EXPECT_EQ(grid.seen.back(), "8@0 bar");
    EXPECT_EQ(bar.GetScrollPos(), 10);
}

TEST_F(ControlsTest, ToolTipShowsAControlsTextCentredAtItAndPops)
{
    CEdit amount;
    ASSERT_TRUE(amount.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(50, 50, 150, 70), &parent, 167));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&parent));
    tip.Activate(true);
    tip.SetDelayTime(TTDT_INITIAL, 0);
    tip.SetDelayTime(TTDT_AUTOPOP, 2000);
    EXPECT_EQ(tip.GetDelayTime(TTDT_AUTOPOP), 2000);
    ASSERT_TRUE(tip.AddTool(&amount, ""));
    TOOLINFO info;
    ASSERT_TRUE(tip.GetToolInfo(info, &amount));
    info.uFlags = TTF_IDISHWND | TTF_CENTERTIP | 0x80000000;
    tip.SetToolInfo(info);
    tip.UpdateTipText("The amount must be between 0 and 999,999.", &amount);
    EXPECT_EQ(tip.GetText(&amount), "The amount must be between 0 and 999,999.");
    EXPECT_EQ(tip.GetToolCount(), 1);

    // Raised at the control without the mouse there: a synthetic mouse move of the control.
    MSG move;
    move.hwnd = amount.GetSafeHwnd();
    move.message = WM_MOUSEMOVE;
    move.lParam = MAKELPARAM(51, 51);
    tip.RelayEvent(&move);
    tip.Update();
    EXPECT_EQ(tip.GetShownText(), "The amount must be between 0 and 999,999.");
    tip.Pop();
    EXPECT_EQ(tip.GetShownText(), "");

    // A text callback asks the tool's owner.
    struct Owner : CWnd
    {
        bool OnNotify(WPARAM w, LPARAM l, LRESULT* r) override
        {
            auto* ttt = reinterpret_cast<TOOLTIPTEXT*>(l);
            if (ttt->hdr.code != TTN_NEEDTEXT)
                return CWnd::OnNotify(w, l, r);
            SetToolTipText(*ttt, "asked");
            return true;
        }
    } owner;
    ASSERT_TRUE(owner.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(200, 200, 300, 300), &parent, 9));
    TOOLINFO area;
    area.hwnd = owner.GetSafeHwnd();
    area.uId = 5;
    area.rect = CRect(0, 0, 50, 50);
    area.textCallback = true;
    tip.AddTool(area);
    move.hwnd = owner.GetSafeHwnd();
    move.lParam = MAKELPARAM(10, 10);
    tip.RelayEvent(&move);
    EXPECT_EQ(tip.GetShownText(), "asked");
    move.lParam = MAKELPARAM(70, 70); // off every tool
    tip.RelayEvent(&move);
    EXPECT_EQ(tip.GetShownText(), "");
}

TEST_F(ControlsTest, ControlsTakeTheFontTheyAreGiven)
{
    CFont font;
    LOGFONT lf;
    lf.lfHeight = -16;
    lf.lfWeight = FW_BOLD;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Arial");
    ASSERT_TRUE(font.CreateFontIndirect(lf));
    CStatic label;
    ASSERT_TRUE(label.Create("Refund", WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 40), &parent, 5));
    CStatic plain;
    ASSERT_TRUE(plain.Create("Refund", WS_CHILD | WS_VISIBLE, CRect(10, 50, 200, 80), &parent, 6));
    label.SetFont(&font);
    EXPECT_EQ(label.GetFont(), &font);
    EXPECT_EQ(plain.GetFont(), nullptr);
    // The bold 16-pixel text covers more of its window than the default face's.
    auto ink = [](const WindowImage& image) {
        int n = 0;
        for (uint32_t p : image.argb)
            n += (p & 0xFFFFFF) < 0x404040 ? 1 : 0;
        return n;
    };
    EXPECT_GT(ink(CaptureWindow(label)), ink(CaptureWindow(plain)));
}

// A label's "&x" is drawn as its text with x underlined, as a button's caption is: the
// picture differs from the plain text's only in the underline's row or two. "&&" is one
// '&', and SS_NOPREFIX shows every '&' as it is.
TEST_F(ControlsTest, ALabelUnderlinesItsMnemonicLetter)
{
    struct Case
    {
        const char* name;
        const char* text;
        DWORD style;
        const char* plain;
        DWORD plainStyle;
        bool underlined;
    };
    const Case cases[] = {
        {"left", "Co&mments:", SS_LEFT, "Comments:", SS_LEFT, true},
        {"right", "N&umber of Copies:", SS_RIGHT, "Number of Copies:", SS_RIGHT, true},
        {"sunken", "&Name:", SS_SUNKEN, "Name:", SS_SUNKEN, true},
        {"doubled", "Q&&A topic", SS_LEFT, "Q&A topic", SS_LEFT | SS_NOPREFIX, false},
        {"no prefix", "Co&mments:", SS_LEFT | SS_NOPREFIX, "Co&mments:", SS_LEFT | SS_NOPREFIX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStatic marked, plain;
        ASSERT_TRUE(marked.Create(c.text, WS_CHILD | WS_VISIBLE | c.style, CRect(10, 10, 200, 34), &parent, 5));
        ASSERT_TRUE(plain.Create(c.plain, WS_CHILD | WS_VISIBLE | c.plainStyle, CRect(10, 40, 200, 64), &parent, 6));
        PumpWaitingMessages();
        const WindowImage a = CaptureWindow(marked);
        const WindowImage b = CaptureWindow(plain);
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        std::vector<int> rows;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (a.Pixel(x, y) != b.Pixel(x, y)) {
                    rows.push_back(y);
                    break;
                }
        if (c.underlined) {
            ASSERT_FALSE(rows.empty());
            EXPECT_LE(rows.back() - rows.front(), 1) << "only the underline differs";
        } else {
            EXPECT_TRUE(rows.empty());
        }
        marked.DestroyWindow();
        plain.DestroyWindow();
    }
}

// A combo box's list is made when it first drops down, as wide as it was asked to be
// before (a form's choice box is made at start-up and may never open).
TEST_F(ControlsTest, AComboBoxListIsMadeWhenItFirstDropsDownAsWideAsAsked)
{
    CComboBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL,
                           CRect(10, 10, 110, 200), &parent, 11));
    box.AddString("Refund");
    box.SetDroppedWidth(300);
    EXPECT_EQ(box.GetDroppedWidth(), 300);
    EXPECT_FALSE(box.GetDroppedState());
    auto* combo = qobject_cast<QComboBox*>(WndAccess::Of(box).frame.data());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->findChild<QAbstractItemView*>(), nullptr);
    box.ShowDropDown(true);
    PumpWaitingMessages();
    EXPECT_TRUE(box.GetDroppedState());
    EXPECT_GE(combo->view()->width(), 300);
    box.ShowDropDown(false);
    PumpWaitingMessages();
    EXPECT_FALSE(box.GetDroppedState());
}

// A drop-down list whose items are sentences shows a short text of the chosen one in
// its closed box, drawn as an item of that text would be; the list, its strings and the
// window's text stay the sentences.
TEST_F(ControlsTest, AClosedListShowsItsChoicesFieldText)
{
    const DWORD style = WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL;
    const std::string sentence = "D - Elective deferrals to a section 401(k) plan";
    CComboBox coded, plain, whole;
    ASSERT_TRUE(coded.Create(style, CRect(10, 10, 70, 200), &parent, 11));
    ASSERT_TRUE(plain.Create(style, CRect(10, 40, 70, 200), &parent, 12));
    ASSERT_TRUE(whole.Create(style, CRect(10, 70, 70, 200), &parent, 13));
    for (CComboBox* box : {&coded, &whole}) {
        box->AddString("C - Taxable cost of group-term life insurance");
        box->AddString(sentence);
        box->SetCurSel(1);
    }
    plain.AddString("D");
    plain.SetCurSel(0);
    EXPECT_EQ(coded.SetItemFieldText(1, "D"), CB_OKAY);
    EXPECT_EQ(coded.SetItemFieldText(2, "E"), CB_ERR);
    EXPECT_EQ(coded.GetFieldText(), "D");
    EXPECT_EQ(whole.GetFieldText(), sentence);
    EXPECT_EQ(coded.GetLBText(1), sentence);
    EXPECT_EQ(coded.GetWindowText(), sentence);
    EXPECT_EQ(coded.FindStringExact(-1, sentence), 1);
    PumpWaitingMessages();
    const auto picture = [](CComboBox& box) {
        const WindowImage image = CaptureWindow(box);
        return image.argb;
    };
    EXPECT_TRUE(picture(coded) == picture(plain)) << "the closed box shows \"D\"";
    EXPECT_FALSE(picture(coded) == picture(whole));
    // Another choice without a field text of its own shows its string; cleared, the
    // text goes back to the string.
    coded.SetCurSel(0);
    EXPECT_EQ(coded.GetFieldText(), "C - Taxable cost of group-term life insurance");
    coded.SetCurSel(1);
    coded.SetItemFieldText(1, "");
    EXPECT_EQ(coded.GetFieldText(), sentence);
    PumpWaitingMessages();
    EXPECT_TRUE(picture(coded) == picture(whole));
}

// A closed drop-down list's keys choose as the platform's do: Down and Right the next
// item, Up and Left the one before, Home and End the first and the last, and with
// nothing chosen each of them starts at the first item; a list of one item is chosen by
// every one of them. The user's choice is told.
TEST_F(ControlsTest, AClosedListsArrowsHomeAndEndChooseItsItems)
{
    struct Case
    {
        int items;
        int chosen;
        UINT vk;
        int expected;
    };
    std::vector<Case> cases;
    for (UINT vk : {VK_DOWN, VK_UP, VK_RIGHT, VK_LEFT, VK_HOME, VK_END, VK_NEXT, VK_PRIOR}) {
        cases.push_back({1, -1, vk, 0});
        cases.push_back({1, 0, vk, 0});
    }
    const Case longer[] = {{5, 2, VK_DOWN, 3}, {5, 2, VK_RIGHT, 3}, {5, 2, VK_UP, 1}, {5, 2, VK_LEFT, 1},
                           {5, 2, VK_HOME, 0}, {5, 2, VK_END, 4},   {5, -1, VK_UP, 0}, {5, -1, VK_END, 4},
                           {5, 4, VK_DOWN, 4}, {5, 0, VK_UP, 0}};
    cases.insert(cases.end(), std::begin(longer), std::end(longer));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + " items, chosen " + std::to_string(c.chosen) + ", key " +
                     std::to_string(c.vk));
        CComboBox box;
        ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL,
                               CRect(10, 10, 160, 200), &parent, 11));
        for (int i = 0; i < c.items; ++i)
            box.AddString("Choice " + std::to_string(i));
        box.SetCurSel(c.chosen);
        box.SetFocus();
        log.clear();
        SimulateKeystroke(box, c.vk);
        EXPECT_EQ(box.GetCurSel(), c.expected);
        EXPECT_EQ(log, c.expected == c.chosen ? Log{} : (Log{"CBN_SELCHANGE 11", "CBN_SELENDOK 11"}));
        EXPECT_FALSE(box.GetDroppedState());
        box.DestroyWindow();
    }
}

// A drop-down list opened from the keyboard (Alt+Down) highlights the choice, or the
// first item when there is none, and Down moves to the item after it; Enter chooses it.
TEST_F(ControlsTest, AnOpenedListHighlightsTheChoiceOrTheFirstItemAndDownMovesOn)
{
    struct Case
    {
        const char* name;
        int chosen;
        int highlighted;
    };
    for (const Case& c : {Case{"nothing chosen", -1, 0}, Case{"a choice", 2, 2}}) {
        SCOPED_TRACE(c.name);
        CComboBox box;
        ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL,
                               CRect(10, 10, 160, 200), &parent, 11));
        for (const char* relation : {"Son", "Daughter", "Stepson", "Stepdaughter", "Foster child"})
            box.AddString(relation);
        box.SetCurSel(c.chosen);
        box.SetFocus();
        SetKeyStateForTests(VK_MENU, true);
        SimulateKeystroke(box, VK_DOWN);
        SetKeyStateForTests(VK_MENU, false);
        PumpWaitingMessages();
        ASSERT_TRUE(box.GetDroppedState());
        auto* combo = qobject_cast<QComboBox*>(WndAccess::Of(box).frame.data());
        ASSERT_NE(combo, nullptr);
        QAbstractItemView* list = combo->view();
        const auto highlighted = [list] {
            const QModelIndexList rows = list->selectionModel()->selectedIndexes();
            return rows.size() == 1 && rows.front() == list->currentIndex() ? rows.front().row() : -1;
        };
        EXPECT_EQ(highlighted(), c.highlighted);
        EXPECT_EQ(box.GetCurSel(), c.chosen) << "opening chooses nothing";
        // The keys go to the open list, as the keyboard's do.
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Return}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(list, &press);
            if (key == Qt::Key_Down) {
                EXPECT_EQ(highlighted(), c.highlighted + 1);
            }
        }
        PumpWaitingMessages();
        EXPECT_FALSE(box.GetDroppedState());
        EXPECT_EQ(box.GetCurSel(), c.highlighted + 1);
        box.DestroyWindow();
    }
}

// An edit or a combo box given a font while hidden (a form's field editor, made at
// start-up and shown when a field is edited) takes it when first shown or measured:
// it draws and measures in that font, and one given afterwards applies at once.
TEST_F(ControlsTest, HiddenEditsAndComboBoxesTakeTheirFontWhenShownOrMeasured)
{
    CFont big;
    LOGFONT lf;
    lf.lfHeight = -24;
    lf.lfWeight = FW_BOLD;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Courier New");
    ASSERT_TRUE(big.CreateFontIndirect(lf));
    CEdit edit, plainEdit;
    ASSERT_TRUE(edit.Create(WS_CHILD | ES_AUTOHSCROLL, CRect(10, 10, 300, 50), &parent, 7));
    ASSERT_TRUE(plainEdit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 60, 300, 100), &parent, 8));
    const UINT listStyle = WS_CHILD | CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL;
    CComboBox combo, plainCombo;
    ASSERT_TRUE(combo.Create(listStyle, CRect(10, 110, 300, 300), &parent, 9));
    ASSERT_TRUE(plainCombo.Create(listStyle, CRect(310, 110, 590, 300), &parent, 10));
    for (CComboBox* box : {&combo, &plainCombo})
        box->AddString("Refund");
    edit.SetFont(&big, false);
    combo.SetFont(&big, false);
    EXPECT_EQ(edit.GetFont(), &big);

    // Measured while still hidden: in its font.
    EXPECT_GT(combo.GetItemHeight(0), plainCombo.GetItemHeight(0));
    EXPECT_GT(combo.GetItemHeight(-1), plainCombo.GetItemHeight(-1));
    combo.MoveWindow(CRect(10, 110, 300, 300));
    EXPECT_GT(combo.GetWindowRect().Height(), plainCombo.GetWindowRect().Height());

    // Shown: drawn in its font.
    auto ink = [](const WindowImage& image) {
        int n = 0;
        for (uint32_t p : image.argb)
            n += (p & 0xFFFFFF) < 0x404040 ? 1 : 0;
        return n;
    };
    edit.SetWindowText("Refund");
    plainEdit.SetWindowText("Refund");
    edit.ShowWindow(SW_SHOW);
    PumpWaitingMessages();
    const int bigInk = ink(CaptureWindow(edit));
    EXPECT_GT(bigInk, ink(CaptureWindow(plainEdit)));
    // Once shown, a font given takes effect at once.
    plainEdit.SetFont(&big, false);
    EXPECT_EQ(ink(CaptureWindow(plainEdit)), bigInk);
}

// A control made from a dialog's definition is taken over by the program's own class.
TEST_F(ControlsTest, SubclassingHandsAControlsWindowToAnotherObject)
{
    auto* made = new CListBox;
    ASSERT_TRUE(made->Create(WS_CHILD | WS_VISIBLE | LBS_HASSTRINGS | LBS_OWNERDRAWFIXED, CRect(10, 10, 200, 100),
                             &parent, 1017));
    made->AddString("Virginia");
    CCheckListBox states;
    EXPECT_TRUE(states.SubclassDlgItem(1017, &parent));
    EXPECT_EQ(parent.GetDlgItem(1017), &states);
    EXPECT_EQ(made->GetSafeHwnd(), nullptr);
    delete made; // the former object goes without taking the window along
    EXPECT_EQ(states.GetText(0), "Virginia");
    states.SetCheck(0, BST_CHECKED);
    EXPECT_EQ(states.GetCheck(0), BST_CHECKED);
    // Only a control of the same family can be taken over.
    CEdit edit;
    EXPECT_FALSE(edit.SubclassWindow(states.GetSafeHwnd()));
}

} // namespace
