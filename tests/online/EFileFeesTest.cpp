// The e-file fees, whether any is due or taken from the refund, and the state
// planner's summary table.

#include "online/EFileFees.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/online/EFileTesting.h"

TEST_F(EFileTest, FeesFollowWhatIsFiledAndTheMinnesotaDoubleProduct)
{
    LoadModules();
    CModuleManager* modules = &theModuleManager;
    // Nothing chosen: the quoted fees stand, the invoice holds none, and nothing is due.
    EXPECT_EQ(GetFederalEFileFee(modules, FALSE), "$7.95");
    EXPECT_EQ(GetStateEFileFee(modules, FALSE), "$7.95");
    EXPECT_EQ(GetFederalEFileFee(modules, TRUE), "$0.00");
    EXPECT_EQ(GetStateEFileFee(modules, TRUE), "$0.00");
    EXPECT_FALSE(HasEFileFee(modules));

    // The federal return alone.
    Mark("FedEF");
    EXPECT_EQ(GetFederalEFileFee(modules, TRUE), "$7.95");
    EXPECT_EQ(GetStateEFileFee(modules, TRUE), "$0.00");
    EXPECT_TRUE(HasEFileFee(modules));

    // A state return alone: the two Minnesota returns cost two fees on the invoice.
    Mark("FedEF", false);
    Mark("StateEFOnly");
    const struct
    {
        const char* choice;
        const char* invoice;
    } products[] = {{"OnlyMNMNp", "$15.90"}, {"ComboMNMNp", "$15.90"}, {"ONLYMNP", "$7.95"}, {"SOCA", "$7.95"}};
    for (const auto& product : products) {
        Choose(product.choice);
        EXPECT_EQ(GetStateEFileFee(modules, TRUE), product.invoice) << product.choice;
        EXPECT_EQ(GetStateEFileFee(modules, FALSE), "$7.95") << product.choice;
    }
    EXPECT_TRUE(HasEFileFee(modules));
    EXPECT_FALSE(HasPaidEFile(modules));
}

TEST_F(EFileTest, TheFeeIsTakenFromARefundAboveSeventyFiveDollars)
{
    LoadModules();
    CModuleManager* modules = &theModuleManager;
    Mark("ConsumerNonCCPayment");
    Set("USF1040", "L64", "76.00");
    // Nothing filed: no fee, from the refund or otherwise.
    EXPECT_FALSE(IsFeeFromRefund(modules));
    Mark("FedEF");
    EXPECT_TRUE(IsFeeFromRefund(modules));
    Set("USF1040", "L64", "75.00");
    EXPECT_FALSE(IsFeeFromRefund(modules));
    Set("USF1040", "L64", "76.00");
    Mark("ConsumerNonCCPayment", false);
    EXPECT_FALSE(IsFeeFromRefund(modules));
    // A state return alone with the bank product's card step skipped.
    Mark("FedEF", false);
    Mark("StateEFOnly");
    EXPECT_FALSE(IsFeeFromRefund(modules));
    Mark("HSBCSkipCreditCard");
    EXPECT_TRUE(IsFeeFromRefund(modules));
}

TEST_F(EFileTest, ThePlannerRowShowsTheStatesOwnNameAndWholeDollars)
{
    LoadModules();
    CModuleManager* modules = &theModuleManager;
    // Without a state only the heading and its rule.
    std::string table = FormatStateRefundOwed(modules);
    EXPECT_NE(table.find("<b>Return</b>"), std::string::npos);
    EXPECT_NE(table.find("<b>Tax Summary</b>"), std::string::npos);
    EXPECT_NE(table.find("<b>Action</b>"), std::string::npos);
    EXPECT_EQ(table.find("<span"), std::string::npos);
    EXPECT_EQ(table.find("<hr"), table.rfind("<hr"));

    Set("USW1040Supp", "StateName", "Rhode <Island> & Co");
    Set("USFInterview", "StPlanRefOwe", "-12,345.67");
    table = FormatStateRefundOwed(modules);
    EXPECT_NE(table.find("<b>Rhode &lt;Island&gt; &amp; Co</b>"), std::string::npos) << table;
    EXPECT_EQ(table.find("Iowa"), std::string::npos);
    EXPECT_NE(table.find("<span class=\"negative\">$12,345 Owed</span>"), std::string::npos) << table;
    EXPECT_NE(table.find(">Edit Planner</a>&nbsp;|&nbsp;<a "), std::string::npos);
    EXPECT_NE(table.find("Delete - will mark state planner as deleted."), std::string::npos);
    EXPECT_NE(table.find("<hr"), table.rfind("<hr"));
    // Every row ends with CR LF; every cell begins with a tab.
    EXPECT_EQ(table.find("<tr><td"), std::string::npos);
    EXPECT_EQ(table.find("</tr><tr>"), std::string::npos);

    Set("USFInterview", "StPlanRefOwe", "999.99");
    EXPECT_NE(FormatStateRefundOwed(modules).find("<span class=\"positive\">$999 Refund</span>"), std::string::npos);
}
