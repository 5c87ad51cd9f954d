// Line-item details: the grid's rules (refused dates and amounts, moving, scrolling)
// and the dialog against the stand-in federal module: rows saved in the return, the
// total, the override warning of a calculated field, Clear, and OK without a change.

#include "core/HostServices.h"
#include "core/HostShell.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxDate.h"
#include "core/TaxModule.h"
#include "forms/DetailedInfoDlg.h"
#include "forms/DetailedWnd.h"
#include "forms/FormCopyNames.h"
#include "platform/draw/GdiObjects.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "tests/forms/FormsTesting.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestEnvironment.h"
#include "ui/Messages.h"

TEST(DetailGridRulesTest, RefusedDatesAndAmountsGetTheirHints)
{
    // Here kind is the number DetailDateRefusal gives for the text, and 0 means the text is not
    // refused, which includes dates that are only partly typed.
    struct DateCase
    {
        const char* text;
        int kind;
    };
    // Two digits are enough to refuse a month, so "13" and "00" give 1 at once, while "12", "12/3"
    // and "1/5/" could still become dates and give 0. Complete texts have numbers of their own:
    // the day 32 gives 2, "99/31/2007" gives 3 and not the month's 1, and 02/30 gives 5, a day its
    // month does not have.
    for (const DateCase& c :
         {DateCase{"13", 1}, DateCase{"00", 1}, DateCase{"12", 0}, DateCase{"12/3", 0}, DateCase{"12/32/2007", 2},
          DateCase{"99/31/2007", 3}, DateCase{"1/5/", 0}, DateCase{"02/30/2007", 5}})
        EXPECT_EQ(DetailDateRefusal(c.text), c.kind) << c.text;
    EXPECT_EQ(DetailHintText(0, 1), "A month must be between 1 and 12.");
    EXPECT_EQ(DetailHintText(0, 0), "Please enter a Date as mm/dd/yyyy");
    // A full date that reads as none: the grid keeps dates with four-digit years.
    EXPECT_EQ(DetailHintText(0, DetailDateRefusal("99/31/2007")), "Enter a date as mm/dd/yyyy");
    // This hint quotes the text it is given, so the caller has to pass what was typed as the third
    // argument. 2007 is not a leap year, hence the 28 days.
    EXPECT_EQ(DetailHintText(0, 5, "02/30/2007"), "There is no 02/30/2007: February 2007 has 28 days.");
    // The first argument is the column: 0 for the date, 1 for the description, 2 for the amount. A
    // description has no rule to explain, so its hint is empty.
    EXPECT_EQ(DetailHintText(1, 0), "");
    EXPECT_EQ(DetailHintText(2, 0), "Please enter a dollar amount between $-999,999,999.99 and $999,999,999.99");

    struct AmountCase
    {
        const char* text;
        bool accepted;
        int64_t cents;
    };
    // Amounts are counted in cents, so 999,999,999.99 becomes 99'999'999'999 and "12.5" becomes
    // 1250. The limit is the same on both sides of zero. "18446744073709551616" is 2 to the power
    // 64, which would wrap to 0 in a 64-bit sum and pass as a small amount if the reader did not
    // stop in time.
    for (const AmountCase& c :
         {AmountCase{" 999,999,999.99 ", true, 99'999'999'999}, AmountCase{"-999999999.99", true, -99'999'999'999},
          AmountCase{"1,000,000,000.00", false, 0}, AmountCase{"-1000000000", false, 0},
          AmountCase{"18446744073709551616", false, 0}, AmountCase{"", true, 0}, AmountCase{"12.5", true, 1250}}) {
        // Starting from -1 shows that the reader really stores a value: the empty text is accepted
        // and has to set 0, not leave the variable as it was.
        int64_t cents = -1;
        EXPECT_EQ(ReadDetailAmount(c.text, cents), c.accepted) << c.text;
        // The amount is compared for accepted texts alone; what a refused text leaves in cents is
        // not part of the rule tested here.
        if (c.accepted) {
            EXPECT_EQ(cents, c.cents) << c.text;
        }
    }
}

TEST(DetailGridRulesTest, TheCurrentCellStepsAndScrollsWithinTheRows)
{
    // Tab from the amount of the last visible row scrolls one row and stays on that row.
    DetailGridPlace place{0, 4, 2};
    // The second argument is the number of visible rows and the third the direction, true for
    // forward. From top 0, row 4, column 2 there is no cell to the right and no visible row below,
    // so top becomes 1 and the column returns to 0.
    ASSERT_TRUE(StepDetailPlace(place, 5, true));
    EXPECT_EQ(place.top, 1);
    EXPECT_EQ(place.row, 4);
    EXPECT_EQ(place.column, 0);
    ASSERT_TRUE(StepDetailPlace(place, 5, false));
    // The step back is checked by its data row, so it does not matter whether the grid scrolls
    // back or moves the cell up within the window.
    EXPECT_EQ(place.DataRow(), 4);
    EXPECT_EQ(place.column, 2);
    // Back from the date of the first visible row scrolls up.
    place = {3, 0, 0};
    ASSERT_TRUE(StepDetailPlace(place, 5, false));
    EXPECT_EQ(place.top, 2);
    EXPECT_EQ(place.column, 2);

    // No step past the last cell or before the first.
    place = {245, 4, 2};
    // With five rows visible, top 245 and row 4 is data row 249, the last of 250. A refused step
    // returns false, which lets a caller tell the end of the grid from a move.
    EXPECT_FALSE(StepDetailPlace(place, 5, true));
    place = {0, 0, 0};
    EXPECT_FALSE(StepDetailPlace(place, 5, false));

    struct ScrollCase
    {
        int top;
        unsigned code;
        int position;
        int expected;
    };
    // Five visible rows of 250 make 245 the largest top. Paging and line steps stop at the ends: a
    // page down from 243 gives 245 and a page up from 2 gives 0. A thumb position past the end is
    // ignored instead of being cut back, so 246 leaves the top at 10.
    for (const ScrollCase& c :
         {ScrollCase{2, SB_PAGEUP, 0, 0}, ScrollCase{0, SB_LINEUP, 0, 0}, ScrollCase{243, SB_PAGEDOWN, 0, 245},
          ScrollCase{245, SB_LINEDOWN, 0, 245}, ScrollCase{10, SB_THUMBTRACK, 246, 10},
          ScrollCase{10, SB_THUMBPOSITION, 30, 30}, ScrollCase{10, SB_BOTTOM, 0, 245}, ScrollCase{10, SB_TOP, 0, 0}})
        EXPECT_EQ(ScrollDetailTop(c.top, c.code, c.position, 5), c.expected) << c.top << " " << c.code;
}

namespace {

// Each test works a real dialog on a W-2 or Form 1040 field. DoModal does not return until the
// dialog is answered, so the work is handed over beforehand as steps that the modal script calls
// while the dialog is open.
class DetailsDialogTest : public FormsTest
{
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        // Cleared after the base has set up its forms, so that a modified return found later in a
        // test comes from the dialog.
        HostShell().SetReturnModified(false);
        w2 = NewCopy(Forms(), "USDW2");
        ASSERT_NE(w2, nullptr);
    }

    // Runs the dialog for a field; each step works the open dialog, the last answers it.
    int Run(CFormField* field, std::vector<std::function<int(CDetailedInfoDlg&)>> steps)
    {
        // The script has to exist for as long as DoModal runs, since it answers the dialog and
        // every box opened over it.
        ModalScript script;
        current = &dialog;
        for (auto& step : steps)
            script.Answer([this, step](ModalRequest& request) {
                // A message box over the dialog is answered by its step too.
                auto* open = dynamic_cast<CDetailedInfoDlg*>(request.window);
                // The cast gives null when the window asking is a message box. The step then
                // receives the dialog underneath, so steps can share one signature.
                return step(open ? *open : *current);
            });
        dialog.m_pField = field;
        FormLocator locator = LocatorOfCopy(field->GetCopy());
        // The copy's locator does not yet say which field is meant, so the field's id is added
        // before the dialog gets it.
        locator.fieldId = field->GetFieldId();
        dialog.m_locator = locator;
        const int result = static_cast<int>(dialog.DoModal());
        // The texts are taken before the script goes out of scope. They stand in the order the
        // windows asked: shown[0] belongs to the dialog, shown[1] to the first box over it.
        shown = script.Texts();
        return result;
    }

    // Types a cell's text as the user would and leaves the cell.
    static void Type(CDetailedInfoDlg& d, const std::string& text)
    {
        d.GetGrid().GetEditor().SetWindowText(text);
        // Text set by code does not count as typing, so the editor is marked as modified by hand;
        // otherwise the grid could take the cell as untouched.
        d.GetGrid().GetEditor().SetModify(true);
        // This moves on to the next cell, so calls in a row fill date, description and amount and
        // then go on with the date of the next row.
        d.GetGrid().SendMessage(UWM_NEXTFIELD, 0);
    }

    CFormCopy* w2 = nullptr;
    // A member and not a local of Run, so that a test can still read its total and its cleared
    // flag after the dialog has closed.
    CDetailedInfoDlg dialog;
    CDetailedInfoDlg* current = nullptr;
    std::vector<std::string> shown;
};

} // namespace

TEST_F(DetailsDialogTest, RowsAreSavedInTheReturnAndTotalled)
{
    CFormField* wages = Field(w2, "wages");
    std::string total;
    // Six calls fill two rows: Tips with 1,250.00, then a row with only an amount, -250.50. The
    // total is therefore 999.50, and empty dates and descriptions do not keep a row from counting.
    const int result = Run(wages, {[&](CDetailedInfoDlg& d) {
                               Type(d, "03/01/2007");
                               Type(d, "Tips");
                               Type(d, "1,250.00");
                               Type(d, "");
                               Type(d, "");
                               Type(d, "-250.50");
                               total = d.GetDlgItemText(CDetailedInfoDlg::kTotal);
                               d.SetDlgItemText(CDetailedInfoDlg::kComment, "From the pay stubs");
                               return IDOK;
                           }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(total, "999.50");
    EXPECT_EQ(dialog.m_strTotal, "999.50");
    EXPECT_FALSE(dialog.m_bDetailsCleared);
    EXPECT_TRUE(HostShell().IsReturnModified());
    DetailList list;
    ASSERT_TRUE(ReadDetailListEntry(theReturnFile, DetailEntryName("DL", wages), list));
    EXPECT_EQ(theReturnFile.GetEntrySize(DetailEntryName("DL", wages)), 281);
    // CTaxDate takes the day first, so 03/01/2007, typed month first, is CTaxDate(1, 3, 2007).
    EXPECT_EQ(GetDetailLine(list, 0).date, CTaxDate(1, 3, 2007).GetDayNumber());
    EXPECT_EQ(GetDetailLine(list, 0).description, "Tips");
    EXPECT_EQ(GetDetailLine(list, 1).amount, -25050);
    EXPECT_EQ(ReadDetailNoteEntry(theReturnFile, DetailEntryName("DN", wages)), "From the pay stubs");

    // Opened again, the rows and the comment are back; OK without a change closes as
    // Cancel and leaves everything alone.
    HostShell().SetReturnModified(false);
    // A second dialog object starts without the first one's members, so what it shows must have
    // been read from the return.
    CDetailedInfoDlg again;
    std::string comment;
    ModalScript script;
    script.Answer([&](ModalRequest& request) {
        comment = request.window->GetDlgItemText(CDetailedInfoDlg::kComment);
        return IDOK;
    });
    again.m_pField = wages;
    again.m_locator = dialog.m_locator;
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    EXPECT_EQ(comment, "From the pay stubs");
    EXPECT_EQ(again.m_strTotal, "999.50");
    EXPECT_FALSE(again.m_bDetailsCleared);
    EXPECT_FALSE(HostShell().IsReturnModified());
}

TEST_F(DetailsDialogTest, ARefusedCellKeepsTheDialogOpenWithItsHint)
{
    bool hintShown = false;
    std::string hint;
    const int result = Run(Field(w2, "wages"), {[&](CDetailedInfoDlg& d) {
                                                    Type(d, "");
                                                    Type(d, "");
                                                    // The text is set without the step to the next cell
                                                    // that Type makes, so the cell is still being edited
                                                    // when OK is pressed and OK itself has to check it.
                                                    d.GetGrid().GetEditor().SetWindowText("1,000,000,000.00");
                                                    d.GetGrid().GetEditor().SetModify(true);
                                                    return IDOK;
                                                },
                                                [&](CDetailedInfoDlg& d) {
                                                    // This step runs only because the refused OK did not
                                                    // close the dialog, which then asks the script for
                                                    // another answer.
                                                    hintShown = (d.GetGrid().GetHint().GetStyle() & WS_VISIBLE) != 0;
                                                    hint = d.GetGrid().GetHint().GetWindowText();
                                                    return IDCANCEL;
                                                }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(hintShown);
    EXPECT_EQ(hint, DetailHintText(2, 0));
    EXPECT_FALSE(theReturnFile.HasEntry(DetailEntryName("DL", Field(w2, "wages"))));
}

TEST_F(DetailsDialogTest, ACalculatedFieldWarnsOnceBeforeTheDetailsAreSaved)
{
    CFormField* tax = Field(Copy("USF1040"), "L44");
    ASSERT_TRUE(tax->TestFlag(FLD_CALCULATED));
    const int result = Run(tax, {[&](CDetailedInfoDlg& d) {
                                     Type(d, "");
                                     Type(d, "Estimate");
                                     Type(d, "300");
                                     return IDOK;
                                 },
                                 [](CDetailedInfoDlg&) { return IDOK; }, // the override warning
                                 [](CDetailedInfoDlg&) { return IDOK; }});
    EXPECT_EQ(result, IDOK);
    // An assertion that stops the test, because the next line indexes shown.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_NE(shown[1].find("overriding this field"), std::string::npos);
    EXPECT_TRUE(theReturnFile.HasEntry(DetailEntryName("DL", tax)));
}

TEST_F(DetailsDialogTest, ClearDeletesTheEntriesAndAsksForAmountsOnly)
{
    CFormField* wages = Field(w2, "wages");
    CFormField* name = Field(w2, "EmpName");
    for (CFormField* field : {wages, name}) {
        theReturnFile.AddEntry(DetailEntryName("DL", field), EncodeDetailEntry([] {
                                   DetailList list{};
                                   // One row without a date, worth 5000 cents, is stored for both
                                   // fields, so the total must fall from 50.00 to 0.00 when it is
                                   // cleared.
                                   SetDetailLine(list, 0, {0, "Bonus", 5000});
                                   return list;
                               }()));
        theReturnFile.AddEntry(DetailEntryName("DN", field), std::string("note"));
    }
    std::string totalAfter;
    CDetailedInfoDlg* open = nullptr;
    const int result = Run(wages, {[&](CDetailedInfoDlg& d) {
                                       open = &d;
                                       return int(CDetailedInfoDlg::kClear);
                                   },
                                   [](CDetailedInfoDlg&) { return IDYES; },
                                   [&](CDetailedInfoDlg& d) {
                                       totalAfter = d.GetDlgItemText(CDetailedInfoDlg::kTotal);
                                       return IDCANCEL;
                                   }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(shown[1], kClearDetailsQuestion);
    EXPECT_EQ(totalAfter, "0.00");
    // Cancel does not undo a Clear: the entries went when the question was answered, so the flag
    // stays set although the result is IDCANCEL.
    EXPECT_TRUE(dialog.m_bDetailsCleared); // the caller treats the field as cleared
    EXPECT_FALSE(theReturnFile.HasEntry(DetailEntryName("DL", wages)));
    EXPECT_FALSE(theReturnFile.HasEntry(DetailEntryName("DN", wages)));

    // A text field is cleared without the question.
    CDetailedInfoDlg other;
    ModalScript script;
    script.Answer(int(CDetailedInfoDlg::kClear)).Answer(IDCANCEL);
    other.m_pField = name;
    other.m_locator = LocatorOfCopy(w2);
    other.m_locator.fieldId = name->GetFieldId();
    other.DoModal();
    // Both answers went to the dialog itself, first Clear and then Cancel. A question in between
    // would have asked for one more.
    EXPECT_EQ(script.Count(), 2u);
    EXPECT_FALSE(theReturnFile.HasEntry(DetailEntryName("DL", name)));
}

TEST_F(DetailsDialogTest, TheDialogAsAUserSeesIt)
{
    constexpr int kInkHeight = 8, kInkWidth = 36;
    theReturnFile.AddEntry(DetailEntryName("DL", Field(w2, "wages")), EncodeDetailEntry([] {
                               DetailList list{};
                               SetDetailLine(list, 0, {CTaxDate(15, 1, 2007).GetDayNumber(), "January pay", 410000});
                               SetDetailLine(list, 1, {CTaxDate(15, 2, 2007).GetDayNumber(), "February pay", 410000});
                               SetDetailLine(list, 2, {0, "Refund of an advance", -12500});
                               return list;
                           }()));
    Run(Field(w2, "wages"), {[&](CDetailedInfoDlg& d) {
            // The waiting paint messages are handled first, so that the picture shows the rows as
            // drawn.
            PumpWaitingMessages();
            // The rows are written as large as the dialog's own labels (8 points): the
            // second row's amount ("4,100.00") is inked as tall and as wide as that size
            // draws it, where the grid's first font gave figures of 6 pixels.
            CDetailedWnd& grid = d.GetGrid();
            const WindowImage picture = CaptureWindow(grid);
            const CRect cell = grid.CellRect(1, 2);
            // The rectangle starts inside out, with left at the cell's right edge and right before
            // its left one, so the first dark pixel sets all four sides. If no pixel is dark, the
            // width and height stay negative and the checks below fail.
            CRect ink(cell.right, cell.bottom, cell.left - 1, cell.top - 1);
            // The outermost pixels of the cell are left out, so that grid lines are not taken for
            // ink.
            for (int y = cell.top + 1; y < cell.bottom - 1; ++y)
                for (int x = cell.left + 1; x < cell.right - 1; ++x) {
                    const COLORREF c = picture.Pixel(x, y);
                    // A pixel counts as ink when its three channels average below 110, which
                    // leaves out the pale edges of smoothed figures.
                    if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 110) {
                        ink.left = std::min<int>(ink.left, x);
                        ink.top = std::min<int>(ink.top, y);
                        // Right and bottom lie one past the last dark pixel, so ink from x = 10 to
                        // x = 45 gives 46 - 10 = 36 pixels.
                        ink.right = std::max<int>(ink.right, x + 1);
                        ink.bottom = std::max<int>(ink.bottom, y + 1);
                    }
                }
            EXPECT_GE(ink.Height(), kInkHeight)
                << "ink " << ink.left << "," << ink.top << " " << ink.Width() << "x" << ink.Height();
            EXPECT_GE(ink.Width(), kInkWidth);
            const std::string path = TestPath("details-dialog.png");
            EXPECT_TRUE(CaptureWindow(d).SavePng(path));
            KeepPicture(path, "details-dialog.png");
            return IDCANCEL;
        }});
}
