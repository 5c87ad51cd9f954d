// The paper filing instructions of the federal and the California return, as Reports >
// Paper Filing Instructions shows them and the Print Center prints them: each says what
// this return needs, from its own figures (worked by hand in the comments).

#include "core/ModuleManager.h"
#include "print/ReportPages.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/print/PrintTesting.h"

#include <regex>

namespace {

class FilingInstructionsTest : public PrintTest
{
protected:
    // The page's words without its mark-up, blanks squeezed.
    static std::string Words(int moduleIndex, int page = 31)
    {
        const std::string html = BuildReportPage(&theModuleManager, page, BYTE(moduleIndex), 2);
        std::string text = std::regex_replace(html, std::regex("<[^>]*>"), " ");
        text = std::regex_replace(text, std::regex("&gt;"), ">");
        return std::regex_replace(text, std::regex("\\s+"), " ");
    }
    static std::string Federal() { return Words(1); }
    static std::string California() { return Words(theModuleManager.GetModuleIndex("CA")); }
    static std::string FederalEFile() { return Words(1, 30); }

    // Single, wages 30,000 with 1,000 of federal and 200 of California tax withheld.
    // Federal: 30,000 - 5,350 - 3,400 = 21,250, the middle 21,275: 782.50 + 15% of 13,450
    // = 2,800; 1,800 owed. California: 30,000 - 3,516 = 26,484: 68.27 + 187.16 + 374.36 +
    // 6% of 940 (56.40) = 686.19, on Form 540 in whole dollars 686, less the 94 credit
    // 592; 392 owed.
    void EnterSingleWhoOwes()
    {
        CFormManager* f = Forms();
        Select(f, "USF1040", "FS1");
        Enter(f, "USF1040", "State", "NV");
        CFormCopy* w2 = EnterW2(f, "30,000.00", "1,000.00");
        Enter(FieldOf(w2, "St1"), "CA");
        Enter(FieldOf(w2, "STWages1"), "30,000.00");
        Enter(FieldOf(w2, "STWH1"), "200.00");
        State()->SetAttached(TRUE);
    }

    static void ExpectHas(const std::string& text, const std::vector<std::string>& parts)
    {
        for (const std::string& part : parts)
            EXPECT_NE(text.find(part), std::string::npos) << "no \"" << part << "\" in:\n" << text;
    }
    static void ExpectHasNot(const std::string& text, const std::vector<std::string>& parts)
    {
        for (const std::string& part : parts)
            EXPECT_EQ(text.find(part), std::string::npos) << "\"" << part << "\" in:\n" << text;
    }
};

// The sample couple: 52,000 - 10,700 - 2 x 3,400 = 34,500, the middle 34,525: 1,565 +
// 15% of 18,875 = 4,396.25 -> 4,396; 6,100 withheld, a refund of 1,704.
TEST_F(FilingInstructionsTest, AFederalRefundOnAJointReturn)
{
    EnterSampleReturn();
    const std::string text = Federal();
    ExpectHas(text, {"due April 15, 2008", "Your refund is $1,704.00 (Form 1040, line 73a)",
                     "The IRS mails it as a check", "Both of you sign and date Form 1040 on page 2",
                     "Attach Copy B of each Form W-2 to the front of Form 1040, page 1", "Attachment Sequence No.",
                     "home address (CA)", "\"are not enclosing a check or money order\"", "\"Where Do You File?\""});
    ExpectHasNot(text, {"You owe", "United States Treasury", "\"are enclosing"});
}

TEST_F(FilingInstructionsTest, AFederalAmountOwedIsPaidToTheTreasuryWithTheReturn)
{
    EnterSingleWhoOwes();
    const std::string text = Federal();
    ExpectHas(text,
              {"You owe $1,800.00 (Form 1040, line 75)", "payable to \"United States Treasury\"", "\"2007 Form 1040\"",
               "Form 1040-V", "do not staple or attach it", "Sign and date Form 1040 on page 2", "home address (NV)",
               "\"are enclosing a check or money order\""});
    ExpectHasNot(text, {"Your refund is", "Both of you", "\"are not enclosing"});
}

// The sample couple in California: 52,000 - 7,032 = 44,968: 136.54 + 374.32 + 4% of
// 12,598 (503.92) = 1,014.78, on Form 540 in whole dollars 1,015, less the joint credit
// of 188: 827; 1,900 withheld leaves 1,073 overpaid.
TEST_F(FilingInstructionsTest, ACaliforniaRefundGoesToTheRefundAddress)
{
    EnterSampleReturn();
    const std::string text = California();
    ExpectHas(text, {"due April 15, 2008", "Your overpaid tax is $1,073.00", "Both of you sign and date Form 540",
                     "to the front of Form 540, Side 1", "FRANCHISE TAX BOARD PO BOX 942840 SACRAMENTO CA 94240-0001"});
    ExpectHasNot(text, {"You owe", "942867"});
}

TEST_F(FilingInstructionsTest, ACaliforniaPaymentGoesToThePaymentAddress)
{
    EnterSingleWhoOwes();
    const std::string text = California();
    ExpectHas(text, {"You owe $392.00", "payable to the \"Franchise Tax Board\"", "\"2007 FTB 540\"",
                     "Sign and date Form 540", "FRANCHISE TAX BOARD PO BOX 942867 SACRAMENTO CA 94267-0001"});
    ExpectHasNot(text, {"overpaid", "942840", "Both of you"});
}

// The electronic filing instructions say what the chosen signature asks of the filer: a
// self-select PIN asks nothing more, Form 8453 is mailed to the IRS (both sign on a joint
// return); Form 8879 is a paid preparer's and never the filer's.
TEST_F(FilingInstructionsTest, TheFederalEFileInstructionsFollowTheSignatureChosen)
{
    EnterSampleReturn();
    struct Case
    {
        const char* check;
        std::vector<std::string> has, hasNot;
    };
    const Case cases[] = {
        {nullptr, {"Choose how you sign your return"}, {"Austin", "self-select PIN and"}},
        {"SignPINYes", {"signed with your self-select PIN and your spouse's", "nothing to mail"}, {"Austin"}},
        {"Sign8453Yes",
         {"Print Form 8453, sign it (both of you)", "Austin, TX 73344-0254", "within three business days"},
         {"nothing to mail"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.check ? c.check : "no signature chosen");
        if (c.check)
            Select(Forms(), "USFInterview", c.check);
        const std::string text = FederalEFile();
        ExpectHas(text, c.has);
        ExpectHasNot(text, c.hasNot);
        ExpectHasNot(text, {"8879"});
    }
}

// The electronic filing instructions say how an amount owed is paid: withdrawn from the
// account given on its date, or by a check mailed with the payment voucher by April 15
// (Form 1040-V; California's own, FTB 3582), never with a copy of the return. A refund
// asks for no payment.
TEST_F(FilingInstructionsTest, TheEFileInstructionsSayHowTheAmountOwedIsPaid)
{
    const auto california = [] { return Words(theModuleManager.GetModuleIndex("CA"), 30); };
    EnterSingleWhoOwes();
    Select(Forms(), "USFInterview", "PayByCheck");
    ExpectHas(FederalEFile(), {"You owe $1,800.00 (Form 1040, line 75). Pay it by April 15, 2008",
                               "payable to \"United States Treasury\"", "\"2007 Form 1040\"",
                               "Form 1040-V", "home address (NV)", "Do not mail a copy of your return"});
    ExpectHas(california(), {"You owe $392.00", "Pay it by April 15, 2008", "\"Franchise Tax Board\"",
                             "\"2007 FTB 3582\"", "Payment Voucher for Individual e-filed Returns"});

    CFormManager* f = Forms();
    Select(f, "USFInterview", "DebitYes");
    Enter(f, "USFInterview", "DebitDate", "04/15/2008");
    Enter(f, "USFInterview", "BankRouting", "011000015");
    Enter(f, "USFInterview", "BankAccount", "123456789");
    Select(f, "USFInterview", "BankSavings");
    const std::string withdrawn = FederalEFile();
    ExpectHas(withdrawn, {"You owe $1,800.00 (Form 1040, line 75). It is withdrawn from your savings account "
                          "123456789 (routing number 011000015) on 04/15/2008"});
    ExpectHasNot(withdrawn, {"United States Treasury", "Form 1040-V"});
}

TEST_F(FilingInstructionsTest, TheEFileInstructionsOfARefundAskForNoPayment)
{
    EnterSampleReturn();
    ExpectHasNot(FederalEFile(), {"You owe", "Form 1040-V", "withdrawn"});
    ExpectHasNot(Words(theModuleManager.GetModuleIndex("CA"), 30), {"You owe", "FTB 3582"});
}

} // namespace
