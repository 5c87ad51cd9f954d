// The loan and savings calculators as the user works them: the lists, recomputing while
// typing, the checks of the rate and the date, saved calculations kept with the return,
// and the schedule handed to the page dialog.

#include "print/CalculatorDlg.h"
#include "core/ReturnDataFile.h"
#include "platform/testing/TestInput.h"
#include "platform/testing/TestScreen.h"
#include "platform/window/MessageLoop.h"
#include "tests/print/PrintTesting.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestEnvironment.h"
#include "ui/Messages.h"

namespace {

class CalculatorDlgTest : public PrintTest
{
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        App();
    }
    void TearDown() override
    {
        SetCalculatorScheduleHandler({});
        PrintTest::TearDown();
    }
    // Runs the calculator; work gets the dialog and answers its other modals.
    void Run(int mode, const std::function<void(CCalculatorDlg&)>& work)
    {
        script.Answer([&](ModalRequest& r) {
            auto* dialog = dynamic_cast<CCalculatorDlg*>(r.window);
            EXPECT_NE(dialog, nullptr);
            if (dialog)
                work(*dialog);
            return IDCANCEL;
        });
        RunCalculator(mode);
    }
    static void Type(CCalculatorDlg& d, CEdit& box, const std::string& text)
    {
        box.SetWindowText(text);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(box.GetDlgCtrlID(), EN_CHANGE), 0);
    }
    static void Pick(CCalculatorDlg& d, CComboBox& list, int item)
    {
        list.SetCurSel(item);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(list.GetDlgCtrlID(), CBN_SELCHANGE), 0);
    }
    // Commits a typed text as leaving the box does; the box's text afterwards, and the answer.
    static std::string Commit(CCalculatorDlg& d, CMaskEdit& box, const std::string& text, LRESULT* answer = nullptr)
    {
        box.SetWindowText(text);
        box.SetModify(true);
        const LRESULT result = d.SendMessage(UWM_COMMITFIELD, reinterpret_cast<WPARAM>(box.GetSafeHwnd()), 0);
        if (answer)
            *answer = result;
        return box.GetWindowText();
    }
    static void Click(CCalculatorDlg& d, UINT id) { d.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

    ModalScript script;
};

TEST_F(CalculatorDlgTest, TheLoanCalculatorRecomputesAsTheUserTypesAndKeepsNamedCalculations)
{
    Run(kLoanCalculator, [&](CCalculatorDlg& d) {
        EXPECT_EQ(d.GetWindowText(), "Loan Calculator");
        ASSERT_EQ(d.m_period.GetCount(), 17);
        EXPECT_EQ(d.m_period.GetLBText(0), "3 Months");
        EXPECT_EQ(d.m_period.GetLBText(3), "1 Year");
        EXPECT_EQ(d.m_period.GetLBText(16), "30 Years");
        EXPECT_EQ(d.m_result.GetWindowText(), "0.00");
        Type(d, d.m_amount, "10,000.00");
        Type(d, d.m_rate, "6");
        Pick(d, d.m_period, 3);
        EXPECT_EQ(d.m_result.GetWindowText(), "0.00"); // no frequency yet
        Pick(d, d.m_frequency, 0);
        EXPECT_EQ(d.m_result.GetWindowText(), "860.66");
        Type(d, d.m_rate, "0");
        EXPECT_EQ(d.m_result.GetWindowText(), "833.33");
        Type(d, d.m_rate, "6");
        d.m_description.SetWindowText("Car");
        Commit(d, d.m_firstDate, "2/1/2008");
        ShowAndActivateForTests(d);
        const std::string png = TestPath("calculator-loan.png");
        EXPECT_TRUE(CaptureWindow(d).SavePng(png));
        KeepPicture(png, "calculator-loan.png");
        Click(d, CCalculatorDlg::kSaveId);
        // The same name in other letters replaces the calculation.
        d.m_description.SetWindowText("CAR");
        Pick(d, d.m_frequency, 1);
        Click(d, CCalculatorDlg::kSaveId);
        EXPECT_EQ(d.m_description.GetCount(), 1);
    });
    std::string saved;
    ASSERT_TRUE(theReturnFile.ReadEntry("CALCDATA_LOAN", saved));
    const std::vector<CalculatorRecord> records = UnpackCalculatorRecords(saved);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].amount, 1'000'000);
    EXPECT_EQ(records[0].months, 12);
    EXPECT_EQ(records[0].frequency, 2);
    EXPECT_NE(records[0].firstDate, 0);

    // Opened again: the saved calculation is shown, annual as it was saved.
    Run(kLoanCalculator, [&](CCalculatorDlg& d) {
        EXPECT_EQ(d.m_description.GetWindowText(), "CAR"); // as it was saved last
        EXPECT_EQ(d.m_frequency.GetCurSel(), 1);
        EXPECT_EQ(d.m_rate.GetWindowText(), "6.0000");
        EXPECT_EQ(d.m_firstDate.GetWindowText(), "02/01/2008");
        EXPECT_EQ(d.m_result.GetWindowText(), "10,600.00"); // one annual payment at 6 %
        Click(d, CCalculatorDlg::kClearId);
        EXPECT_EQ(d.m_amount.GetWindowText(), "");
        EXPECT_EQ(d.m_result.GetWindowText(), "0.00");
    });
}

TEST_F(CalculatorDlgTest, RatesAndDatesAreCheckedWhereTheyAreTyped)
{
    Run(kLoanCalculator, [&](CCalculatorDlg& d) {
        LRESULT answer = 0;
        Commit(d, d.m_rate, "100.5", &answer);
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(Commit(d, d.m_rate, "100", &answer), "100.0000");
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(Commit(d, d.m_rate, "0"), "0");
        EXPECT_EQ(Commit(d, d.m_amount, "1234.5"), "1,234.50");
        Commit(d, d.m_firstDate, "13/45/2007", &answer);
        EXPECT_EQ(answer, 0);
        // A rate over 100 typed is not used.
        Type(d, d.m_amount, "1,200.00");
        Pick(d, d.m_period, 3);
        Pick(d, d.m_frequency, 0);
        Type(d, d.m_rate, "0");
        EXPECT_EQ(d.m_result.GetWindowText(), "100.00");
        Type(d, d.m_rate, "250");
        EXPECT_EQ(d.m_result.GetWindowText(), "100.00");
    });
}

// A rate or date refused where it was typed is refused by every action too: the result
// keeps to the last rate accepted, no schedule is shown and nothing is saved; the tip and
// the focus go back to it.
TEST_F(CalculatorDlgTest, EveryActionReadsTheRateAndTheDateThroughTheirChecks)
{
    std::vector<double> scheduledRates;
    SetCalculatorScheduleHandler([&](const CalculatorRecord& record, int) { scheduledRates.push_back(record.rate); });
    Run(kLoanCalculator, [&](CCalculatorDlg& d) {
        ShowAndActivateForTests(d); // the focus goes back to a refused box
        Type(d, d.m_amount, "1,200.00");
        Type(d, d.m_rate, "6");
        Commit(d, d.m_rate, "6");
        Pick(d, d.m_period, 3);
        Pick(d, d.m_frequency, 0);
        EXPECT_EQ(d.m_result.GetWindowText(), "103.28");
        d.m_description.SetWindowText("Boat");
        Type(d, d.m_rate, "101");
        const auto refusedAt = [&](CMaskEdit& box, const char* tip) {
            PumpWaitingMessages();
            EXPECT_EQ(CWnd::GetFocus(), &box);
            EXPECT_EQ(d.m_tips.GetShownText(), tip);
        };
        refusedAt(d.m_rate, "Enter a value between 0.0 and 100.0");
        Pick(d, d.m_frequency, 1);
        Pick(d, d.m_period, 4);
        EXPECT_EQ(d.m_result.GetWindowText(), "654.52"); // two years, annually, at 6 %
        Click(d, CCalculatorDlg::kScheduleId);
        refusedAt(d.m_rate, "Enter a value between 0.0 and 100.0");
        Click(d, CCalculatorDlg::kSaveId);
        refusedAt(d.m_rate, "Enter a value between 0.0 and 100.0");
        EXPECT_EQ(d.m_description.GetCount(), 0);

        // A date refused where it was typed: the result follows the rate, but the
        // schedule and Save wait for the date.
        Type(d, d.m_rate, "0");
        Pick(d, d.m_period, 3);
        Pick(d, d.m_frequency, 0);
        EXPECT_EQ(d.m_result.GetWindowText(), "100.00");
        d.m_firstDate.SetWindowText("13/45/2007");
        Click(d, CCalculatorDlg::kScheduleId);
        refusedAt(d.m_firstDate, "Enter a date as mm/dd/yyyy");
        Click(d, CCalculatorDlg::kSaveId);
        refusedAt(d.m_firstDate, "Enter a date as mm/dd/yyyy");
        EXPECT_EQ(d.m_description.GetCount(), 0);
        // A day its month does not have is named.
        d.m_firstDate.SetWindowText("02/30/2008");
        Click(d, CCalculatorDlg::kSaveId);
        refusedAt(d.m_firstDate, "There is no 02/30/2008: February 2008 has 29 days.");
        EXPECT_EQ(d.m_description.GetCount(), 0);
        EXPECT_TRUE(scheduledRates.empty());

        d.m_firstDate.SetWindowText("02/01/2008");
        Click(d, CCalculatorDlg::kScheduleId);
        Click(d, CCalculatorDlg::kSaveId);
        EXPECT_EQ(d.m_description.GetCount(), 1);
    });
    EXPECT_EQ(scheduledRates, std::vector<double>{0.0});
}

// A rate is typed a keystroke at a time: "150" passes through "15", which the result
// follows as it is typed. Once the box holds a rate it refuses, the result goes back to
// the last rate the box accepted, and Tab leaves it there with the tip (low to high) and
// the focus on the box.
TEST_F(CalculatorDlgTest, ARefusedRateLeavesTheResultAtTheLastRateAccepted)
{
    struct Case
    {
        const char* name;
        int mode;
        const char* beginning;
        const char* amount;
        int period;
        const char* atAccepted; // the result at 7.5 %
    } cases[] = {
        {"loan: 20,000 over 6 years, monthly", kLoanCalculator, nullptr, "20,000.00", 8, "345.80"},
        {"savings: 1,000 and 100 a month for a year", kSavingsCalculator, "1,000.00", "100.00", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run(c.mode, [&](CCalculatorDlg& d) {
            ASSERT_TRUE(ShowAndActivateForTests(d));
            if (c.beginning)
                Type(d, d.m_beginning, c.beginning);
            Type(d, d.m_amount, c.amount);
            Pick(d, d.m_period, c.period);
            Pick(d, d.m_frequency, 0);
            d.m_rate.SetFocus();
            SimulateTyping(d.m_rate, "7.5");
            SimulateKeystroke(d.m_rate, VK_TAB);
            PumpWaitingMessages();
            ASSERT_EQ(d.m_rate.GetWindowText(), "7.5000");
            const std::string accepted = d.m_result.GetWindowText();
            if (c.atAccepted) {
                EXPECT_EQ(accepted, c.atAccepted);
            }

            d.m_rate.SetFocus();
            d.m_rate.SetSel(0, -1);
            SimulateTyping(d.m_rate, "15");
            EXPECT_NE(d.m_result.GetWindowText(), accepted); // the result follows a rate it takes
            SimulateTyping(d.m_rate, "0");
            EXPECT_EQ(d.m_result.GetWindowText(), accepted);
            SimulateKeystroke(d.m_rate, VK_TAB);
            PumpWaitingMessages();
            EXPECT_EQ(CWnd::GetFocus(), &d.m_rate);
            EXPECT_EQ(d.m_rate.GetWindowText(), "150");
            EXPECT_EQ(d.m_result.GetWindowText(), accepted);
            EXPECT_EQ(d.m_tips.GetShownText(), "Enter a value between 0.0 and 100.0");
        });
    }
}

// The calculator has no OK button: Enter never closes it. In a dropped-down list Enter
// and Escape close the list alone (Enter takes the item the list is on, Escape keeps the
// choice); in the description box or a closed list Enter moves on to the next box, as it
// does in the amount, rate and date boxes, and what was typed stays.
TEST_F(CalculatorDlgTest, EnterNeverClosesTheCalculator)
{
    const struct
    {
        UINT key;
        int chosen;
    } keys[] = {{VK_RETURN, 1}, {VK_ESCAPE, 0}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key == VK_RETURN ? "Enter" : "Escape");
        Run(kLoanCalculator, [&](CCalculatorDlg& d) {
            ASSERT_TRUE(ShowAndActivateForTests(d));
            Type(d, d.m_amount, "1,200.00");
            Pick(d, d.m_period, 3);
            Pick(d, d.m_frequency, 0);
            SimulateClick(d.m_frequency, CPoint(6, 6));
            PumpWaitingMessages();
            ASSERT_TRUE(d.m_frequency.GetDroppedState());
            SimulateKeystrokeInDroppedList(d.m_frequency, VK_DOWN);
            SimulateKeystrokeInDroppedList(d.m_frequency, k.key);
            PumpWaitingMessages();
            EXPECT_FALSE(d.m_frequency.GetDroppedState());
            EXPECT_EQ(d.GetEndCode(), -1) << "the calculator was closed";
            EXPECT_TRUE(d.IsWindowVisible());
            EXPECT_EQ(d.m_frequency.GetCurSel(), k.chosen);
            EXPECT_EQ(CWnd::GetFocus(), &d.m_frequency);
        });
    }
    Run(kLoanCalculator, [&](CCalculatorDlg& d) {
        ASSERT_TRUE(ShowAndActivateForTests(d));
        const struct
        {
            const char* name;
            CWnd& from;
            CWnd& next;
        } moves[] = {
            {"the description", d.m_description, d.m_amount},
            {"the closed length list", d.m_period, d.m_frequency},
        };
        d.m_description.SetFocus();
        SimulateTyping(d.m_description, "Car");
        for (const auto& m : moves) {
            SCOPED_TRACE(m.name);
            m.from.SetFocus();
            SimulateKeystroke(m.from, VK_RETURN);
            PumpWaitingMessages();
            EXPECT_EQ(d.GetEndCode(), -1) << "the calculator was closed";
            EXPECT_EQ(CWnd::GetFocus(), &m.next);
        }
        EXPECT_EQ(d.m_description.GetWindowText(), "Car");
    });
}

// Display Schedule asks for what a schedule needs before it shows one: a frequency, a
// length, and an amount (a loan's, or a savings plan's balance or deposit); a schedule
// of no periods or of nothing but zeros is never shown.
TEST_F(CalculatorDlgTest, DisplayScheduleAsksForWhatIsMissing)
{
    int schedules = 0;
    SetCalculatorScheduleHandler([&](const CalculatorRecord&, int) { ++schedules; });
    struct Case
    {
        const char* name;
        int mode;
        const char* amount;
        int period;
        int frequency;
        const char* message; // nullptr: the schedule is shown
    };
    const Case cases[] = {
        {"loan: nothing", kLoanCalculator, "", -1, -1, "You must enter a frequency"},
        {"loan: a frequency alone", kLoanCalculator, "", -1, 0, "You must select the length of the loan"},
        {"loan: no amount", kLoanCalculator, "", 3, 0, "You must enter the amount of the loan"},
        {"loan: all there", kLoanCalculator, "1,200.00", 3, 0, nullptr},
        {"savings: a frequency alone", kSavingsCalculator, "", -1, 1, "You must select the savings period length"},
        {"savings: nothing to save", kSavingsCalculator, "", 0, 1,
         "You must enter a beginning balance or a deposit amount"},
        {"savings: all there", kSavingsCalculator, "100.00", 0, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = schedules;
        const size_t asked = script.Texts().size();
        Run(c.mode, [&](CCalculatorDlg& d) {
            Type(d, d.m_amount, c.amount);
            if (c.period >= 0)
                Pick(d, d.m_period, c.period);
            if (c.frequency >= 0)
                Pick(d, d.m_frequency, c.frequency);
            if (c.message)
                script.Answer(IDOK);
            Click(d, CCalculatorDlg::kScheduleId);
        });
        if (c.message) {
            ASSERT_EQ(script.Texts().size(), asked + 2);
            EXPECT_EQ(script.Texts().back(), c.message);
            EXPECT_EQ(schedules, before);
        } else {
            EXPECT_EQ(schedules, before + 1);
        }
    }
}

TEST_F(CalculatorDlgTest, TheSavingsCalculatorAndItsSchedule)
{
    std::vector<std::pair<int, int64_t>> schedules;
    SetCalculatorScheduleHandler([&](const CalculatorRecord& record, int page) {
        schedules.push_back({page, record.amount});
    });
    Run(kSavingsCalculator, [&](CCalculatorDlg& d) {
        EXPECT_EQ(d.GetWindowText(), "Savings Calculator");
        ASSERT_EQ(d.m_period.GetCount(), 30);
        EXPECT_EQ(d.m_period.GetLBText(29), "30 Years");
        Type(d, d.m_amount, "100.00");
        Type(d, d.m_rate, "12");
        Pick(d, d.m_period, 0);
        script.Answer(IDOK);
        Click(d, CCalculatorDlg::kScheduleId); // no frequency yet
        Pick(d, d.m_frequency, 0);
        EXPECT_EQ(d.m_result.GetWindowText(), "1,280.93");
        Type(d, d.m_beginning, "1,000.00");
        EXPECT_EQ(d.m_result.GetWindowText(), "2,407.76"); // + 1,000 x 1.01^12
        Click(d, CCalculatorDlg::kScheduleId);
        d.m_description.SetWindowText("College");
        ShowAndActivateForTests(d);
        const std::string png = TestPath("calculator-savings.png");
        EXPECT_TRUE(CaptureWindow(d).SavePng(png));
        KeepPicture(png, "calculator-savings.png");
        // Saving without a description asks for one.
        d.m_description.SetWindowText("");
        script.Answer(IDOK);
        Click(d, CCalculatorDlg::kSaveId);
    });
    EXPECT_EQ(script.Texts()[1], "You must enter a frequency");
    EXPECT_EQ(script.Texts()[2], "A description is required to save the information.");
    EXPECT_EQ(schedules, (std::vector<std::pair<int, int64_t>>{{24, 10'000}}));
    std::string saved;
    EXPECT_FALSE(theReturnFile.ReadEntry("CALCDATA_SAVINGS", saved) && !saved.empty());
}

} // namespace
