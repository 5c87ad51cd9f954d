// Pictures of an interview page bound to the stand-in federal module: entries typed,
// stored and recalculated, and an entry refused with its hint. TAX_SCREENSHOT_DIR keeps
// a copy (the pictures in docs/ are made this way).

#include "interview/TaxEdit.h"
#include "interview/TaxMarkButtons.h"
#include "tests/interview/TaxPageTesting.h"
#include "tests/support/TestEnvironment.h"
#include "ui/HintWnd.h"

#include <cstdlib>

namespace {

constexpr char kInterviewPage[] =
    "<title>Filing status and income</title>"
    "<h2>Filing status and income</h2>"
    "<p>Tell us who you are and what you earned in 2007. Amounts are rounded to whole dollars where the form "
    "asks for them. <a href=\"LEARN MORE/Filing Status\">Learn more about filing status</a></p>"
    "<form><table cellpadding=3>"
    "<tr><td>Your first name</td><td><input field=USF1040.TPFName size=18></td></tr>"
    "<tr><td>Last name</td><td><input field=USF1040.TPLName size=18></td></tr>"
    "<tr><td>Social security number</td><td><input field=USF1040.SSN size=12></td></tr>"
    "<tr><td valign=top>Filing status</td><td>"
    "<input field=USF1040.FS1 name=fs text=\"Single\"><br>"
    "<input field=USF1040.FS2 name=fs text=\"Married filing jointly\"><br>"
    "<input field=USF1040.FS4 name=fs text=\"Head of household\"></td></tr>"
    "<tr><td>Other income</td><td><input field=USF1040.L21 size=12></td></tr>"
    "<tr><td>Estimated tax payments</td><td><input field=USF1040.L65 size=12></td></tr>"
    "<tr><td>Total income (worked out)</td><td><input field=USF1040.L22 size=12></td></tr>"
    "<tr><td>Date you signed</td><td><input field=USF1040.TPSignDate size=12></td></tr>"
    "</table>"
    "<p><input type=button name=IDC_CONTINUE text=Continue src=IDB_MDKBTN rollover focus disable></p></form>";

} // namespace

class TaxPagePictureTest : public TaxPageTest
{
protected:
    CTaxEdit* Edit(size_t control) { return ControlAs<CTaxEditFormControl>(control)->GetEdit(); }
    void Type(size_t control, const std::string& text)
    {
        Edit(control)->SetFocus();
        SimulateTyping(*Edit(control), text);
    }
    void Keep(const std::string& name)
    {
        page.Invalidate();
        page.UpdateWindow();
        PumpWaitingMessages();
        const WindowImage image = CaptureWindow(view);
        ASSERT_GT(image.width, 0);
        EXPECT_TRUE(image.SavePng(TestPath(name)));
        if (const char* dir = std::getenv("TAX_SCREENSHOT_DIR")) {
            EXPECT_TRUE(image.SavePng(std::string(dir) + "/" + name));
        }
    }
    void SetUpPage()
    {
        view.interview = true;
        page.SetBackgroundBitmap("IDB_WHITE");
        LoadPage("USF1040", kInterviewPage);
    }
};

TEST_F(TaxPagePictureTest, AnInterviewPageWithBoundFields)
{
    SetUpPage();
    // Controls: 0 first name, 1 last name, 2 SSN, 3-5 filing status, 6 other income,
    // 7 estimated payments, 8 total income, 9 date, 10 Continue.
    Type(0, "Dana");
    Type(1, "Whitfield");
    Type(2, "123456789");
    SimulateClick(*ControlAs<CTaxRadioButtonFormControl>(4)->GetButton(), CPoint(4, 4));
    Type(6, "12345.67");
    Type(7, "2500");
    Edit(8)->SetFocus(); // committed; the total is worked out by the module
    EXPECT_EQ(Field("USF1040", "L22")->GetMoney(), 1234600);
    EXPECT_EQ(Edit(8)->GetWindowText(), "12,346.00");
    EXPECT_EQ(Edit(6)->GetWindowText(), "12,346.00");
    EXPECT_EQ(Field("USF1040", "FS2")->GetCheck(), 1);
    Edit(9)->SetFocus(); // the worked-out total shows in the calculated fields' blue
    Keep("page-bound-fields.png");
}

TEST_F(TaxPagePictureTest, ARefusedEntryWithItsHint)
{
    SetUpPage();
    Type(6, "800");
    Type(9, "3/15/2007"); // the return is signed in 2008 or later
    SimulateKeystroke(*Edit(9), VK_TAB);
    PumpWaitingMessages();
    ASSERT_TRUE(page.GetHint().IsWindowVisible());
    EXPECT_EQ(page.GetHint().GetWindowText(), "Enter a date between 01/01/2008 and 12/31/2010");
    EXPECT_EQ(Field("USF1040", "TPSignDate")->GetDate(), 0);
    Keep("page-refused-entry.png");
}
