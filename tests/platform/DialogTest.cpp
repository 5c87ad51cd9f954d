// Dialogs: definitions in the resource folder placed at the platform's pixel sizes,
// modal runs answered through the modal seam, the dialog keys, data exchange, property
// sheets and the common dialogs.

#include "platform/framework/Dialog.h"
#include "platform/draw/MeasureDC.h"
#include "platform/framework/ColorDialog.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/ModalDialogs.h"
#include "platform/framework/PrintDialog.h"
#include "platform/framework/PropertySheet.h"
#include "platform/framework/Resources.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Clock.h"
#include "platform/system/Modal.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/testing/TestInput.h"
#include "platform/window/Button.h"
#include "platform/window/ComboBox.h"
#include "platform/window/Edit.h"
#include "platform/window/ListBox.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Static.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestEnvironment.h"

#include <QTimer>
#include <cctype>
#include <gtest/gtest.h>
#include <map>

namespace {

// Dialogs of the tests' own, registered once.
void RegisterTestDialogs()
{
    static const bool done = [] {
        std::string error;
        const bool ok = RegisterResourceText(R"(
dialog 9001 "Filing Options"
size 200 120
font 8 "MS Sans Serif"
text           -1    "&Name:"           7  9  40 8
edit           1001  ""                 50 7  100 12  ES_AUTOHSCROLL
text           -1    "&Copies:"         7  25 40 8
edit           1002  ""                 50 23 40 12
check          1003  "&Round to dollars" 7 41 100 10
radio          1004  "&Paper"           7  55 60 10   WS_GROUP WS_TABSTOP
radio          1005  "&Electronic"      70 55 60 10
combo          1006  ""                 7  70 100 60  CBS_DROPDOWNLIST WS_VSCROLL
default-button IDOK     "OK"            143 7  50 14
button         IDCANCEL "Cancel"        143 24 50 14
button         IDHELP   "&Help"         143 41 50 14
button         1037     "&Later"        143 58 50 14

dialog 9002 "Hidden Parts"
size 120 60
font 8 "MS Sans Serif"
button  2000  "Shown"   7 7  50 14
button  2001  "Hidden"  7 25 50 14  -WS_VISIBLE

dialog 9011 "First"
size 180 90
style WS_CHILD
text  -1   "First page"  7 7 80 8
edit  1101 ""            7 20 80 12

dialog 9012 "Second"
size 180 90
style WS_CHILD
edit  1201 ""            7 20 80 12

dialog 9013 "Third"
size 180 90
style WS_CHILD
check 1301 "&Include the state return"  7 7 120 10
)",
                                             &error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }();
    (void)done;
}

// The dialog of definition 9001 with the members its controls exchange.
class FilingDialog : public CDialog
{
public:
    explicit FilingDialog(CWnd* parent = nullptr) : CDialog(9001, parent)
    {
        MapCommand(1037, [this] { EndDialog(1037); });
    }

    std::string name = "Smith";
    int copies = 2;
    bool round = true;
    int method = 1;
    int form = 1;
    int initCalls = 0;
    int okCalls = 0;

protected:
    bool OnInitDialog() override
    {
        ++initCalls;
        auto* combo = static_cast<CComboBox*>(GetDlgItem(1006));
        combo->AddString("1040");
        combo->AddString("1040A");
        combo->AddString("1040EZ");
        return CDialog::OnInitDialog();
    }
    void OnOK() override
    {
        ++okCalls;
        CDialog::OnOK();
    }
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, 1001, name);
        DDV_MaxChars(dx, name, 10);
        DDX_Text(dx, 1002, copies);
        DDV_MinMaxInt(dx, copies, 1, 9);
        DDX_Check(dx, 1003, round);
        DDX_Radio(dx, 1004, method);
        DDX_CBIndex(dx, 1006, form);
    }
};

class DialogTest : public testing::Test
{
protected:
    void SetUp() override { RegisterTestDialogs(); }
    void TearDown() override { PumpWaitingMessages(); }
};

} // namespace

// ---- Definitions ----

TEST_F(DialogTest, ResourceTextsParseAndMistakesNameTheirLine)
{
    ParsedResources parsed;
    std::string error;
    ASSERT_TRUE(ParseResourceText(R"(
# a comment
dialog 12 "Caption"
size 10 20 100 50
font 10 "Arial" bold
edit 5 "a \"quoted\" text" 1 2 3 4 ES_PASSWORD -WS_BORDER WS_EX_CLIENTEDGE
control HTMLWnd 7 "" 1 1 10 10 0x0100
menu 3
popup "&File"
  item "&Open\tCtrl+O" 57601
  separator
  popup "&Recent"
    item "none" 57616 GRAYED
  end
end
strings
61443 "Untitled"
accelerators 3
"o" 57601 VIRTKEY CONTROL
VK_F1 32951
toolbar 240
size 1 25
button 32990
separator
)",
                                  parsed, &error))
        << error;
    ASSERT_EQ(parsed.dialogs.size(), 1u);
    const DialogTemplate& d = parsed.dialogs[0];
    EXPECT_EQ(d.caption, "Caption");
    EXPECT_EQ(d.rect, CRect(10, 20, 110, 70));
    EXPECT_EQ(d.faceName, "Arial");
    EXPECT_EQ(d.weight, 700);
    ASSERT_EQ(d.items.size(), 2u);
    EXPECT_EQ(d.items[0].className, "Edit");
    EXPECT_EQ(d.items[0].text, "a \"quoted\" text");
    EXPECT_TRUE(d.items[0].style & ES_PASSWORD);
    EXPECT_FALSE(d.items[0].style & WS_BORDER);
    EXPECT_TRUE(d.items[0].style & (WS_CHILD | WS_VISIBLE | WS_TABSTOP));
    EXPECT_EQ(d.items[0].exStyle, WS_EX_CLIENTEDGE);
    EXPECT_EQ(d.items[1].className, "HTMLWnd");
    EXPECT_EQ(d.items[1].style & 0xFFFF, 0x0100u);
    ASSERT_EQ(parsed.menus.size(), 1u);
    ASSERT_EQ(parsed.menus[0].items.size(), 1u);
    const MenuTemplateItem& file = parsed.menus[0].items[0];
    ASSERT_EQ(file.items.size(), 3u);
    EXPECT_EQ(file.items[0].text, "&Open\tCtrl+O");
    EXPECT_EQ(file.items[1].flags, MF_SEPARATOR);
    EXPECT_EQ(file.items[2].items[0].flags, MF_GRAYED);
    ASSERT_EQ(parsed.strings.size(), 1u);
    ASSERT_EQ(parsed.accelerators.size(), 1u);
    EXPECT_EQ(parsed.accelerators[0].entries[0].key, 'O');
    EXPECT_EQ(parsed.accelerators[0].entries[0].fVirt, FVIRTKEY | FCONTROL);
    EXPECT_EQ(parsed.accelerators[0].entries[1].key, VK_F1);
    ASSERT_EQ(parsed.toolbars.size(), 1u);
    EXPECT_EQ(parsed.toolbars[0].imageSize, CSize(1, 25));
    EXPECT_EQ(parsed.toolbars[0].buttons, (std::vector<UINT>{32990, ID_SEPARATOR}));

    struct Case
    {
        const char* name;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"unknown style", "dialog 1\nedit 5 \"\" 1 2 3 4 ES_NONSENSE", "line 2: unknown style ES_NONSENSE"},
        {"short control", "dialog 1\nedit 5 \"\" 1 2 3", "line 2: a control needs an id, a text and x y cx cy"},
        {"open quote", "strings\n1 \"no end", "line 2: a text without its closing quote"},
        {"open popup", "menu 1\npopup \"&File\"\nitem \"x\" 5", "at the end: menu 1 has a popup without its end"},
        {"outside", "edit 5 \"\" 1 2 3 4", "line 1: \"edit\" outside a resource"},
    };
    for (const auto& c : cases) {
        ParsedResources p;
        std::string e;
        EXPECT_FALSE(ParseResourceText(c.text, p, &e)) << c.name;
        EXPECT_EQ(e, c.error) << c.name;
    }
}

TEST_F(DialogTest, TheResourceFolderHoldsTheProgramsDialogsAndStrings)
{
    EXPECT_TRUE(ResourceErrors().empty()) << ResourceErrors().front();
    ASSERT_NE(FindDialogTemplate(535), nullptr);
    EXPECT_EQ(LoadString(AFX_IDS_APP_TITLE), "Brelix 2007");
    EXPECT_EQ(LoadString(AFX_IDP_FAILED_TO_CREATE_DOC), "Failed to create empty document.");
    std::string prompt;
    AfxFormatString1(prompt, AFX_IDP_ASK_TO_SAVE, "Smith.bx7");
    EXPECT_EQ(prompt, "Save changes to Smith.bx7?");
    EXPECT_EQ(LoadString(1), "");
}

// A dialog file is read when its dialog is first asked for; a dialog in a file named
// otherwise, and a damaged file, are still found and reported.
TEST_F(DialogTest, DialogsAreReadWhenAskedForAndNoneIsMissedWhateverItsFileIsCalled)
{
    const std::string folder = TestPath("resources");
    ASSERT_TRUE(CreateFolders(PathJoin(folder, "dialogs")) && CreateFolders(PathJoin(folder, "strings")));
    ASSERT_TRUE(WriteFileAtomically(PathJoin(folder, "strings/test.str"), "strings\n57344 \"Test Program\"\n"));
    ASSERT_TRUE(WriteFileAtomically(PathJoin(folder, "dialogs/7001.dlg"), "dialog 7001 \"First\"\nsize 60 40\n"));
    ASSERT_TRUE(WriteFileAtomically(PathJoin(folder, "dialogs/other.dlg"), "dialog 7002 \"Second\"\nsize 80 40\n"));
    ASSERT_TRUE(WriteFileAtomically(PathJoin(folder, "dialogs/7003.dlg"), "dialog 7003 \"Damaged\"\nsize x\n"));
    SetResourceFolder(folder);
    EXPECT_EQ(LoadString(AFX_IDS_APP_TITLE), "Test Program");
    const DialogTemplate* first = FindDialogTemplate(7001);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->caption, "First");
    const DialogTemplate* second = FindDialogTemplate(7002);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->caption, "Second");
    EXPECT_EQ(FindDialogTemplate(7003), nullptr);
    EXPECT_EQ(FindDialogTemplate(7004), nullptr);
    const std::vector<std::string> errors = ResourceErrors();
    SetResourceFolder("");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("7003.dlg"), std::string::npos) << errors[0];
    EXPECT_NE(FindDialogTemplate(535), nullptr);
}

namespace {

// The letter a caption marks with '&' ("&&" shows one ampersand), lower case; 0 for none.
char MnemonicLetter(const std::string& caption)
{
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (caption[i + 1] == '&') {
                ++i;
                continue;
            }
            return static_cast<char>(std::tolower(static_cast<unsigned char>(caption[i + 1])));
        }
    }
    return 0;
}

// "where: 'x' marks both "A" and "B"" for each letter two captions of one list share.
void FindSharedLetters(const std::string& where, const std::vector<std::string>& captions,
                       std::vector<std::string>& shared)
{
    std::map<char, std::string> owners;
    for (const std::string& caption : captions) {
        const char letter = MnemonicLetter(caption);
        if (!letter)
            continue;
        auto [it, added] = owners.emplace(letter, caption);
        if (!added)
            shared.push_back(where + ": '" + letter + "' marks both \"" + it->second + "\" and \"" + caption + "\"");
    }
}

void FindSharedLetters(const std::string& where, const std::vector<MenuTemplateItem>& level,
                       std::vector<std::string>& shared)
{
    std::vector<std::string> captions;
    for (const MenuTemplateItem& item : level) {
        captions.push_back(item.text.substr(0, item.text.find('\t')));
        if (item.flags & MF_POPUP) {
            std::string name = item.text;
            std::erase(name, '&');
            FindSharedLetters(where + " > " + name, item.items, shared);
        }
    }
    FindSharedLetters(where, captions, shared);
}

} // namespace

// A letter underlined twice in one menu level or one dialog takes the user to only one
// of the two: every menu and dialog the program ships marks each letter once.
TEST_F(DialogTest, NoMenuLevelOrDialogOfTheProgramMarksALetterTwice)
{
    std::vector<std::string> shared;
    int read = 0;
    // The pages of a property sheet stand in one dialog with the sheet's buttons: the
    // Print Center's pages with its Print, Cancel and Help.
    const std::map<int, std::vector<std::string>> sheetButtons = {
        {842, {"&Print", "&Cancel", "&Help"}},
        {843, {"&Print", "&Cancel", "&Help"}},
        {845, {"&Print", "&Cancel", "&Help"}},
        {889, {"&Print", "&Cancel", "&Help"}},
    };
    for (const char* kind : {"menus", "dialogs"}) {
        const std::string folder = PathJoin(ResourceFolder(), kind);
        for (const std::string& name : ListFolder(folder)) {
            std::string text;
            ParsedResources parsed;
            ASSERT_TRUE(ReadWholeFile(PathJoin(folder, name), text)) << name;
            ASSERT_TRUE(ParseResourceText(text, parsed, nullptr)) << name;
            for (const MenuTemplate& menu : parsed.menus)
                FindSharedLetters("menu " + std::to_string(menu.id), menu.items, shared);
            for (const DialogTemplate& dialog : parsed.dialogs) {
                std::vector<std::string> captions;
                if (auto it = sheetButtons.find(dialog.id); it != sheetButtons.end())
                    captions = it->second;
                for (const DialogItemTemplate& item : dialog.items)
                    if (!(item.className == "Static" && (item.style & SS_NOPREFIX)))
                        captions.push_back(item.text);
                FindSharedLetters("dialog " + std::to_string(dialog.id), captions, shared);
            }
            read += static_cast<int>(parsed.menus.size() + parsed.dialogs.size());
        }
    }
    EXPECT_GT(read, 50);
    EXPECT_TRUE(shared.empty()) << ::testing::PrintToString(shared);
    // The check itself: two items of one level, and two levels that may share a letter.
    std::vector<std::string> planted;
    ParsedResources menu;
    ASSERT_TRUE(ParseResourceText("menu 1\npopup \"&File\"\n item \"&Save\" 1\n item \"Save &As\" 2\n"
                                  " popup \"&Import\"\n  item \"&Save\" 3\n end\n item \"&Slow\" 4\nend\n",
                                  menu, nullptr));
    FindSharedLetters("menu 1", menu.menus[0].items, planted);
    EXPECT_EQ(planted, std::vector<std::string>{"menu 1 > File: 's' marks both \"&Save\" and \"&Slow\""});
}

// A push button's caption stands clear of the dotted focus mark drawn 4 pixels inside its
// edges (the mark touched "Open Supporting Form" and "Override Value"): every push button
// the program's dialogs define leaves its caption three pixels each side inside the mark.
TEST_F(DialogTest, EveryPushButtonsCaptionStandsClearOfItsFocusMark)
{
    std::vector<std::string> tight;
    int buttons = 0;
    const std::string folder = PathJoin(ResourceFolder(), "dialogs");
    for (const std::string& name : ListFolder(folder)) {
        std::string text;
        ParsedResources parsed;
        ASSERT_TRUE(ReadWholeFile(PathJoin(folder, name), text)) << name;
        ASSERT_TRUE(ParseResourceText(text, parsed, nullptr)) << name;
        for (const DialogTemplate& dialog : parsed.dialogs) {
            const CSize base = CDialog::BaseUnitsOf(dialog);
            std::unique_ptr<CFont> font = CDialog::MakeDialogFont(dialog);
            CMeasureDC dc(96);
            dc.SelectObject(font.get());
            for (const DialogItemTemplate& item : dialog.items) {
                const DWORD type = item.style & 0x0F;
                if (item.className != "Button" || (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) ||
                    item.text.empty())
                    continue;
                ++buttons;
                std::string caption = item.text;
                std::erase(caption, '&');
                const int width = CDialog::MapDialogUnits(item.rect, base).Width();
                const int needed = dc.GetTextExtent(caption).cx + 2 * (4 + 1 + 3);
                if (needed > width)
                    tight.push_back("dialog " + std::to_string(dialog.id) + " \"" + caption +
                                    "\": " + std::to_string(width) + " pixels wide, needs " + std::to_string(needed));
            }
        }
    }
    EXPECT_GT(buttons, 100);
    EXPECT_TRUE(tight.empty()) << tight.size() << " buttons:\n" << ::testing::PrintToString(tight);
}

// The help search dialog's controls stand where its definition puts them: dialog units
// times the font's average character width / 4 across and its height / 8 down.
TEST_F(DialogTest, ADefinitionIsPlacedInPixelsFromItsDialogUnits)
{
    const CSize base = CDialog::BaseUnitsOf("MS Sans Serif", 8);
    // The metric-compatible face of "MS Sans Serif" at 8 points on a 96 dots-per-inch
    // screen measures as the platform's 6 x 13.
    EXPECT_EQ(base, CSize(6, 13));

    class SearchDialog : public CDialog
    {
    public:
        SearchDialog() : CDialog(535) {}
    } dialog;
    ASSERT_TRUE(dialog.Create(535));
    EXPECT_EQ(dialog.GetClientRect().Size(), CSize(MulDiv(340, 6, 4), MulDiv(266, 13, 8)));
    struct Expect
    {
        int id;
        CRect dlu;
    };
    const Expect expected[] = {
        {1042, CRect(13, 20, 13 + 314, 20 + 12)},
        {1043, CRect(13, 40, 13 + 314, 40 + 162)},
        {1295, CRect(231, 203, 231 + 73, 213)},
        {1113, CRect(231, 215, 231 + 73, 225)},
    };
    for (const auto& e : expected) {
        CRect px = e.dlu;
        dialog.MapDialogRect(&px);
        CWnd* control = dialog.GetDlgItem(e.id);
        ASSERT_NE(control, nullptr) << e.id;
        EXPECT_EQ(RectIn(dialog, control), px) << e.id;
    }
    EXPECT_EQ(RectIn(dialog, dialog.GetDlgItem(1042)), CRect(20, 33, 491, 52));
    // The drop-down list's definition height is its open list; closed it is one line.
    EXPECT_LT(RectIn(dialog, dialog.GetDlgItem(1294)).Height(), MulDiv(56, 13, 8));
    EXPECT_TRUE(dialog.GetDlgItem(1295)->GetStyle() & WS_GROUP);
    EXPECT_EQ(dynamic_cast<CButton*>(dialog.GetDlgItem(1295))->GetButtonStyle() & BS_TYPEMASK, BS_AUTORADIOBUTTON);
}

// ---- Modal runs through the seam ----

TEST_F(DialogTest, DoModalReturnsTheEndCodeOfEachAnswer)
{
    struct Case
    {
        const char* name;
        int answer;
        int endCode;
        int okCalls;
    };
    const Case cases[] = {
        {"OK runs OnOK", IDOK, IDOK, 1},
        {"Cancel", IDCANCEL, IDCANCEL, 0},
        {"a button's command ends it with its id", 1037, 1037, 0},
        {"an end code with no button of its own", 3340, 3340, 0},
    };
    for (const auto& c : cases) {
        ModalScript script;
        script.Answer([&](ModalRequest& request) {
            // The dialog is up and initialised when the answer comes.
            EXPECT_EQ(request.kind, ModalKind::Dialog);
            EXPECT_EQ(request.resourceId, 9001);
            EXPECT_EQ(request.title, "Filing Options");
            EXPECT_NE(dynamic_cast<FilingDialog*>(request.window), nullptr);
            return c.answer;
        });
        FilingDialog dialog;
        EXPECT_EQ(dialog.DoModal(), c.endCode) << c.name;
        EXPECT_EQ(dialog.initCalls, 1) << c.name;
        EXPECT_EQ(dialog.okCalls, c.okCalls) << c.name;
        EXPECT_EQ(dialog.GetSafeHwnd(), nullptr) << c.name;
    }
}

// The window that had the focus before the dialog gets it back when the dialog ends;
// when something the dialog did destroyed that window (and freed it), nothing of it is
// touched and the focus goes nowhere.
// A dialog that comes up by itself (CUnpromptedQuestions) takes none of the keys that
// reach it in its first moments: typed before it could be seen, for the field behind
// it, they answer nothing (Enter is not its OK) and go to that field once it is
// answered. A key typed once it has been seen (Esc) answers it.
TEST_F(DialogTest, ADialogThatComesUpByItselfLeavesKeysTypedAheadToTheField)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    ASSERT_TRUE(ShowAndActivateForTests(owner));
    CEdit field;
    ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 100, 30), &owner, 1));
    field.SetFocus();
    PumpWaitingMessages();

    const ModalHandler previous = SetModalHandler({}); // the real dialog
    const auto type = [](UINT vk) {
        if (CDialog* dialog = InnermostModalDialog())
            QueueKeystrokeForWindow(*dialog, vk);
    };
    QObject timers;
    QTimer::singleShot(40, &timers, [&] { // typed on as it comes up
        type('Y');
        type(VK_RETURN);
    });
    QTimer::singleShot(CUnpromptedQuestions::kTypedAheadMs + 200, &timers, [&] { type(VK_ESCAPE); });
    // Whatever happens, the dialog goes in the end.
    QTimer::singleShot(5000, &timers, [] {
        if (CDialog* dialog = InnermostModalDialog())
            dialog->EndDialog(IDABORT);
    });
    FilingDialog dialog;
    INT_PTR answer = 0;
    {
        CUnpromptedQuestions unprompted;
        answer = dialog.DoModal();
    }
    SetModalHandler(previous);
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(dialog.name, "Smith") << "a key typed ahead went into the dialog";
    // The window comes to the front again, its field with the focus.
    ASSERT_TRUE(ShowAndActivateForTests(owner));
    PumpWaitingMessages();
    EXPECT_EQ(field.GetWindowText(), "y");
    owner.DestroyWindow();
}

TEST_F(DialogTest, TheFocusGoesBackOnlyToAWindowThatStillExists)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    ASSERT_TRUE(ShowAndActivateForTests(owner));
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "kept");
        auto edit = std::make_unique<CEdit>();
        ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 100, 30), &owner, 1));
        edit->SetFocus();
        ASSERT_EQ(CWnd::GetFocus(), edit.get());
        ModalScript script;
        script.Answer([&](ModalRequest&) {
            if (destroyed)
                edit.reset();
            return IDCANCEL;
        });
        FilingDialog dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        if (!destroyed) {
            EXPECT_EQ(CWnd::GetFocus(), edit.get());
        }
    }
    owner.DestroyWindow();
}

TEST_F(DialogTest, DataGoesIntoTheControlsAndComesBackOnOk)
{
    ModalScript script;
    script.Answer([](ModalRequest& request) {
        // What the members put into the controls, as the handler sees them.
        EXPECT_EQ(request.controlTexts[1001], "Smith");
        EXPECT_EQ(request.controlTexts[1002], "2");
        EXPECT_EQ(request.controlValues[1003], BST_CHECKED);
        EXPECT_EQ(request.controlValues[1004], BST_UNCHECKED);
        EXPECT_EQ(request.controlValues[1005], BST_CHECKED);
        EXPECT_EQ(request.controlValues[1006], 1);
        auto* dialog = static_cast<CDialog*>(request.window);
        EXPECT_EQ(static_cast<CEdit*>(dialog->GetDlgItem(1001))->GetLimitText(), 10u);
        // The person changes them.
        request.controlTexts[1001] = "Jones";
        request.controlTexts[1002] = "7";
        request.controlValues[1003] = BST_UNCHECKED;
        request.controlValues[1004] = BST_CHECKED;
        request.controlValues[1006] = 2;
        return IDOK;
    });
    FilingDialog dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.name, "Jones");
    EXPECT_EQ(dialog.copies, 7);
    EXPECT_FALSE(dialog.round);
    EXPECT_EQ(dialog.method, 0);
    EXPECT_EQ(dialog.form, 2);
}

// A refused value keeps the dialog up with the framework's message and the focus on the
// field; the person's next answer is asked for.
TEST_F(DialogTest, ARefusedValueKeepsTheDialogOpenUntilTheNextAnswer)
{
    ModalScript script;
    script
        .Answer([](ModalRequest& request) {
            request.controlTexts[1002] = "two";
            return IDOK;
        })
        .Answer(IDOK)
        .Answer([](ModalRequest& request) {
            EXPECT_EQ(request.controlTexts[1002], "two");
            request.controlTexts[1002] = "12";
            return IDOK;
        })
        .Answer(IDOK)
        .Answer([](ModalRequest& request) {
            request.controlTexts[1002] = "3";
            return IDOK;
        });
    FilingDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.copies, 3);
    EXPECT_EQ(dialog.okCalls, 3);
    ASSERT_EQ(script.Count(), 5u);
    EXPECT_EQ(script.ShownModals()[1].text, "Please enter an integer.");
    EXPECT_EQ(script.ShownModals()[3].text, "Please enter an integer between 1 and 9.");
}

// A handler that works the controls itself, as a person does, keeps what it did: its
// typing and clicks stay, and a value the dialog refuses is refused with the message.
TEST_F(DialogTest, WhatAHandlerDoesToTheControlsStays)
{
    ModalScript script;
    script
        .Answer([](ModalRequest& request) {
            request.window->GetDlgItem(1001)->SetWindowText("Jones");
            static_cast<CButton*>(request.window->GetDlgItem(1003))->SetCheck(BST_UNCHECKED);
            request.window->GetDlgItem(1002)->SetWindowText("-1");
            return IDOK;
        })
        .Answer(IDOK)
        .Answer([](ModalRequest& request) {
            EXPECT_EQ(request.controlTexts[1001], "Jones");
            EXPECT_EQ(request.controlTexts[1002], "-1");
            request.window->GetDlgItem(1002)->SetWindowText("4");
            return IDOK;
        });
    FilingDialog dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.name, "Jones");
    EXPECT_FALSE(dialog.round);
    EXPECT_EQ(dialog.copies, 4);
    ASSERT_EQ(script.Count(), 3u);
    EXPECT_EQ(script.ShownModals()[1].text, "Please enter an integer between 1 and 9.");
}

TEST_F(DialogTest, ADisabledButtonCannotBePressed)
{
    class LockedDialog : public FilingDialog
    {
        bool OnInitDialog() override
        {
            FilingDialog::OnInitDialog();
            GetDlgItem(1037)->EnableWindow(false);
            return true;
        }
    } dialog;
    ModalScript script;
    script.Answer(1037).Answer(IDCANCEL);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(script.Count(), 2u);
}

// A control defined or made without WS_VISIBLE stays hidden when its dialog shows (and
// shows again), until it is shown itself.
TEST_F(DialogTest, ControlsWithoutWsVisibleStayHiddenWhenTheDialogShows)
{
    class PartsDialog : public CDialog
    {
    public:
        PartsDialog() : CDialog(9002) {}
        CButton made;
        CButton madeVisible;
        bool hiddenAtInit = false;

    protected:
        bool OnInitDialog() override
        {
            CDialog::OnInitDialog();
            made.Create("Made", WS_CHILD | BS_PUSHBUTTON, CRect(10, 60, 80, 80), this, 2002);
            madeVisible.Create("Shown", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(90, 60, 160, 80), this, 2003);
            hiddenAtInit = !(GetDlgItem(2001)->GetStyle() & WS_VISIBLE) && !(made.GetStyle() & WS_VISIBLE);
            return true;
        }
    } dialog;
    ModalScript script;
    script.Answer([&](ModalRequest& request) {
        CWnd& box = *request.window;
        for (int round = 0; round < 2; ++round) {
            ShowAndActivateForTests(box);
            PumpWaitingMessages();
            EXPECT_TRUE(box.GetDlgItem(2000)->IsWindowVisible()) << round;
            EXPECT_TRUE(dialog.madeVisible.IsWindowVisible()) << round;
            EXPECT_FALSE(box.GetDlgItem(2001)->IsWindowVisible()) << round;
            EXPECT_FALSE(box.GetDlgItem(2001)->GetStyle() & WS_VISIBLE) << round;
            EXPECT_FALSE(dialog.made.IsWindowVisible()) << round;
            box.ShowWindow(SW_HIDE);
        }
        ShowAndActivateForTests(box);
        dialog.made.ShowWindow(SW_SHOW);
        EXPECT_TRUE(dialog.made.IsWindowVisible());
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.hiddenAtInit);
}

TEST_F(DialogTest, OnInitDialogMayEndTheDialogBeforeItShows)
{
    class AtOnce : public FilingDialog
    {
        bool OnInitDialog() override
        {
            FilingDialog::OnInitDialog();
            EndDialog(274);
            return true;
        }
    } dialog;
    EXPECT_EQ(dialog.DoModal(), 274); // nothing asked: the dialog never came up
}

TEST_F(DialogTest, ADialogWithoutADefinitionFailsWithMinusOne)
{
    CDialog dialog(4711);
    EXPECT_EQ(dialog.DoModal(), -1);
}

// ---- Keys, the title bar's close, help ----

class DialogKeysTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        ASSERT_TRUE(dialog.Create(9001));
        ASSERT_TRUE(ShowAndActivateForTests(dialog));
    }
    void TearDown() override
    {
        dialog.DestroyWindow();
        DialogTest::TearDown();
    }
    FilingDialog dialog;
};

TEST_F(DialogKeysTest, TheFocusStartsOnTheFirstTabStopAndTabMovesOn)
{
    EXPECT_EQ(CWnd::GetFocus(), dialog.GetDlgItem(1001));
    SimulateKeystroke(*CWnd::GetFocus(), VK_TAB);
    EXPECT_EQ(CWnd::GetFocus(), dialog.GetDlgItem(1002));
    SimulateKeystroke(*CWnd::GetFocus(), VK_TAB);
    EXPECT_EQ(CWnd::GetFocus(), dialog.GetDlgItem(1003));
    SetKeyStateForTests(VK_SHIFT, true);
    SimulateKeystroke(*CWnd::GetFocus(), VK_TAB);
    SetKeyStateForTests(VK_SHIFT, false);
    EXPECT_EQ(CWnd::GetFocus(), dialog.GetDlgItem(1002));
    // Tab typed nothing into the edit it left.
    EXPECT_EQ(dialog.GetDlgItemText(1002), "2");
}

TEST_F(DialogKeysTest, EnterPressesTheDefaultButtonAndEscCancels)
{
    // The first edit's text is selected when it takes the focus: typing replaces it.
    SimulateTyping(*dialog.GetDlgItem(1001), "Jones");
    SimulateKeystroke(*dialog.GetDlgItem(1001), VK_RETURN);
    EXPECT_EQ(dialog.okCalls, 1);
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
    EXPECT_EQ(dialog.name, "Jones");
    dialog.ShowWindow(SW_SHOW);

    // The default moves to another button.
    dialog.SetDefID(1037);
    EXPECT_EQ(dynamic_cast<CButton*>(dialog.GetDlgItem(IDOK))->GetButtonStyle() & BS_TYPEMASK, BS_PUSHBUTTON);
    dialog.GetDlgItem(1001)->SetFocus();
    SimulateKeystroke(*dialog.GetDlgItem(1001), VK_RETURN);
    EXPECT_EQ(dialog.GetEndCode(), 1037);

    dialog.ShowWindow(SW_SHOW);
    dialog.GetDlgItem(1001)->SetFocus();
    SimulateKeystroke(*dialog.GetDlgItem(1001), VK_ESCAPE);
    EXPECT_EQ(dialog.GetEndCode(), IDCANCEL);
}

// A push button with the focus takes the default look (and Enter presses it); while
// another control has the focus the default button has the look again.
TEST_F(DialogKeysTest, TheDefaultLookFollowsTheFocusedPushButtonAndEnterPressesIt)
{
    const auto looksDefault = [this](int id) {
        return dynamic_cast<CButton*>(dialog.GetDlgItem(id))->GetButtonStyle() == BS_DEFPUSHBUTTON;
    };
    const struct
    {
        int focus;
        int lookAndEnter;
    } rows[] = {{1001, IDOK}, {IDCANCEL, IDCANCEL}, {1037, 1037}, {1003, IDOK}, {IDOK, IDOK}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.focus);
        ASSERT_TRUE(ShowAndActivateForTests(dialog));
        dialog.GetDlgItem(row.focus)->SetFocus();
        for (int id : {IDOK, IDCANCEL, IDHELP, 1037})
            EXPECT_EQ(looksDefault(id), id == row.lookAndEnter) << id;
        SimulateKeystroke(*CWnd::GetFocus(), VK_RETURN);
        for (int i = 0; i < 100 && dialog.IsWindowVisible(); ++i) {
            Sleep(5);
            PumpWaitingMessages(); // a pressed button is animated first
        }
        EXPECT_EQ(dialog.GetEndCode(), row.lookAndEnter);
    }
    // Tab moves the look along with the focus, and back to OK past the last button.
    ASSERT_TRUE(ShowAndActivateForTests(dialog));
    dialog.GetDlgItem(IDHELP)->SetFocus();
    EXPECT_TRUE(looksDefault(IDHELP));
    SimulateKeystroke(*CWnd::GetFocus(), VK_TAB);
    EXPECT_EQ(CWnd::GetFocus(), dialog.GetDlgItem(1037));
    EXPECT_TRUE(looksDefault(1037));
    EXPECT_FALSE(looksDefault(IDHELP));
    SimulateKeystroke(*CWnd::GetFocus(), VK_TAB);
    EXPECT_EQ(CWnd::GetFocus(), dialog.GetDlgItem(1001));
    EXPECT_TRUE(looksDefault(IDOK));
    EXPECT_FALSE(looksDefault(1037));
}

// Every kind of control that takes the focus shows that it has it: its picture with the
// focus differs from its picture without.
TEST_F(DialogKeysTest, TheFocusedControlShowsAFocusMark)
{
    for (int id : {1001, 1003, 1004, 1006, IDCANCEL, 1037}) {
        SCOPED_TRACE(id);
        CWnd& control = *dialog.GetDlgItem(id);
        dialog.GetDlgItem(id == 1001 ? 1002 : 1001)->SetFocus();
        if (id == IDCANCEL || id == 1037) {
            // A push button takes the default look with the focus: compare it with that
            // look alone.
            dynamic_cast<CButton*>(&control)->SetButtonStyle(BS_DEFPUSHBUTTON);
        }
        PumpWaitingMessages();
        const WindowImage without = CaptureWindow(control);
        control.SetFocus();
        PumpWaitingMessages();
        const WindowImage with = CaptureWindow(control);
        ASSERT_EQ(with.argb.size(), without.argb.size());
        EXPECT_NE(with.argb, without.argb);
    }
}

// A dialog opened from a dialog takes the activation, and its first control the focus,
// before the first dialog hears that it lost the activation; once the second is gone, the
// first gets the keyboard back on the control that had it (the button that opened the
// second), not on the control it started with.
TEST_F(DialogKeysTest, TheFocusComesBackToTheControlThatHadItWhenTheDialogIsActivatedAgain)
{
    CWnd& later = *dialog.GetDlgItem(1037);
    later.SetFocus();
    PumpWaitingMessages();
    ASSERT_EQ(CWnd::GetFocus(), &later);
    FilingDialog second(&dialog);
    ASSERT_TRUE(second.Create(9001, &dialog));
    ASSERT_TRUE(ShowAndActivateForTests(second));
    ASSERT_EQ(CWnd::GetFocus(), second.GetDlgItem(1001));
    second.DestroyWindow();
    PumpWaitingMessages();
    ASSERT_TRUE(ShowAndActivateForTests(dialog)); // as the window manager hands it back
    EXPECT_EQ(CWnd::GetFocus(), &later);
}

// SetFocus in a dialog that is not active chooses the control that takes the keyboard
// when it is next activated (the page of a help window brought forward, the button that
// opened a dialog now closed), not the control that had it before.
TEST_F(DialogKeysTest, AControlGivenTheFocusWhileTheDialogIsNotActiveHasItOnceActivated)
{
    FilingDialog other;
    ASSERT_TRUE(other.Create(9001));
    ASSERT_TRUE(ShowAndActivateForTests(other));
    ASSERT_EQ(CWnd::GetFocus(), other.GetDlgItem(1001));
    dialog.GetDlgItem(1037)->SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), other.GetDlgItem(1001)) << "SetFocus took the keyboard from the active dialog";
    ASSERT_TRUE(ShowAndActivateForTests(dialog));
    EXPECT_EQ(CWnd::GetFocus(), dialog.GetDlgItem(1037));
    other.DestroyWindow();
}

TEST_F(DialogKeysTest, ArrowsMoveInsideARadioGroupAndAltPressesAMnemonic)
{
    dialog.GetDlgItem(1005)->SetFocus();
    SimulateKeystroke(*dialog.GetDlgItem(1005), VK_UP);
    EXPECT_EQ(CWnd::GetFocus(), dialog.GetDlgItem(1004));
    EXPECT_EQ(dialog.IsDlgButtonChecked(1004), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(dialog.IsDlgButtonChecked(1005), static_cast<UINT>(BST_UNCHECKED));

    // Alt+C: the label "&Copies:" sends the focus to its edit.
    SetKeyStateForTests(VK_MENU, true);
    SimulateKeystroke(dialog, 'C');
    EXPECT_EQ(CWnd::GetFocus(), dialog.GetDlgItem(1002));
    // Alt+L: the button "&Later" is pressed (the toolkit animates the press first).
    SimulateKeystroke(dialog, 'L');
    SetKeyStateForTests(VK_MENU, false);
    for (int i = 0; i < 100 && dialog.GetEndCode() != 1037; ++i) {
        Sleep(10);
        PumpWaitingMessages();
    }
    EXPECT_EQ(dialog.GetEndCode(), 1037);
}

// Alt with a letter that marks no control does nothing: the edit with the focus keeps its
// text, selected or not, and the focus stays.
TEST_F(DialogKeysTest, AnAltLetterThatMarksNoControlTypesNothing)
{
    CWnd& name = *dialog.GetDlgItem(1001);
    name.SetWindowText("Pat");
    name.SetFocus();
    for (const bool selected : {true, false}) {
        SCOPED_TRACE(selected ? "selected" : "caret at the end");
        name.SendMessage(EM_SETSEL, selected ? 0 : 3, 3);
        SetKeyStateForTests(VK_MENU, true);
        for (const UINT letter : {'Z', 'K', 'O'}) // "OK" has no underlined letter
            SimulateKeystroke(name, letter);
        SetKeyStateForTests(VK_MENU, false);
        EXPECT_EQ(dialog.GetDlgItemText(1001), "Pat");
        EXPECT_EQ(CWnd::GetFocus(), &name);
        EXPECT_EQ(dialog.GetEndCode(), -1);
    }
}

// A letter typed while a button has the focus is a mnemonic, as with Alt; in an edit it
// is typed.
TEST_F(DialogKeysTest, ALetterTypedOnAButtonPressesTheButtonItMarks)
{
    dialog.GetDlgItem(1001)->SetFocus();
    SimulateTyping(*dialog.GetDlgItem(1001), "l");
    EXPECT_EQ(dialog.GetDlgItemText(1001), "l");
    EXPECT_EQ(dialog.GetEndCode(), -1);
    dialog.GetDlgItem(IDCANCEL)->SetFocus();
    SimulateKeystroke(*dialog.GetDlgItem(IDCANCEL), 'L');
    for (int i = 0; i < 100 && dialog.GetEndCode() != 1037; ++i) {
        Sleep(10);
        PumpWaitingMessages();
    }
    EXPECT_EQ(dialog.GetEndCode(), 1037);
}

TEST_F(DialogKeysTest, TheTitleBarsCloseIsCancelUnlessCancelIsDisabled)
{
    dialog.GetDlgItem(IDCANCEL)->EnableWindow(false);
    dialog.SendMessage(WM_CLOSE);
    EXPECT_EQ(dialog.GetEndCode(), -1);
    EXPECT_TRUE(IsWindow(dialog.GetSafeHwnd()));
    dialog.GetDlgItem(IDCANCEL)->EnableWindow(true);
    dialog.SendMessage(WM_CLOSE);
    EXPECT_EQ(dialog.GetEndCode(), IDCANCEL);
    EXPECT_TRUE(IsWindow(dialog.GetSafeHwnd())); // ended, not destroyed
}

namespace {

class HelpApp : public CWinApp
{
public:
    HelpApp() : CWinApp("Brelix 2007")
    {
        MapCommand(ID_HELP, [this] { ++help; });
        MapCommand(32951, [this] { ++programHelp; });
    }
    int help = 0;
    int programHelp = 0;
};

} // namespace

TEST_F(DialogKeysTest, TheHelpButtonAndCommandsTheDialogLeaveReachTheApplication)
{
    HelpApp app;
    static_cast<CButton*>(dialog.GetDlgItem(IDHELP))->Click();
    EXPECT_EQ(app.help, 1);
    // A dialog's own help command (as the password dialogs send) goes on to the application.
    dialog.SendMessage(WM_COMMAND, 32951);
    EXPECT_EQ(app.programHelp, 1);
    EXPECT_EQ(dialog.GetEndCode(), -1);
}

// A command the dialog leaves goes to its owner window first, and to the application
// only when the owner has no handler for it either.
TEST_F(DialogTest, CommandsTheDialogLeavesGoToItsOwnerBeforeTheApplication)
{
    HelpApp app;
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    int ownerCalls = 0;
    owner.MapCommand(32951, [&] { ++ownerCalls; });
    FilingDialog dialog;
    ASSERT_TRUE(dialog.Create(9001, &owner));
    dialog.SendMessage(WM_COMMAND, 32951);
    EXPECT_EQ(ownerCalls, 1);
    EXPECT_EQ(app.programHelp, 0);
    dialog.SendMessage(WM_COMMAND, ID_HELP); // the owner has none: the application's
    EXPECT_EQ(app.help, 1);
    dialog.DestroyWindow();
    owner.DestroyWindow();
}

// A modeless dialog shown over a window that is then disabled (a wait box holding its
// owner's input) keeps its own input: its Later button takes a click; its owner's
// disabling leaves the dialog's own state, and so does enabling the owner again.
TEST_F(DialogTest, AModelessDialogTakesInputWhileItsOwnerIsDisabled)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    FilingDialog dialog;
    ASSERT_TRUE(dialog.Create(9001, &owner));
    dialog.ShowWindow(SW_SHOW);
    owner.EnableWindow(false);
    CWnd& later = *dialog.GetDlgItem(1037);
    SimulateClick(later, later.GetClientRect().CenterPoint());
    EXPECT_EQ(dialog.GetEndCode(), 1037);

    // A dialog disabled of its own stays so through its owner's enabling.
    dialog.EnableWindow(false);
    owner.EnableWindow(true);
    EXPECT_FALSE(dialog.IsWindowEnabled());
    dialog.DestroyWindow();
    owner.DestroyWindow();
}

// A window of its own on the desktop (WS_EX_APPWINDOW: the help) that the main window
// owns takes clicks while a dialog modal to the main window runs, and the main window
// does not; a dialog run from it blocks both; it goes with its owner.
TEST_F(DialogTest, AWindowOfItsOwnTakesInputWhileADialogHoldsItsOwner)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    CWnd own;
    ASSERT_TRUE(own.CreateEx(WS_EX_APPWINDOW, nullptr, "Help", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                             CRect(320, 0, 620, 200), &owner, 0));
    EXPECT_EQ(own.GetOwner(), &owner);
    int ownerClicks = 0;
    int ownClicks = 0;
    CButton ownerButton;
    CButton ownButton;
    ASSERT_TRUE(
        ownerButton.Create("Owner's", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 40), &owner, 101));
    ASSERT_TRUE(ownButton.Create("Own", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 40), &own, 102));
    owner.MapCommand(101, [&] { ++ownerClicks; });
    own.MapCommand(102, [&] { ++ownClicks; });
    owner.ShowWindow(SW_SHOW);
    own.ShowWindow(SW_SHOW);
    // As the window system delivers a click: a window a modal dialog blocks hears none.
    const auto click = [](CButton& button) {
        CPoint point = button.GetClientRect().CenterPoint();
        button.ClientToScreen(&point);
        SimulateWindowSystemClick(*button.GetParent(), point);
        PumpWaitingMessages();
    };

    ModalScript script;
    script.Answer([&](ModalRequest& r) {
        EXPECT_TRUE(ShowAndActivateForTests(*r.window));
        click(ownerButton);
        click(ownButton);
        EXPECT_EQ(CWnd::GetActiveWindow(), &own);
        return IDCANCEL;
    });
    FilingDialog held(&owner);
    EXPECT_EQ(held.DoModal(), IDCANCEL);
    EXPECT_EQ(ownerClicks, 0) << "a click reached the window the dialog holds";
    EXPECT_EQ(ownClicks, 1) << "the window of its own took no click";

    // Asked for in the window of its own, a dialog stands over it and holds every window.
    script.Answer([&](ModalRequest& r) {
        EXPECT_TRUE(ShowAndActivateForTests(*r.window));
        EXPECT_EQ(r.window->GetParent(), &own);
        click(ownerButton);
        click(ownButton);
        return IDCANCEL;
    });
    ASSERT_TRUE(ShowAndActivateForTests(own));
    FilingDialog fromOwn;
    EXPECT_EQ(fromOwn.DoModal(), IDCANCEL);
    EXPECT_EQ(ownerClicks, 0);
    EXPECT_EQ(ownClicks, 1);
    EXPECT_EQ(script.Count(), 2u);

    const HWND ownHandle = own.GetSafeHwnd();
    owner.DestroyWindow();
    EXPECT_FALSE(IsWindow(ownHandle)) << "the window of its own outlived its owner";
}

// ---- Property sheets ----

namespace {

// A page that records what the sheet asks of it.
class RecordingPage : public CPropertyPage
{
public:
    RecordingPage(UINT id, std::vector<std::string>& log, std::string name)
        : CPropertyPage(id), m_log(log), m_name(std::move(name))
    {}
    bool refuseToLeave = false;
    bool refuseToApply = false;
    std::string text;
    bool checked = false;

    bool OnSetActive() override
    {
        m_log.push_back(m_name + " active");
        return CPropertyPage::OnSetActive();
    }
    bool OnKillActive() override
    {
        m_log.push_back(m_name + " leave");
        return !refuseToLeave && CPropertyPage::OnKillActive();
    }
    bool OnApply() override
    {
        m_log.push_back(m_name + " apply");
        return !refuseToApply && CPropertyPage::OnApply();
    }
    void OnReset() override { m_log.push_back(m_name + " reset"); }

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        if (GetTemplateId() == 9011)
            DDX_Text(dx, 1101, text);
        if (GetTemplateId() == 9013)
            DDX_Check(dx, 1301, checked);
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

class PropertySheetTest : public DialogTest
{
protected:
    std::vector<std::string> log;
    RecordingPage first{9011, log, "first"};
    RecordingPage second{9012, log, "second"};
    RecordingPage third{9013, log, "third"};
    CPropertySheet sheet{"Print Center"};

    void SetUp() override
    {
        DialogTest::SetUp();
        sheet.AddPage(&first);
        sheet.AddPage(&second);
        sheet.AddPage(&third);
    }
};

} // namespace

TEST_F(PropertySheetTest, OpensOnItsStartPageAndOkAppliesTheShownPagesInOrder)
{
    sheet.m_psh.nStartPage = 2;
    ModalScript script;
    script.Answer([&](ModalRequest& request) {
        EXPECT_EQ(request.kind, ModalKind::PropertySheet);
        EXPECT_EQ(request.title, "Print Center");
        EXPECT_EQ(request.window, &sheet);
        EXPECT_EQ(sheet.GetActiveIndex(), 2);
        EXPECT_EQ(sheet.GetActivePage(), &third);
        EXPECT_EQ(sheet.GetTabControl()->GetCurSel(), 2);
        EXPECT_EQ(sheet.GetTabControl()->GetItemText(0), "First");
        // Only the shown page exists; the controls the handler sees are its.
        EXPECT_EQ(first.GetSafeHwnd(), nullptr);
        EXPECT_EQ(request.controlValues.count(1301), 1u);
        request.controlValues[1301] = BST_CHECKED;
        return IDOK;
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(third.checked);
    EXPECT_EQ(log, (std::vector<std::string>{"third active", "third leave", "third apply"}));

    // Again, visiting the first page too: both apply, in page order.
    log.clear();
    script.Answer([&](ModalRequest&) {
        EXPECT_TRUE(sheet.SetActivePage(0));
        first.GetDlgItem(1101)->SetWindowText("Form 1040");
        return IDOK;
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(first.text, "Form 1040");
    EXPECT_EQ(log, (std::vector<std::string>{"third active", "third leave", "first active", "first leave",
                                             "first apply", "third apply"}));
}

TEST_F(PropertySheetTest, APageThatRefusesKeepsTheSheetWhereItIs)
{
    ModalScript script;
    script
        .Answer([&](ModalRequest&) {
            first.refuseToLeave = true;
            EXPECT_FALSE(sheet.SetActivePage(1));
            EXPECT_EQ(sheet.GetActiveIndex(), 0);
            first.refuseToLeave = false;
            EXPECT_TRUE(sheet.SetActivePage(1));
            second.refuseToApply = true;
            return IDOK;
        })
        .Answer([&](ModalRequest&) {
            // OK was refused by the second page's apply: it shows again.
            EXPECT_EQ(sheet.GetActiveIndex(), 1);
            return IDCANCEL;
        });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(log,
              (std::vector<std::string>{"first active", "first leave", "first leave", "second active", "second leave",
                                        "first apply", "second apply", "first reset", "second reset"}));
}

TEST_F(PropertySheetTest, ApplyIsAvailableOnlyAfterAChange)
{
    ModalScript script;
    script.Answer([&](ModalRequest&) {
        CWnd* apply = sheet.GetDlgItem(ID_APPLY_NOW);
        EXPECT_NE(apply, nullptr);
        EXPECT_FALSE(apply->IsWindowEnabled());
        first.SetModified();
        EXPECT_TRUE(apply->IsWindowEnabled());
        EXPECT_TRUE(sheet.PressButton(PSBTN_APPLYNOW));
        EXPECT_FALSE(apply->IsWindowEnabled());
        return IDCANCEL;
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(log, (std::vector<std::string>{"first active", "first leave", "first apply", "first reset"}));
}

TEST_F(PropertySheetTest, CtrlTabTurnsThePagesRoundAndCtrlShiftTabBack)
{
    ModalScript script;
    script.Answer([&](ModalRequest&) {
        EXPECT_TRUE(ShowAndActivateForTests(sheet));
        first.GetDlgItem(1101)->SetFocus();
        const auto ctrlTab = [](bool shift) {
            SetKeyStateForTests(VK_CONTROL, true);
            SetKeyStateForTests(VK_SHIFT, shift);
            SimulateKeystroke(*CWnd::GetFocus(), VK_TAB);
            SetKeyStateForTests(VK_SHIFT, false);
            SetKeyStateForTests(VK_CONTROL, false);
        };
        const struct
        {
            bool shift;
            int page;
            int focus; // the new page's first control takes the focus
        } steps[] = {{false, 1, 1201}, {false, 2, 1301}, {false, 0, 1101}, {true, 2, 1301}, {true, 1, 1201}};
        for (const auto& step : steps) {
            ctrlTab(step.shift);
            EXPECT_EQ(sheet.GetActiveIndex(), step.page);
            EXPECT_EQ(sheet.GetTabControl()->GetCurSel(), step.page);
            CWnd* focus = CWnd::GetFocus();
            EXPECT_EQ(focus ? focus->GetDlgCtrlID() : -1, step.focus);
            if (!focus)
                break;
        }
        return IDCANCEL;
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

// ---- Common dialogs ----

TEST_F(DialogTest, TheFileDialogIsAnsweredWithAPathAndChecksItAsThePlatformWould)
{
    const std::string folder = TestFolder();
    ASSERT_TRUE(WriteFileAtomically(TestPath("Smith.bx7"), std::string("x")));
    {
        // Open: the filter, folder and title reach the handler; a missing file is
        // refused with the platform's message and the dialog asks again.
        ModalScript script;
        script
            .Answer([&](ModalRequest& request) {
                EXPECT_EQ(request.kind, ModalKind::FileOpen);
                EXPECT_EQ(request.title, "Open");
                EXPECT_EQ(request.initialFolder, folder);
                EXPECT_EQ(request.filter, "2007 Tax Return Files (*.bx7, *.bk7)|*.bx7;*.bk7||");
                request.fileName = PathJoin(folder, "Jones.bx7");
                return IDOK;
            })
            .Answer(IDOK)
            .AnswerFile("Smith"); // typed without the extension, relative to the folder
        CFileDialog dialog(true, "bx7", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                           "2007 Tax Return Files (*.bx7, *.bk7)|*.bx7;*.bk7||");
        dialog.m_ofn.lpstrInitialDir = folder;
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetPathName(), PathJoin(folder, "Smith.bx7"));
        EXPECT_EQ(dialog.GetFileName(), "Smith.bx7");
        EXPECT_EQ(dialog.GetFileTitle(), "Smith");
        EXPECT_EQ(dialog.GetFileExt(), "bx7");
        EXPECT_EQ(script.Texts()[1], "Jones.bx7\nFile not found.\nCheck the file name and try again.");
    }
    {
        // Save over an existing file asks first; No asks for another name, Cancel gives up.
        ModalScript script;
        script.AnswerFile(TestPath("Smith.bx7")).Answer(IDNO).Answer(IDCANCEL);
        CFileDialog dialog(false, "bx7", "Smith.bx7", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           "Returns (*.bx7)|*.bx7||");
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        ASSERT_EQ(script.Count(), 3u);
        EXPECT_EQ(script.ShownModals()[0].title, "Save As");
        EXPECT_EQ(script.Texts()[1], "Smith.bx7 already exists.\nDo you want to replace it?");
    }
    {
        // A caller's text on the OK button; the folder must exist.
        class BackupDialog : public CFileDialog
        {
        public:
            BackupDialog() : CFileDialog(false, "bk7", nullptr, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, nullptr) {}
            void OnInitDone() override { SetControlText(IDOK, "Backup"); }
        } dialog;
        ModalScript script;
        script
            .Answer([](ModalRequest& request) {
                EXPECT_EQ(request.controlTexts[IDOK], "Backup");
                request.fileName = "/no/such/folder/Smith.bk7";
                return IDOK;
            })
            .Answer(IDOK)
            .AnswerFile(TestPath("Smith.bk7"));
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetPathName(), TestPath("Smith.bk7"));
        EXPECT_EQ(script.Texts()[1], "/no/such/folder\nPath does not exist.\nCheck the path and try again.");
    }
    EXPECT_EQ(CFileDialog::ParseFilter("A (*.a)|*.a|All Files (*.*)|*.*||"),
              (std::vector<std::pair<std::string, std::string>>{{"A (*.a)", "*.a"}, {"All Files (*.*)", "*.*"}}));
}

TEST_F(DialogTest, ThePrintDialogChoosesAPrinterOrAFileAndMakesItsContext)
{
    ModalScript script;
    script.Answer(IDCANCEL).Answer([&](ModalRequest& request) {
        EXPECT_EQ(request.kind, ModalKind::Print);
        request.fileName = TestPath("printed.pdf");
        request.copies = 2;
        request.fromPage = 2;
        request.toPage = 3;
        return IDOK;
    });
    CPrintDialog dialog(false, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetCopies(), 2);
    EXPECT_TRUE(dialog.PrintRange());
    EXPECT_EQ(dialog.GetFromPage(), 2);
    EXPECT_EQ(dialog.GetToPage(), 3);
    EXPECT_EQ(dialog.GetDeviceName(), TestPath("printed.pdf"));
    std::unique_ptr<CPrinterDC> dc = dialog.CreatePrinterDC();
    ASSERT_NE(dc, nullptr);
    ASSERT_GT(dc->StartDoc("test"), 0);
    dc->StartPage();
    dc->TextOut(100, 100, "Form 1040");
    dc->EndPage();
    dc->EndDoc();
    dc.reset();
    EXPECT_GT(GetFileSize(TestPath("printed.pdf")), 0);

    // Print setup asks the same way and keeps no page range.
    script.Answer([](ModalRequest& request) {
        EXPECT_EQ(request.kind, ModalKind::PrintSetup);
        request.printerName = "Office";
        return IDOK;
    });
    CPrintDialog setup(true);
    ASSERT_EQ(setup.DoModal(), IDOK);
    EXPECT_EQ(setup.GetPrinterSetup().printerName, "Office");
    EXPECT_FALSE(setup.PrintRange());
}

TEST_F(DialogTest, TheColorDialogStartsFromAColourAndAnswersOne)
{
    ModalScript script;
    script.Answer([](ModalRequest& request) {
        EXPECT_EQ(request.kind, ModalKind::Color);
        EXPECT_EQ(request.color, RGB(255, 255, 255));
        request.color = RGB(10, 20, 30);
        return IDOK;
    });
    CColorDialog dialog(0x02FFFFFF, CC_RGBINIT | CC_FULLOPEN);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetColor(), RGB(10, 20, 30));
}
