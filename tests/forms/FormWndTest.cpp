// The form window against the stand-in federal module, worked as a user would: typing,
// the keyboard's way through a form, clicks on each kind of record, refused entries,
// the calendar, overrides and the SSN warning, and the module's values drawn again.

#include "core/FormLayout.h"
#include "core/Helpers.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "core/TaxDate.h"
#include "core/TaxModule.h"
#include "forms/FormDialogHooks.h"
#include "forms/FormFieldRules.h"
#include "interview/FieldEditSeams.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/framework/WinApp.h"
#include "platform/testing/TestDC.h"
#include "platform/testing/TestInput.h"
#include "platform/testing/TestPaint.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/PaintDC.h"
#include "tests/forms/FormWndTesting.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/support/ModalScript.h"
#include "ui/Messages.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace {

std::string Text(CFormField* field)
{
    return TextOf(field);
}

// An amount as Form 1040 (whole dollars) shows it on screen.
std::string FormatMoneyText(int64_t cents)
{
    return FormatMoney(kMoneyWholeDollars | kMoneyZeroCents, cents);
}

} // namespace

TEST_F(FormWndTest, LoadingShowsTheCopyAndFocusesItsFirstField)
{
    Show("USF1040");
    ASSERT_FALSE(wnd.GetLayout().IsEmpty());
    EXPECT_TRUE(Copy("USF1040")->TestFlag(COPY_SHOWN));
    EXPECT_EQ(CurrentName(), "TPFName");
    EXPECT_TRUE(wnd.GetFieldEdit().IsWindowVisible());
    EXPECT_EQ(CWnd::GetFocus(), &wnd.GetFieldEdit());
    EXPECT_TRUE(Drawn("U.S. Individual Income Tax Return"));
}

// A form opened for direct entry has the keyboard in the first box the user types into:
// not in a figure the module works out or a name it carries from the parent form, where
// the first key would be refused or ask to override it. From there Tab goes on in order.
TEST_F(FormWndTest, AFormOpensOnTheFirstFieldTheUserTypesInto)
{
    // A copy made under the ones before it (each shown copy left empty goes with its
    // window, so the chain is made again for each).
    const auto under = [this](std::vector<const char*> chain) {
        CFormCopy* parent = nullptr;
        for (const char* form : chain) {
            CFormCopy* copy = NewCopy(Forms(), form);
            if (copy && parent)
                copy->SetParent(parent, 1);
            parent = copy;
        }
        return parent;
    };
    struct Row
    {
        std::vector<const char*> chain;
        const char* first;
        std::vector<const char*> tabs; // where Tab goes from there
    };
    const Row rows[] = {
        {{"USF1040"}, "TPFName", {"TPMInit", "TPLName"}},
        {{"USSCHC"}, "PRINCIPAL", {"BUSNAME", "BusEIN", "AcctMethod"}},
        // The business's name, carried from Schedule C, comes first on the worksheet.
        {{"USSCHC", "USF4562", "USWDEPR"}, "ASSETNAME", {"DPIS", "LIFE"}},
        // So does the property on the listed-property worksheet.
        {{"USSCHC", "USF4562", "USWDEPR", "USWLISTED"}, "TOTALMILES", {"BUSMILES", "BUSPCT"}},
        // The property, its date acquired and basis come from the asset.
        {{"USSCHC", "USF4562", "USWDEPR", "USDBUSASSDEPR"}, "SOLD", {"SALES", "BASIS"}},
        {{"USWPriorYr"}, "PYWages", {"PYInterest"}},
        {{"USDW2"}, "EmpSSN", {"Spouse", "EIN"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.chain.back());
        CFormCopy* copy = row.chain.size() == 1 && Copy(row.chain[0]) ? Copy(row.chain[0]) : under(row.chain);
        ASSERT_NE(copy, nullptr);
        Show(copy);
        EXPECT_EQ(CurrentName(), row.first);
        EXPECT_EQ(CWnd::GetFocus(), &wnd.GetFieldEdit());
        for (const char* next : row.tabs) {
            Press(VK_TAB);
            EXPECT_EQ(CurrentName(), next);
        }
        wnd.SendMessage(UWM_UNLOADFORM, 1);
    }

    // On every stand-in form: no box the user types into comes before the one the form
    // opens on, and that one takes what is typed as it stands.
    for (const StandInForm& form : StandInForms()) {
        SCOPED_TRACE(form.name);
        ASSERT_TRUE(LoadStandInForm(form));
        const auto& items = wnd.GetLayout().items;
        const auto typed = [&](size_t i) {
            CFormField* field = wnd.GetBinding().FieldOf(i);
            return (items[i].type == kLayoutEntry || items[i].type == kLayoutChoice) && items[i].visible &&
                   !items[i].IsExitPlace() && field && !field->TestFlag(FLD_PROTECTED | FLD_NOFOCUS) &&
                   (!field->TestFlag(FLD_CALCULATED) || field->TestFlag(FLD_ENTERABLE | FLD_OVERRIDDEN));
        };
        WORD firstTyped = 0;
        for (size_t i = 0; i < items.size(); ++i)
            if (typed(i) && (firstTyped == 0 || items[i].item < firstTyped))
                firstTyped = WORD(items[i].item);
        if (firstTyped != 0)
            EXPECT_EQ(wnd.GetCurrentItem(), firstTyped);
        else
            EXPECT_NE(wnd.GetCurrentItem(), 0) << "the form opens with no field current";
        wnd.SendMessage(UWM_UNLOADFORM, 1);
    }
}

TEST_F(FormWndTest, TypedEntriesAreStoredAsTheFocusMovesOn)
{
    Show("USF1040");
    Type("Dana");
    Press(VK_TAB);
    CFormCopy* copy = Copy("USF1040");
    EXPECT_EQ(Text(Field(copy, "TPFName")), "Dana");
    EXPECT_TRUE(Field(copy, "TPFName")->TestFlag(FLD_ENTRYMARK));
    EXPECT_TRUE(copy->TestFlag(COPY_EDITMARK));
    EXPECT_EQ(CurrentName(), "TPMInit");

    // The SSN's mask puts the dashes in as the digits are typed.
    ClickField("SSN");
    EXPECT_EQ(CurrentName(), "SSN");
    Type("123456789");
    EXPECT_EQ(EditorText(), "123-45-6789");
    Press(VK_RETURN);
    EXPECT_EQ(Text(Field(copy, "SSN")), "123-45-6789");
    EXPECT_EQ(CurrentName(), "SPFName");
}

// Where each key takes the focus from each kind of record of the stand-in Form 1040. In
// the field edit and the list, Tab and Enter go on and Shift+Tab back (the edit also
// takes Up and Down, and keeps Left and Right for its text); on a mark the window itself
// holds the keys: Tab, Enter, Right and Down go on, Shift+Tab, Left and Up go back.
TEST_F(FormWndTest, KeyboardNavigation)
{
    struct Step
    {
        const char* from;
        int occurrence;
        UINT key;
        bool shift;
        const char* to;
    };
    const Step steps[] = {
        {"TPFName", 0, VK_TAB, false, "TPMInit"},
        {"TPMInit", 0, VK_TAB, true, "TPFName"},
        {"TPMInit", 0, VK_RETURN, false, "TPLName"},
        {"TPMInit", 0, VK_DOWN, false, "TPLName"},
        {"TPMInit", 0, VK_UP, false, "TPFName"},
        {"TPMInit", 0, VK_LEFT, false, "TPMInit"},
        {"TPMInit", 0, VK_RIGHT, false, "TPMInit"},
        {"Zip", 0, VK_TAB, false, "PresElecTP"},
        {"PresElecTP", 0, VK_TAB, true, "Zip"},
        {"PresElecSP", 0, VK_RETURN, false, "FS1"},
        {"FS1", 0, VK_RIGHT, false, "FS2"},
        {"FS1", 0, VK_DOWN, false, "FS2"},
        {"FS1", 0, VK_TAB, false, "FS2"},
        {"FS2", 0, VK_LEFT, false, "FS1"},
        {"FS2", 0, VK_UP, false, "FS1"},
        {"FS2", 0, VK_TAB, true, "FS1"},
        {"DepSSN", 1, VK_TAB, false, "DepRel"},
        {"DepRel", 0, VK_TAB, false, "DepDOB"},
        {"DepRel", 0, VK_RETURN, false, "DepDOB"},
        {"DepDOB", 1, VK_TAB, false, "DepCTC"},
        {"DepRel", 0, VK_TAB, true, "DepSSN"},
        // The hidden "Modified" between the pages never takes the focus: it is passed
        // over both ways.
        {"L37", 0, VK_TAB, false, "L38"},
        {"L38", 0, VK_TAB, true, "L37"},
        // The ends stay where they are.
        {"PrepPhone", 0, VK_TAB, false, "PrepPhone"},
        {"TPFName", 0, VK_TAB, true, "TPFName"},
    };
    Show("USF1040");
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.shift ? "Shift+" : "") + std::to_string(step.key) + " from " + step.from);
        ASSERT_TRUE(wnd.FocusItem(WORD(wnd.GetLayout().items[RecordOf(step.from, step.occurrence)].item), TRUE));
        ASSERT_EQ(CurrentName(), step.from);
        SetKeyStateForTests(VK_SHIFT, step.shift);
        Press(step.key);
        SetKeyStateForTests(VK_SHIFT, false);
        EXPECT_EQ(CurrentName(), step.to);
    }

    // Page Down and Page Up on a mark scroll by the window's height.
    wnd.MoveWindow(0, 0, 900, 300);
    wnd.SendMessage(WM_VSCROLL, SB_TOP);
    wnd.FocusItem(WORD(wnd.GetLayout().items[RecordOf("FS1")].item), FALSE);
    Press(VK_NEXT);
    EXPECT_EQ(wnd.GetScrollPos(SB_VERT), wnd.GetClientRect().Height());
    Press(VK_PRIOR);
    EXPECT_EQ(wnd.GetScrollPos(SB_VERT), 0);
}

// On the worksheets that set worked-out figures beside typed ones, Tab goes from one
// typed figure to the next: the figures worked out are passed over both ways, so the
// keys typed after Tab are never refused as going into a protected field.
TEST_F(FormWndTest, TabPassesTheFiguresAWorksheetWorksOut)
{
    struct Step
    {
        const char* form;
        const char* from;
        bool shift;
        const char* to;
    };
    const Step steps[] = {
        {"USWPriorYr", "PYWages", false, "PYInterest"},
        {"USWPriorYr", "PYInterest", true, "PYWages"},
        {"USWPriorYr", "PYTotalTax", false, "PYPayments"},
        {"USF1040X", "A1", false, "A2"},
        {"USF1040X", "A2", false, "A4"},
        {"USF1040X", "A6", false, "A7"},
        {"USF1040X", "A7", false, "C7"},
        {"USF1040X", "C7", false, "A9"},
        {"USWJtVsSep", "TPShare", false, "TPDeps"},
        {"USWJtVsSep", "TPDeps", true, "TPShare"},
    };
    ASSERT_NE(Forms()->CreateCopy(FormId("USF1040X"), 0, 0), nullptr);
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.form) + (step.shift ? " Shift+Tab from " : " Tab from ") + step.from);
        Show(step.form);
        ASSERT_TRUE(wnd.FocusItem(WORD(wnd.GetLayout().items[RecordOf(step.from)].item), TRUE));
        SetKeyStateForTests(VK_SHIFT, step.shift);
        Press(VK_TAB);
        SetKeyStateForTests(VK_SHIFT, false);
        EXPECT_EQ(CurrentName(), step.to);
    }
}

TEST_F(FormWndTest, AClickOnEachKindOfRecord)
{
    Show("USF1040");
    CFormCopy* copy = Copy("USF1040");

    // An entry: the editor stands over its box.
    ClickField("City");
    EXPECT_EQ(CurrentName(), "City");
    CRect editor = wnd.GetFieldEdit().GetWindowRect();
    wnd.ScreenToClient(&editor);
    const CRect box = wnd.ClientRectOfRecord(RecordOf("City"));
    EXPECT_NEAR(editor.left, box.left, 1);
    EXPECT_NEAR(editor.bottom, box.bottom, 1);

    // A list: its choices in the list box, the choice taken when the focus moves on.
    ClickField("DepRel", 0);
    EXPECT_EQ(CurrentName(), "DepRel");
    CFieldComboBox& list = wnd.GetChoiceBox();
    ASSERT_TRUE(list.IsWindowVisible());
    EXPECT_FALSE(wnd.GetFieldEdit().IsWindowVisible());
    EXPECT_EQ(list.GetLBText(1), "Daughter");
    EXPECT_EQ(CWnd::GetFocus(), &list);
    Press(VK_DOWN);
    Press(VK_DOWN);
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_TRUE(list.IsChanged());
    Press(VK_TAB);
    EXPECT_EQ(Field(copy, "DepRel", 1)->GetChoiceIndex(), 1);
    EXPECT_TRUE(Drawn("Daughter"));

    // A radio button chooses within its group; a check box toggles.
    ClickField("FS3");
    EXPECT_EQ(Field(copy, "FS3")->GetCheck(), 1);
    EXPECT_EQ(Field(copy, "FS1")->GetCheck(), 0);
    ClickField("FS4");
    EXPECT_EQ(Field(copy, "FS4")->GetCheck(), 1);
    EXPECT_EQ(Field(copy, "FS3")->GetCheck(), 0);
    ClickField("PresElecSP");
    EXPECT_EQ(Field(copy, "PresElecSP")->GetCheck(), 1);
    EXPECT_TRUE(Field(copy, "PresElecSP")->TestFlag(FLD_ENTRYMARK));
    Press(VK_SPACE); // Space toggles the current mark as a click does
    EXPECT_EQ(Field(copy, "PresElecSP")->GetCheck(), 0);

    // Text is no field: a click on it changes nothing.
    const WORD before = wnd.GetCurrentItem();
    SimulateClick(wnd, wnd.ClientRectOfRecord(1).CenterPoint()); // the form number "1040"
    EXPECT_EQ(wnd.GetCurrentItem(), before);
}

// The W-2's box 12 code at every zoom level: its list stands on the code's own box,
// grown at most into the blank beside it (its choices drop down as wide as they are),
// so boxes 11 and 12 stay in sight; when the focus leaves it for another window, the
// list goes and the code chosen is drawn.
TEST_F(FormWndTest, AListStaysInItsBoxAndGoesWhenTheFocusLeaves)
{
    CFormCopy* w2 = NewCopy(Forms(), "USDW2");
    ASSERT_TRUE(w2);
    wnd.EnableZoom();
    CEdit elsewhere; // a control beside the form in the same window
    ASSERT_TRUE(elsewhere.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 60, 20), &top, 77));
    CFieldComboBox& list = wnd.GetChoiceBox();
    for (int level = 0; level <= 2; ++level) {
        SCOPED_TRACE(level);
        Settings().WriteSettingInt("DATA", "FORMZOOMLEVEL", level);
        Show(w2);
        ClickField("Code1");
        ASSERT_EQ(CurrentName(), "Code1");
        ASSERT_TRUE(list.IsWindowVisible());
        CRect shown = list.GetWindowRect();
        wnd.ScreenToClient(&shown);
        const CRect box = wnd.ClientRectOfRecord(RecordOf("Code1"));
        EXPECT_LE(shown.left, box.left);
        EXPECT_GE(shown.right, box.right);
        for (const char* beside : {"Other1", "NonQual"}) {
            CRect covered;
            EXPECT_FALSE(covered.IntersectRect(CRect(shown.left, shown.top, shown.right, box.bottom),
                                               wnd.ClientRectOfRecord(RecordOf(beside))))
                << beside;
        }
        // The codes are read whole when the list drops down.
        CClientDC dc(&list);
        CFont* old = dc.SelectObject(list.GetFont());
        EXPECT_GE(list.GetDroppedWidth(), dc.GetTextExtent(list.GetLBText(0)).cx);
        dc.SelectObject(old);

        // A code chosen, then a click elsewhere: the list goes, the code is kept and drawn.
        Press(VK_DOWN);
        Press(VK_DOWN);
        ASSERT_TRUE(list.IsChanged());
        SimulateClick(elsewhere, CPoint(5, 5));
        PumpWaitingMessages();
        EXPECT_EQ(CWnd::GetFocus(), &elsewhere);
        EXPECT_FALSE(list.IsWindowVisible());
        EXPECT_EQ(Field(w2, "Code1")->GetChoiceIndex(), 1);
        EXPECT_TRUE(Drawn("B"));
        // Back to the form: the list comes with the focus.
        ClickField("Code1");
        EXPECT_TRUE(list.IsWindowVisible());
        EXPECT_EQ(CWnd::GetFocus(), &list);
        Field(w2, "Code1")->SetChoiceIndex(-1);
        wnd.SendMessage(UWM_UNLOADFORM, 1);
    }
    elsewhere.DestroyWindow();
}

// A choice is stored the same by either way of committing it: the focus moving on, and
// the commit protocol (a command, a close, another copy); either way the parent hears
// of the store, as it does of a typed entry's.
TEST_F(FormWndTest, AChoiceIsStoredAndToldByEitherWayOfCommitting)
{
    CFormCopy* w2 = NewCopy(Forms(), "USDW2");
    ASSERT_TRUE(w2);
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"the focus moving on", [this] { Press(VK_TAB); }},
        {"the commit protocol", [this] { EXPECT_EQ(wnd.SendMessage(UWM_COMMITFIELD), 1); }},
    };
    for (const auto& [way, commit] : ways) {
        SCOPED_TRACE(way);
        Field(w2, "Code1")->SetChoiceIndex(-1);
        Show(w2);
        ClickField("Code1");
        ASSERT_TRUE(wnd.GetChoiceBox().IsWindowVisible());
        Press(VK_DOWN);
        Press(VK_DOWN);
        top.fieldsCommitted = 0;
        commit();
        EXPECT_EQ(Field(w2, "Code1")->GetChoiceIndex(), 1);
        EXPECT_EQ(top.fieldsCommitted, 1);
        EXPECT_FALSE(wnd.GetChoiceBox().IsChanged());
        wnd.SendMessage(UWM_UNLOADFORM, 1);
    }
}

// The W-2's box 12 codes are sentences in a box for two letters: the closed list shows
// the code chosen ("D"), whole, as the form prints it, and the dropped list the
// sentences whole. The field stores the choice as before: its value is the code a
// saved return holds, and a return saved with a code shows it. At every zoom level.
TEST_F(FormWndTest, ABox12CodeIsReadWholeInItsClosedList)
{
    CFormCopy* w2 = NewCopy(Forms(), "USDW2");
    ASSERT_TRUE(w2);
    wnd.EnableZoom();
    CFieldComboBox& list = wnd.GetChoiceBox();
    const auto fits = [&](const std::string& text) {
        CClientDC dc(&list);
        CFont* old = dc.SelectObject(list.GetFont());
        const int width = dc.GetTextExtent(text).cx;
        dc.SelectObject(old);
        return width <= list.GetFieldTextRect().Width();
    };
    for (int level = 0; level <= 2; ++level) {
        SCOPED_TRACE(level);
        Settings().WriteSettingInt("DATA", "FORMZOOMLEVEL", level);
        // As a saved return loads it, by its code.
        Field(w2, "Code2")->SetText("AA");
        Show(w2);
        ClickField("Code1");
        ASSERT_TRUE(list.IsWindowVisible());
        for (int k = 0; k < list.GetCount(); ++k) {
            list.SetCurSel(k);
            const std::string code = list.GetFieldText();
            EXPECT_EQ(list.GetLBText(k).rfind(code + " - ", 0), 0u) << list.GetLBText(k);
            EXPECT_TRUE(fits(code)) << code << " in " << list.GetFieldTextRect().Width();
        }
        list.SetCurSel(-1);
        {
            CClientDC dc(&list);
            CFont* old = dc.SelectObject(list.GetFont());
            for (int k = 0; k < list.GetCount(); ++k)
                EXPECT_GE(list.GetDroppedWidth(), dc.GetTextExtent(list.GetLBText(k)).cx);
            dc.SelectObject(old);
        }
        // Chosen from the keyboard, and Tab: the choice is stored, its code what is saved.
        for (int k = 0; k < 4; ++k)
            Press(VK_DOWN);
        EXPECT_EQ(list.GetFieldText(), "D");
        Press(VK_TAB);
        EXPECT_EQ(Field(w2, "Code1")->GetChoiceIndex(), 3);
        EXPECT_EQ(Text(Field(w2, "Code1")), "D");
        EXPECT_TRUE(Drawn("D"));
        ClickField("Code2");
        ASSERT_TRUE(list.IsWindowVisible());
        EXPECT_EQ(list.GetFieldText(), "AA");
        EXPECT_EQ(list.GetLBText(list.GetCurSel()), "AA - Designated Roth contributions to a section 401(k) plan");
        Field(w2, "Code1")->SetChoiceIndex(-1);
        Field(w2, "Code2")->SetChoiceIndex(-1);
        wnd.SendMessage(UWM_UNLOADFORM, 1);
    }
}

// A list being edited shows each of its choices whole in its closed box, beside the
// drop-down button (its letters made smaller, as a value on paper is, where the box is
// narrow): "5-year property" read "5-year prop". At every zoom level.
TEST_F(FormWndTest, AListShowsEachChoiceWholeInItsBox)
{
    struct Row
    {
        std::vector<const char*> chain;
        const char* list;
    };
    const Row rows[] = {
        {{"USSCHC", "USF4562", "USWDEPR"}, "LIFE"},
        {{"USSCHC", "USF4562", "USWDEPR"}, "CONV"},
        {{"USSCHC", "USF4562", "USWDEPR"}, "METHOD"},
        {{"USSCHC"}, "AcctMethod"},
        {{"USF1040"}, "DepRel"},
    };
    wnd.EnableZoom();
    CFieldComboBox& list = wnd.GetChoiceBox();
    for (int level = 0; level <= 2; ++level) {
        Settings().WriteSettingInt("DATA", "FORMZOOMLEVEL", level);
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.list) + " at zoom level " + std::to_string(level));
            CFormCopy* copy = Copy(row.chain[0]);
            if (row.chain.size() > 1 || !copy) {
                copy = nullptr;
                for (const char* form : row.chain) {
                    CFormCopy* made = NewCopy(Forms(), form);
                    if (made && copy)
                        made->SetParent(copy, 1);
                    copy = made;
                }
            }
            ASSERT_NE(copy, nullptr);
            Show(copy);
            ClickField(row.list);
            ASSERT_EQ(CurrentName(), row.list);
            ASSERT_TRUE(list.IsWindowVisible());
            // Closed, it stands on its own box, grown (at natural size, where the letters
            // can be no smaller) only into the blank beside it: no other box is covered.
            CRect shown = list.GetWindowRect();
            wnd.ScreenToClient(&shown);
            const CRect own = wnd.ClientRectOfRecord(RecordOf(row.list));
            EXPECT_LE(shown.left, own.left);
            EXPECT_GE(shown.right, own.right);
            const auto& items = wnd.GetLayout().items;
            for (size_t i = 0; i < items.size(); ++i) {
                CRect covered;
                if (i != RecordOf(row.list) && items[i].IsField() && items[i].visible &&
                    items[i].type != kLayoutHidden && !items[i].IsExitPlace()) {
                    EXPECT_FALSE(covered.IntersectRect(CRect(shown.left, own.top, shown.right, own.bottom),
                                                       wnd.ClientRectOfRecord(i)))
                        << items[i].name;
                }
            }
            const int room = list.GetFieldTextRect().Width();
            CClientDC dc(&list);
            CFont* old = dc.SelectObject(list.GetFont());
            for (int k = 0; k < list.GetCount(); ++k) {
                EXPECT_LE(dc.GetTextExtent(list.GetLBText(k)).cx, room) << list.GetLBText(k);
                list.SetCurSel(k);
                EXPECT_EQ(list.GetFieldText(), list.GetLBText(k)) << "the closed box shows the choice itself";
            }
            dc.SelectObject(old);
            wnd.SendMessage(UWM_UNLOADFORM, 1);
        }
    }
}

TEST_F(FormWndTest, ARefusedEntryStaysWithItsHint)
{
    Show("USF1040");
    CFormCopy* copy = Copy("USF1040");
    ClickField("SSN");
    Type("12");
    Press(VK_TAB);
    EXPECT_EQ(CurrentName(), "SSN") << "the focus stays on a refused entry";
    EXPECT_EQ(EditorText(), "12");
    EXPECT_EQ(Text(Field(copy, "SSN")), "");
    EXPECT_TRUE(wnd.GetHintWnd().IsWindowVisible());
    EXPECT_EQ(wnd.GetHintWnd().GetWindowText(), "Please enter a SSN as ###-##-####");
    // The hint stands beside the editor, off the spouse's SSN under it (where Tab goes).
    CRect hint = wnd.GetHintWnd().GetWindowRect(), editor = wnd.GetFieldEdit().GetWindowRect();
    wnd.ScreenToClient(&hint);
    wnd.ScreenToClient(&editor);
    CRect near = editor, meets;
    near.InflateRect(3, 3);
    EXPECT_TRUE(meets.IntersectRect(hint, near));
    EXPECT_FALSE(meets.IntersectRect(hint, wnd.ClientRectOfRecord(RecordOf("SPSSN"))));
    // The commit of a command or a close is refused the same way.
    EXPECT_EQ(wnd.SendMessage(UWM_COMMITFIELD, 0, 1), 0);

    // Put right, it is stored and the hint goes.
    wnd.GetFieldEdit().SetSel(0, -1);
    Type("123456789");
    EXPECT_EQ(wnd.SendMessage(UWM_COMMITFIELD, 0, 1), 1);
    EXPECT_EQ(Text(Field(copy, "SSN")), "123-45-6789");
    Press(VK_TAB);
    EXPECT_FALSE(wnd.GetHintWnd().IsWindowVisible());
}

// A refused key's hint stands beside its box and inside the window, and leaves the box
// Tab goes to next in sight: in a column of amounts (the W-2's boxes, the 1040's
// lines) that is the box under it, where the user goes on typing. Every amount the user
// types into on every stand-in form.
TEST_F(FormWndTest, ARefusedEntrysHintLeavesTheNextBoxInSight)
{
    int refused = 0;
    for (const StandInForm& form : StandInForms()) {
        SCOPED_TRACE(form.name);
        ASSERT_TRUE(LoadStandInForm(form));
        const auto& items = wnd.GetLayout().items;
        // The record that has the focus for an item.
        const auto recordOf = [&](WORD item) {
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i].IsField() && WORD(items[i].item) == item && items[i].visible &&
                    wnd.GetBinding().FieldOf(i))
                    return std::optional<size_t>(i);
            return std::optional<size_t>();
        };
        const auto scroll = [&] { return CSize(wnd.GetScrollPos(SB_HORZ), wnd.GetScrollPos(SB_VERT)); };
        for (size_t step = 0; step < items.size(); ++step) {
            const WORD item = wnd.GetCurrentItem();
            const std::optional<size_t> at = recordOf(item);
            CFormField* field = at ? wnd.GetBinding().FieldOf(*at) : nullptr;
            CRect hint;
            CSize scrolled;
            if (field && items[*at].type == kLayoutEntry && field->GetType() == FIELD_MONEY &&
                !field->TestFlag(FLD_PROTECTED | FLD_CALCULATED | FLD_NOFOCUS) && wnd.GetFieldEdit().IsWindowVisible()) {
                SCOPED_TRACE(items[*at].name);
                Type("x");
                EXPECT_TRUE(wnd.GetHintWnd().IsWindowVisible());
                hint = wnd.GetHintWnd().GetWindowRect();
                wnd.ScreenToClient(&hint);
                CRect box = wnd.ClientRectOfRecord(*at);
                box.NormalizeRect();
                CRect inside, near = box;
                near.InflateRect(3, 3);
                EXPECT_TRUE(inside.IntersectRect(hint, wnd.GetClientRect()) && inside == hint) << "in the window";
                EXPECT_TRUE(inside.IntersectRect(hint, near)) << "beside its box";
                scrolled = scroll();
                ++refused;
            }
            Press(VK_TAB);
            if (wnd.GetCurrentItem() == item)
                break;
            if (hint.IsRectEmpty())
                continue;
            // The box Tab went to, where it stood when the hint showed.
            const std::optional<size_t> next = recordOf(wnd.GetCurrentItem());
            ASSERT_TRUE(next);
            CRect box = wnd.ClientRectOfRecord(*next);
            box.NormalizeRect();
            box.OffsetRect(scroll() - scrolled);
            CRect covered;
            EXPECT_FALSE(covered.IntersectRect(hint, box))
                << items[*next].name << " under the hint of " << items[*recordOf(item)].name;
        }
        wnd.SendMessage(UWM_UNLOADFORM, 1);
    }
    EXPECT_GT(refused, 40);
}

// The hint under a field says why a key or an entry was refused; it goes as soon as the
// field takes what comes next, a key or a paste by any way, rather than standing over
// the form while the user types on.
TEST_F(FormWndTest, AHintGoesAsSoonAsTheFieldTakesInput)
{
    Show("USF1040");
    CFieldEdit& editor = wnd.GetFieldEdit();
    // Something to paste, copied from the first name as the user would.
    editor.SetWindowText("123456789");
    editor.SetSel(0, -1);
    editor.SendMessage(WM_COPY);
    editor.SetWindowText("");
    editor.SetModify(false);
    enum class Refused
    {
        Key,   // a letter typed into the number
        Entry, // a number cut short, committed
    };
    enum class Taken
    {
        Digit,
        Backspace,
        MenuPaste,
        ShiftInsert,
    };
    struct Row
    {
        const char* name;
        Refused refused;
        Taken taken;
    };
    const Row rows[] = {
        {"a key after a refused key", Refused::Key, Taken::Digit},
        {"a key after a refused entry", Refused::Entry, Taken::Digit},
        {"Backspace after a refused entry", Refused::Entry, Taken::Backspace},
        {"a paste from the menu after a refused key", Refused::Key, Taken::MenuPaste},
        {"Shift+Insert after a refused entry", Refused::Entry, Taken::ShiftInsert},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClickField("SSN");
        editor.SetSel(0, -1);
        Press(VK_DELETE);
        if (row.refused == Refused::Key) {
            Type("x");
        } else {
            Type("12");
            Press(VK_TAB);
        }
        ASSERT_EQ(CurrentName(), "SSN");
        ASSERT_TRUE(wnd.GetHintWnd().IsWindowVisible());
        const std::string before = EditorText();
        switch (row.taken) {
        case Taken::Digit:
            Type("3");
            break;
        case Taken::Backspace:
            Press(VK_BACK);
            break;
        case Taken::MenuPaste:
            editor.SetSel(0, -1);
            editor.SendMessage(WM_PASTE);
            break;
        case Taken::ShiftInsert:
            editor.SetSel(0, -1);
            SetKeyStateForTests(VK_SHIFT, true);
            Press(VK_INSERT);
            SetKeyStateForTests(VK_SHIFT, false);
            break;
        }
        EXPECT_NE(EditorText(), before) << "the field took it";
        EXPECT_FALSE(wnd.GetHintWnd().IsWindowVisible());
        // Another refused key brings it back.
        Type("x");
        EXPECT_TRUE(wnd.GetHintWnd().IsWindowVisible());
        editor.SetSel(0, -1);
        Press(VK_DELETE);
        Press(VK_TAB);
    }
}

TEST_F(FormWndTest, TheModulesRecalculatedValuesAreDrawn)
{
    Show("USF1040");
    CFormCopy* copy = Copy("USF1040");
    ClickField("L21");
    Type("1234");
    // Committed by the commit protocol (a menu command): stored, recalculated, drawn.
    EXPECT_EQ(wnd.SendMessage(UWM_COMMITFIELD), 1);
    EXPECT_EQ(Field(copy, "L21")->GetMoney(), 123400);
    EXPECT_EQ(Field(copy, "L22")->GetMoney(), 123400);
    Press(VK_TAB);
    ASSERT_EQ(CurrentName(), "L22");
    EXPECT_EQ(EditorText(), "1,234.00");
    const std::vector<std::string> texts = DrawnTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "1,234.00"), 3) << "lines 21, 37 and 38 (22 is in the editor)";

    // An emptied amount counts as no entry again.
    ClickField("L21");
    wnd.GetFieldEdit().SetSel(0, -1);
    Press(VK_DELETE);
    Press(VK_TAB);
    EXPECT_EQ(Field(copy, "L21")->GetMoney(), 0);
    EXPECT_FALSE(Field(copy, "L21")->TestFlag(FLD_ENTRYMARK));
    EXPECT_EQ(Field(copy, "L22")->GetMoney(), 0);
}

TEST_F(FormWndTest, TheCalendarPicksADate)
{
    Settings().WriteSettingInt("DATA", "CALENDAR", 1);
    Show("USF1040");
    ClickField("TPSignDate");
    CPopupCalendar& calendar = ThePopupCalendar();
    ASSERT_TRUE(calendar.IsOpen());
    EXPECT_TRUE(calendar.IsWindowVisible());
    // Under the date's editor.
    const CRect editor = wnd.GetFieldEdit().GetWindowRect();
    EXPECT_EQ(calendar.GetWindowRect().TopLeft(), CPoint(editor.left, editor.bottom));

    // Picking a day writes it into the field at once.
    SYSTEMTIME day;
    day.wYear = 2008;
    day.wMonth = 4;
    day.wDay = 15;
    calendar.SetCurSel(day);
    NMSELCHANGE pick;
    pick.hdr.hwndFrom = calendar.GetSafeHwnd();
    pick.hdr.code = MCN_SELECT;
    pick.stSelStart = pick.stSelEnd = day;
    calendar.GetParent()->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&pick.hdr));
    EXPECT_EQ(CTaxDate(Field(Copy("USF1040"), "TPSignDate")->GetDate()).GetText(), "04/15/2008");

    // Leaving the field closes it; a refused date closes it too.
    Press(VK_TAB);
    EXPECT_FALSE(calendar.IsOpen());
}

TEST_F(FormWndTest, NoCalendarInTheWindowViewOrWithTheOptionOff)
{
    Show("USF1040");
    ClickField("TPSignDate");
    EXPECT_FALSE(ThePopupCalendar().IsOpen()) << "the option is off";
    wnd.SendMessage(UWM_UNLOADFORM, 1);
    wnd.DestroyWindow();
    Settings().WriteSettingInt("DATA", "CALENDAR", 1);
    wnd.SetHostKind(CFormWnd::kWindowViewHost);
    ASSERT_TRUE(wnd.Create(WS_VISIBLE, top.GetClientRect(), &top, 111));
    Show("USF1040");
    ClickField("TPSignDate");
    EXPECT_FALSE(ThePopupCalendar().IsOpen());
}

TEST_F(FormWndTest, ACalculatedFieldIsOverriddenOnlyWhenTheUserSaysSo)
{
    // The forms' own dialogs behind the field editor, as the application installs them.
    FieldEditHooks hooks;
    FillFormDialogHooks(hooks);
    SetFieldEditHooks(hooks);
    // The warning (dialog 242): Cancel, or Override Value and Yes to the question that
    // follows for a return filed electronically.
    ModalScript script;
    int asked = 0;
    const auto warn = [&](int answer) {
        script.Answer([&, answer](ModalRequest& r) {
            EXPECT_EQ(r.resourceId, 242);
            ++asked;
            return answer;
        });
        if (answer == 1027)
            script.Answer(IDYES);
    };
    Show("USF1040");
    CFormCopy* copy = Copy("USF1040");
    CFormField* tax = Field(copy, "L44");
    const int64_t calculated = tax->GetMoney();

    warn(IDCANCEL);
    ClickField("L44");
    Type("5");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(EditorText(), FormatMoneyText(calculated)) << "cancelled: nothing typed";
    warn(1027);
    wnd.GetFieldEdit().SetSel(0, -1);
    Type("5000");
    Press(VK_TAB);
    EXPECT_TRUE(tax->TestFlag(FLD_OVERRIDDEN));
    EXPECT_EQ(tax->GetMoney(), 500000);
    EXPECT_EQ(Field(copy, "L46")->GetMoney(), 500000) << "the module goes on from the override";
    // Drawn in the override's red.
    CTestDC dc(1200, 2000);
    wnd.PrepareMapping(dc);
    wnd.DrawRecords(dc);
    const DrawCall* value = dc.FindText("5,000.00");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->color, RGB(255, 0, 0));

    // Marks pass the same gate: a calculated check box (and radio button) asks first,
    // a protected one refuses with a message.
    CFormField* blind = Field(copy, "TPBlind");
    blind->SetFlag(FLD_CALCULATED, TRUE);
    warn(IDCANCEL);
    ClickField("TPBlind");
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(blind->GetCheck(), 0);
    warn(1027);
    ClickField("TPBlind");
    EXPECT_EQ(blind->GetCheck(), 1);
    EXPECT_TRUE(blind->TestFlag(FLD_OVERRIDDEN));

    CFormField* single = Field(copy, "FS1");
    single->SetFlag(FLD_PROTECTED, TRUE);
    const size_t shown = script.Count();
    script.Answer(IDOK);
    ClickField("FS1");
    ASSERT_EQ(script.Count(), shown + 1);
    EXPECT_EQ(script.Texts().back(), "You may not modify a protected field.");
    EXPECT_EQ(single->GetCheck(), 0);
    EXPECT_EQ(asked, 4);
    SetFieldEditHooks({});
}

TEST_F(FormWndTest, TheSsnWarningComesOnceWhenAnEnteredSsnChanges)
{
    Show("USF1040");
    ModalScript script;
    ClickField("SSN");
    Type("111223333");
    Press(VK_TAB);
    EXPECT_EQ(script.Count(), 0u) << "the first entry warns of nothing";
    ClickField("SSN");
    wnd.GetFieldEdit().SetSel(0, -1);
    script.Answer(IDOK);
    Type("444556666");
    Press(VK_TAB);
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_EQ(script.Texts()[0], kSsnChangeWarning);
    EXPECT_EQ(script.ShownModals()[0].style & MB_ICONINFORMATION, MB_ICONINFORMATION);
    ClickField("SSN");
    wnd.GetFieldEdit().SetSel(0, -1);
    Type("777889999");
    Press(VK_TAB);
    EXPECT_EQ(script.Count(), 1u) << "once in the window's life";
    EXPECT_EQ(Text(Field(Copy("USF1040"), "SSN")), "777-88-9999");
}

// While the SSN warning is up, the window goes on painting and handling what was
// posted to it (as under any message box): the editor stood in the next field's box
// still holding the SSN just typed, as if it had gone into the spouse's name.
TEST_F(FormWndTest, TheSsnWarningShowsOverTheEditorOfTheFieldTheUserMovedTo)
{
    Show("USF1040");
    ModalScript script;
    ClickField("SSN");
    Type("111223333");
    Press(VK_TAB);
    const std::string next = CurrentName();
    ASSERT_NE(next, "SSN");
    ClickField("SSN");
    wnd.GetFieldEdit().SetSel(0, -1);
    std::string shownText, shownIn;
    script.Answer([&](ModalRequest&) {
        PumpWaitingMessages(); // the box's own message loop
        shownText = EditorText();
        shownIn = CurrentName();
        return IDOK;
    });
    Type("444556666");
    Press(VK_TAB);
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_EQ(shownIn, next) << "the move is done when the warning shows";
    EXPECT_EQ(shownText, "") << "the editor holds the field it stands on";
    EXPECT_EQ(Text(Field(Copy("USF1040"), "SSN")), "444-55-6666");
    EXPECT_EQ(CurrentName(), next);
    EXPECT_EQ(EditorText(), "");
    EXPECT_TRUE(wnd.GetFieldEdit().IsWindowVisible());
}

TEST_F(FormWndTest, ACopyWithNothingEnteredGoesWithItsWindow)
{
    CFormCopy* empty = NewCopy(Forms(), "USDW2");
    ASSERT_NE(empty, nullptr);
    const WORD number = empty->GetCopyNumber();
    Show(empty);
    wnd.SendMessage(UWM_UNLOADFORM, 1);
    EXPECT_EQ(Forms()->GetCopy(FormId("USDW2"), number), nullptr);

    CFormCopy* entered = NewCopy(Forms(), "USDW2");
    Show(entered);
    ClickField("EmpName");
    Type("Acme Tools");
    Press(VK_TAB);
    wnd.SendMessage(UWM_UNLOADFORM, 1);
    ASSERT_EQ(Forms()->GetCopy(FormId("USDW2"), entered->GetCopyNumber()), entered);
    EXPECT_FALSE(entered->TestFlag(COPY_SHOWN));

    Show("USF1040"); // a required copy stays
    wnd.SendMessage(UWM_UNLOADFORM, 1);
    EXPECT_NE(Copy("USF1040"), nullptr);
}

TEST_F(FormWndTest, ZoomAndScrolling)
{
    wnd.EnableZoom();
    // At fit width 9400 units fill the window less its scroll bar, and it does not
    // scroll sideways.
    Settings().WriteSettingInt("DATA", "FORMZOOMLEVEL", 2);
    Show("USF1040");
    EXPECT_EQ(wnd.GetZoomLevel(), 2);
    int low = 0, high = 0;
    wnd.GetScrollRange(SB_HORZ, &low, &high);
    EXPECT_EQ(high, 0);
    CTestDC dc;
    wnd.PrepareMapping(dc, false);
    CSize across(9400, 0);
    dc.LPtoDP(&across);
    EXPECT_NEAR(across.cx, wnd.GetWindowRect().Width() - GetSystemMetrics(SM_CXVSCROLL), 8);

    // A window narrower than the form at natural size shows it at natural size, which
    // scrolls sideways.
    wnd.MoveWindow(0, 0, 500, 400);
    Show("USF1040");
    CTestDC natural;
    wnd.PrepareMapping(natural, false);
    EXPECT_EQ(natural.GetViewportExt(), CSize(96, 96));
    wnd.GetScrollRange(SB_HORZ, &low, &high);
    EXPECT_GT(high, 0);

    // Scrolling by line and by wheel; the editor moves with the form.
    wnd.FocusItem(1, FALSE);
    wnd.SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(wnd.GetScrollPos(SB_VERT), 50);
    wnd.SendMessage(WM_VSCROLL, SB_LINEUP);
    EXPECT_EQ(wnd.GetScrollPos(SB_VERT), 0);
    SimulateWheel(wnd, -120, CPoint(100, 100));
    PumpWaitingMessages();
    EXPECT_EQ(wnd.GetScrollPos(SB_VERT), 50);
    const CRect box = wnd.ClientRectOfRecord(RecordOf("TPFName"));
    CRect editor = wnd.GetFieldEdit().GetWindowRect();
    wnd.ScreenToClient(&editor);
    EXPECT_NEAR(editor.left, box.left, 1);
    EXPECT_NEAR(editor.bottom, box.bottom, 1);
}

TEST_F(FormWndTest, WhatTheHostsAsk)
{
    Show("USF1040");
    CFormCopy* copy = Copy("USF1040");
    const WORD form = FormId("USF1040");
    // Go to a field by its number; the locator then names it.
    CFormField* city = Field(copy, "City");
    wnd.SendMessage(UWM_GOTOFIELD, city->GetFieldId(), form);
    EXPECT_EQ(CurrentName(), "City");
    const auto* locator = reinterpret_cast<const FormLocator*>(wnd.SendMessage(UWM_GETFOCUSFIELD));
    ASSERT_NE(locator, nullptr);
    EXPECT_EQ(locator->fieldId, city->GetFieldId());
    EXPECT_EQ(locator->formId, form);
    // Another form's number is not this window's business.
    wnd.SendMessage(UWM_GOTOFIELD, Field(copy, "Zip")->GetFieldId(), FormId("USDW2"));
    EXPECT_EQ(CurrentName(), "City");

    // A page asks how long a text may be: the length the form gives its box.
    EXPECT_EQ(wnd.SendMessage(UWM_LOCATEFIELD, 0, reinterpret_cast<LPARAM>(city)), 22);
    EXPECT_EQ(wnd.SendMessage(UWM_LOCATEFIELD, 0, reinterpret_cast<LPARAM>(Field(copy, "SSN"))), 0);

    // A value typed elsewhere (a page's edit of the field) shows in the editor of the
    // field being edited as it is typed; that edit stores it, this window does not (the
    // page may refuse it).
    const std::string stored = Text(city);
    FieldChangedInfo changed;
    changed.formNumber = form;
    changed.field = city;
    changed.text = "Fresno";
    wnd.SendMessage(UWM_FIELDCHANGED, 0, reinterpret_cast<LPARAM>(&changed));
    EXPECT_EQ(EditorText(), "Fresno");
    EXPECT_FALSE(wnd.GetFieldEdit().GetModify());
    Press(VK_TAB);
    EXPECT_EQ(Text(city), stored);
}

// A value stored by a page's own edit (the interview's box for the field) is drawn on
// the form beside it even when the form has no editor on that field: the page's
// keyboard went on to a button, so no editor of this window moves off the box and
// draws it again.
TEST_F(FormWndTest, AValueStoredElsewhereIsDrawnAgainOnTheForm)
{
    Show("USF1040");
    CFormCopy* copy = Copy("USF1040");
    CFormField* ssn = Field(copy, "SSN");
    const size_t record = RecordOf("SSN");
    ASSERT_NE(CurrentName(), "SSN");
    PumpWaitingMessages();

    const PaintRecorder painted(wnd);
    ssn->SetText("987654321");
    FieldChangedInfo stored;
    stored.formNumber = FormId("USF1040");
    stored.field = ssn;
    wnd.SendMessage(UWM_FIELDCHANGED, kFieldStored, reinterpret_cast<LPARAM>(&stored));
    PumpWaitingMessages();
    EXPECT_TRUE(painted.Painted(wnd.ClientRectOfRecord(record))) << "the SSN's box was not drawn again";
}

namespace {

// A main window that keeps what the form window tells it.
class MainWindowLog : public CWnd
{
public:
    std::vector<std::string> titles;
    std::vector<CFormField*> fieldStates;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UWM_SETFORMTITLE) {
            titles.emplace_back(reinterpret_cast<const char*>(lParam));
            return 0;
        }
        if (message == UWM_SHOWFIELDSTATE) {
            fieldStates.push_back(reinterpret_cast<CFormField*>(lParam));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Makes a window the application's main window for a while.
class MainWindowFor
{
public:
    explicit MainWindowFor(CWnd* wnd)
    {
        if (!AfxGetApp())
            m_app = std::make_unique<CWinApp>("Brelix");
        m_before = AfxGetApp()->m_pMainWnd;
        AfxGetApp()->m_pMainWnd = wnd;
    }
    ~MainWindowFor() { AfxGetApp()->m_pMainWnd = m_before; }

private:
    std::unique_ptr<CWinApp> m_app;
    CWnd* m_before = nullptr;
};

} // namespace

TEST_F(FormWndTest, TheMainWindowHearsTheFormsTitleAndTheCurrentField)
{
    MainWindowLog main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));
    MainWindowFor mainWindow(&main);

    Show("USF1040");
    ASSERT_FALSE(main.titles.empty());
    EXPECT_EQ(main.titles.back(), Federal()->GetTitle() + " " + Federal()->GetFormTitle(FormId("USF1040")));
    ASSERT_FALSE(main.fieldStates.empty());
    EXPECT_EQ(main.fieldStates.back(), Field(Copy("USF1040"), "TPFName"));
    Press(VK_TAB);
    EXPECT_EQ(main.fieldStates.back(), Field(Copy("USF1040"), "TPMInit"));
    wnd.SendMessage(UWM_UNLOADFORM, 1);

    // A copy that says so is titled without the module's title.
    Copy("USF1040")->SetFlag(COPY_NOMODULETITLE, TRUE);
    Show("USF1040");
    EXPECT_EQ(main.titles.back(), Federal()->GetFormTitle(FormId("USF1040")));
    wnd.SendMessage(UWM_UNLOADFORM, 1);
    main.DestroyWindow();
}

// Every form of the stand-in modules loads into the window, draws, and can be gone
// through by Tab alone: each box a user sees and may type or tick in gets the focus on
// the way from the first item to the last.
TEST_F(FormWndTest, TabReachesEveryBoxOfEveryStandInForm)
{
    int walked = 0;
    for (const StandInForm& form : StandInForms()) {
        SCOPED_TRACE(form.name);
        ASSERT_TRUE(LoadStandInForm(form));
        EXPECT_FALSE(DrawnTexts().empty());

        std::set<WORD> boxes;
        const auto& items = wnd.GetLayout().items;
        for (size_t i = 0; i < items.size(); ++i) {
            CFormField* field = wnd.GetBinding().FieldOf(i);
            if (items[i].type != kLayoutHidden && items[i].visible && !items[i].IsExitPlace() && field &&
                !field->TestFlag(FLD_NOFOCUS))
                boxes.insert(WORD(items[i].item));
        }
        // From the first record that takes the focus (the form opens on the first field
        // the user types into, which may come later).
        WORD first = 1;
        while (first < items.size() && !wnd.FocusItem(first, TRUE))
            ++first;
        std::set<WORD> reached{wnd.GetCurrentItem()};
        for (size_t step = 0; step < items.size(); ++step) {
            const WORD before = wnd.GetCurrentItem();
            Press(VK_TAB);
            if (wnd.GetCurrentItem() == before)
                break;
            reached.insert(wnd.GetCurrentItem());
        }
        for (const WORD box : boxes)
            EXPECT_TRUE(reached.count(box)) << "item " << box << " is out of Tab's reach";
        wnd.SendMessage(UWM_UNLOADFORM, 1);
        ++walked;
    }
    EXPECT_GE(walked, 13); // the federal module's ten layouts and California's three
}
