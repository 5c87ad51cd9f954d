// The page preprocessor: the pass with its conditional blocks and connectors, reading
// directive attributes, escaping values, and each family of directives (fields and
// forms, texts and versions, e-file fees and status, image tags and the page title).

#include "interview/preprocessor/PageContext.h"
#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "interview/preprocessor/PageDirectives.h"
#include "interview/preprocessor/PageFilters.h"
#include "platform/system/Path.h"
#include "tests/html/PageTestSupport.h"
#include "tests/interview/InterviewTesting.h"
#include "tests/modules/ModuleHarness.h"

#include <filesystem>
#include <functional>

namespace {

struct Row
{
    std::string page;
    std::string expected;
};

class PageContextTest : public InterviewTest
{
protected:
    std::string Run(const std::string& page)
    {
        std::string out;
        context.Preprocess(out, page.c_str());
        return out;
    }
    // Each row through a context reset for it, as the page view does for each page.
    void Expect(const std::vector<Row>& rows)
    {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.page);
            CModuleManager* modules = context.GetModuleManager();
            CFormManager* forms = context.GetFormManager();
            CFormCopy* copy = context.GetFormCopy();
            context.Reset();
            context.SetModuleManager(modules);
            context.SetFormManager(forms);
            context.SetFormCopy(copy);
            EXPECT_EQ(Run(row.page), row.expected);
        }
    }
    void LoadReturn()
    {
        LoadModules();
        context.SetModuleManager(&theModuleManager);
        context.SetFormManager(FederalForms());
    }
    void Set(const char* form, const char* field, const std::string& text) { Enter(FederalForms(), form, field, text); }

    CPageContext context;
};

// A condition that holds without a return (the default e-file fee), one that does not
// (a field reference without modules), and one that holds and counts how often it was
// evaluated (the focused-field question it asks).
const std::string T = "<!IFHASEFFILINGFEE>";
const std::string F = "<!IF FIELD=X>";
const std::string Q = "<!IFMODULEHASFILINGFEE>";
const std::string E = "<!ENDIF>";
const std::string ELSE = "<!ELSE>";

} // namespace

TEST_F(PageContextTest, ThePassCopiesThePageAndCarriesOutItsDirectives)
{
    const std::string plain = "<html><body><p class=x>Plain text & more</p><!-- a comment --></body></html>";
    Expect({
        {plain, plain},
        {"a \xBD b \xBC\xBE", "a &frac12; b &frac14;&frac34;"},
        {"<p title=\"\xBD\">", "<p title=\"&frac12;\">"},
        {"<!DOCTYPE html><!UNKNOWN x=1>", "<!DOCTYPE html><!UNKNOWN x=1>"},
        // A comment does not hide a directive.
        {"<!-- <!YEAR> -->", "<!-- 2007 -->"},
        // Names match as prefixes.
        {"<!IFXYZ>a<!ENDIF>b", "b"},
        {"<!STATEX>", "your state"},
        {"<!yEaR><!LASTYEAR><!NEXTYEAR><!NEXT2YEAR>", "2007200620082009"},
        // A directive without its ">" takes the rest of the page.
        {"a<!YEAR b c", "a2007"},
        {"text ending in <", "text ending in <"},
    });
}

TEST_F(PageContextTest, ConditionalBlocksNestAndJoin)
{
    Expect({
        {T + "a" + ELSE + "b" + E, "a"},
        {F + "a" + ELSE + "b" + E, "b"},
        {"<!iF field=X>a<!eLsE>b<!EnDiF>", "b"},
        // Inside an off block nothing shows, and ELSE does not switch the inner block on.
        {F + "x" + T + "a" + ELSE + "b" + E + "y" + E + "z", "z"},
        // A second ELSE switches back.
        {T + "a" + ELSE + "b" + ELSE + "c" + E, "ac"},
        // Extra ELSE and ENDIF at the outermost level change nothing.
        {E + ELSE + "x", "x"},
        // AND: the text after it up to the next tag is dropped; when the first
        // condition fails the second is not evaluated.
        {T + "<!AND>junk" + T + "a" + E + "b", "ab"},
        {T + "<!AND>" + F + "a" + E + "b", "b"},
        {F + "<!AND>" + T + "a" + E + "b", "b"},
        {T + "<!OR>" + F + "a" + E + "b", "ab"},
        {F + "<!OR>" + T + "a" + E + "b", "ab"},
        {F + "<!OR>" + F + "a" + E + "b", "b"},
        // Inside an off block an OR stays off.
        {F + T + "<!OR>" + T + "a" + E + E + "b", "b"},
        // Chains join from left to right, under one ENDIF.
        {T + "<!AND>" + T + "<!AND>" + F + "a" + E + "b", "b"},
        {F + "<!OR>" + F + "<!OR>" + T + "a" + E + "b", "ab"},
    });
    // The second condition of a decided join is not evaluated.
    host.focusQueries = 0;
    Expect({{F + "<!AND>" + Q + "a" + E, ""}, {T + "<!OR>" + Q + "a" + E, "a"}});
    EXPECT_EQ(host.focusQueries, 0);
    Expect({{T + "<!AND>" + Q + "a" + E, "a"}});
    EXPECT_EQ(host.focusQueries, 1);

    // A page that leaves a block open leaves the stack deeper; a reset starts afresh.
    context.Reset();
    EXPECT_EQ(Run(T + "a"), "a");
    EXPECT_EQ(context.GetIfStack().size(), 2u);
    EXPECT_EQ(Run(F + "b"), "");
    EXPECT_EQ(context.GetIfStack().size(), 3u);
    context.Reset();
    EXPECT_EQ(context.GetIfStack(), std::vector<WORD>{1});
}

TEST(PageDirectives, AttributesAreReadAsWholeWords)
{
    struct Case
    {
        const char* tag;
        const char* name;
        BOOL found;
        const char* value;
    };
    const std::vector<Case> cases = {
        {"<!IF FIELD=X>", "FIELD", TRUE, "X"},
        {"<!IF FIELD = X>", "FIELD", TRUE, "X"},
        {"<!IF FIELD =X>", "field", TRUE, "X"},
        {"<!IF FIELD= X>", "FIELD", TRUE, ""},
        {"<!IF FIELD=\"A B\">", "FIELD", TRUE, "A B"},
        // Quotes are not honoured while words are skipped: the ">" inside ends the tag.
        {"<!IF FIELD=\"a>b\" X=1>", "X", FALSE, ""},
        {"<!FORMFIELD FIELD=X ISHTML>", "ISHTML", TRUE, ""},
        {"<!IF FORMX=1 FORM=2 FORM=3>", "FORM", TRUE, "2"},
        {"<!IF FORMX=1>", "FORM", FALSE, ""},
        {"<!FIELD=X>", "FIELD", FALSE, ""},
        {"<!IF\tFIELD=X>", "FIELD", FALSE, ""},
        {"<!IF TEXT=\"a FIELD=b\">", "FIELD", TRUE, "b>"},
        {"<!IF FIELD=X", "FIELD", TRUE, "X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        std::string value = "old";
        EXPECT_EQ(ReadDirectiveAttribute(value, c.tag, c.name), c.found);
        EXPECT_EQ(value, c.value);
    }
    const char* tag = "<!IF TEXT=\"a > b\" X>rest";
    EXPECT_STREQ(SkipDirectiveTag(tag), "rest");
    EXPECT_STREQ(SkipDirectiveTag("<!YEAR \"x>"), "");
}

TEST_F(PageContextTest, ValuesAreEscapedUnlessTheTagSaysTheyAreMarkUp)
{
    Settings().WriteSettingString("Settings", "Company", "Smith & <Sons>");
    Settings().WriteSettingString("Settings", "Product", "Brelix \xBD");
    Expect({
        {"<!COMPANY>", "Smith &amp; &lt;Sons&gt;"},
        {"<!COMPANY ISHTML>", "Smith & <Sons>"},
        // Letters beyond ASCII in values, fractions too, are written as references.
        {"<!PRODUCT>", "Brelix &#189;"},
        {F + "<!COMPANY>" + E, ""},
    });
}

TEST_F(PageContextTest, FieldAndFormDirectivesReadTheReturn)
{
    LoadReturn();
    CFormManager* forms = FederalForms();
    Select(forms, "USF1040", "FS2");
    Set("USF1040", "TPFName", "Ann <Lee>");
    Set("USF1040", "L21", "1,234.56");
    Enter(FederalForms(), "USF1040", "DepName", "Second child", 2);
    CFormCopy* w2a = NewCopy(forms, "USDW2");
    CFormCopy* w2b = NewCopy(forms, "USDW2");
    Enter(FieldOf(w2a, "wages"), "1,234.56");
    Enter(FieldOf(w2b, "wages"), "50,000.00");
    FieldOf(w2b, "wages")->SetFlag(FLD_IMPORTED, 1);
    w2b->SetFlag(COPY_IMPORTED, 1);
    // Cents kept in the field, shown as whole dollars: cut, not rounded.
    CFormCopy* w2c = NewCopy(forms, "USDW2");
    Enter(FieldOf(w2c, "wages"), "-1,234.56");
    FieldOf(w2c, "wages")->SetFlag(FLD_WHOLEDOLLARS, 1);
    // The page is about the first W-2.
    context.SetFormCopy(w2a);
    Expect({
        {"<!IF FIELD=USF1040.FS2>married<!ELSE>single<!ENDIF>", "married"},
        {"<!IF FIELD=usf1040.fs1>married<!ELSE>single<!ENDIF>", "single"},
        // Money: with cents, as every amount of a page (.00 for a field that keeps no
        // cents); a negative amount's sign before the "$", as amounts are written.
        {"<!FORMFIELD FIELD=USF1040.L21>", "$1,235.00"},
        {"<!FORMFIELD FIELD=USDW2.WAGES,3>", "-$1,235.00"}, // -1,234.56 rounded
        {"<!FORMFIELD FIELD=USDW2.WAGES>", "$1,234.56"},
        {"<!FORMFIELD FIELD=USDW2.WAGES,2>", "$50,000.00"},
        {"<!FORMFIELD FIELD=USDW2.WAGES,0>|<!FORMFIELD FIELD=USDW2.WAGES,x>", "$1,234.56|$1,234.56"},
        {"<!FORMFIELD FIELD=USDW2.WAGES,4>", ""},
        {"<!FORMFIELD FIELD=USF1040.TPFName>", "Ann &lt;Lee&gt;"},
        {"<!FORMFIELD FIELD=USF1040.TPFName ISHTML>", "Ann <Lee>"},
        {"<!FORMFIELD FIELD=USF1040.DEPNAME(2)>", "Second child"},
        {"<!FORMFIELD FIELD=USF1040.NOSUCH>", ""},
        // Status of a field or copy: the second W-2 even though the page is about the
        // first; every copy of a form when the page has none of it.
        {"<!IF STATUS=IMPORTED FIELD=USDW2.WAGES,2>yes<!ENDIF>", "yes"},
        {"<!IF STATUS=IMPORTED FIELD=USDW2.WAGES>yes<!ENDIF>", ""},
        {"<!IF STATUS=USERMODIFIED FIELD=USDW2.WAGES>yes<!ENDIF>", "yes"},
        {"<!IF STATUS=ENTERED FIELD=USDW2.WAGES>yes<!ENDIF>", "yes"},
        {"<!IF STATUS=IMPORTED FORM=USDW2>yes<!ENDIF>", ""},
        {"<!IF STATUS=IMPORTED FORM=USDW2,2>yes<!ENDIF>", "yes"},
        {"<!IF STATUS=IMPORTED FORM=USF1040>yes<!ENDIF>", ""},
        {"<!IF STATUS=IMPORTED>yes<!ENDIF>no", "no"},
        // A state that is installed but not attached is not there.
        {"<!IF MODULE=ca>ca<!ENDIF><!IF FIELD=CA540.X>x<!ENDIF><!IFHAVESTATES>s<!ENDIF>", ""},
        {"<!STATE>", "your state"},
    });
    // Without its position, a form reference names only the page's own copy.
    context.SetFormCopy(nullptr);
    Expect({{"<!IF STATUS=IMPORTED FORM=USDW2>yes<!ENDIF>", "yes"}});
    CFormCopy* copy = nullptr;
    EXPECT_FALSE(context.ResolveFormRef("USDW2", &copy));
    EXPECT_EQ(copy, nullptr);
    EXPECT_TRUE(context.ResolveFormRef("usdw2,2", &copy));
    EXPECT_EQ(copy, w2b);

    California()->SetAttached(TRUE);
    Expect({{"<!IF MODULE=ca>ca<!ENDIF><!IFHAVESTATES>s<!ENDIF>", "cas"}});
}

// What a page read from the return is read again on demand: a change to a value it
// shows, a mark it tests, a state it asks about (also in its title) is seen; a change to
// anything else, or a page that reads nothing of the return, is not.
TEST_F(PageContextTest, APageKnowsWhenAValueItShowsHasChanged)
{
    LoadReturn();
    CFormManager* forms = FederalForms();
    Set("USF1040", "L21", "100");
    Set("USF1040", "L8a", "0");
    struct Case
    {
        const char* name;
        std::string page;
        std::function<void()> change;
        bool seen;
    };
    const Case cases[] = {
        {"a shown amount", "You owe <!FORMFIELD FIELD=USF1040.L21>.", [&] { Set("USF1040", "L21", "250"); }, true},
        {"an amount not shown", "You owe <!FORMFIELD FIELD=USF1040.L21>.", [&] { Set("USF1040", "L8a", "5000"); },
         false},
        {"the same amount again", "<!FORMFIELD FIELD=USF1040.L21>", [&] { Set("USF1040", "L21", "250"); }, false},
        {"a tested mark", "<!IF FIELD=USF1040.FS2>joint<!ENDIF>", [&] { Select(forms, "USF1040", "FS2"); }, true},
        {"a shown value inside a block that is off", "<!IF FIELD=USF1040.FS1>x<!FORMFIELD FIELD=USF1040.L21><!ENDIF>",
         [&] { Set("USF1040", "L21", "300"); }, false},
        {"a value in the title", "<IMG TEXT=\"Owed: <!FORMFIELD FIELD=USF1040.L21>\">",
         [&] { Set("USF1040", "L21", "400"); }, true},
        {"an attached state", "<!IFHAVESTATES>states<!ENDIF>", [&] { California()->SetAttached(TRUE); }, true},
        {"nothing of the return", "<p><!YEAR></p>", [&] { Set("USF1040", "L21", "500"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context.Reset();
        context.SetModuleManager(&theModuleManager);
        context.SetFormManager(forms);
        Run(c.page);
        EXPECT_FALSE(context.ShownValuesChanged());
        c.change();
        EXPECT_EQ(context.ShownValuesChanged(), c.seen);
        // Prepared again, the page shows what is so.
        context.Reset();
        context.SetModuleManager(&theModuleManager);
        context.SetFormManager(forms);
        Run(c.page);
        EXPECT_FALSE(context.ShownValuesChanged());
    }
}

TEST_F(PageContextTest, ProductDirectivesComeFromTheSettingsAndTheVersions)
{
    LoadReturn();
    Expect({
        {"<!PRODUCT>|<!COMPANY>", "Brelix 2007|Halvornstead Software"},
        {"<!IFKASTELWOOD>k<!ENDIF>", ""},
        {"<!VERSION TYPE=math>|<!VERSION TYPE=MATH>|<!VERSION TYPE=PRINT>", "7.0|7.0|7.0"},
        {"<!VERSION TYPE=EFILE>", "Not Installed"},
        {"<!VERSION TYPE=APP>", "7.0.1"},
        {"<!ISLYSSN>never<!ENDIF>", ""},
    });
    // This test program carries no version of its own.
    Expect({{"<!VERSION>", "0.0"}});
    Settings().WriteSettingString("Settings", "Company", "kastelWOOD");
    Settings().WriteSettingString("Settings", "WebSite", "www.example.com");
    Settings().WriteSettingInt("DATA", "UPDATEREQ", 1);
    Expect({
        {"<!IFKASTELWOOD>k<!ENDIF><!COMPANY>", "kkastelWOOD"},
        {"<!WEBSITE>", "www.example.com"},
        {"<!VERSION TYPE=MATH>", "7.0S"},
    });
    std::filesystem::remove(PathJoin(programFolder, "1040ModuleInfo07.ini"));
    Expect({{"<!VERSION TYPE=APP>", "Unknown - Reinstall BrelixS"}});
}

TEST_F(PageContextTest, FeeDirectivesQuoteTheEFileAndBankProductFees)
{
    LoadReturn();
    Expect({
        {"<!FEDEFPRICE>|<!TOTALFEDEFPRICE>|<!STATEEFPRICE>", "$7.95|$7.95|$7.95"},
        // Nothing to be e-filed: the invoices hold no e-file fee.
        {"<!FEDEFINVOICEPRICE>|<!STATEEFINVOICEPRICE>", "$0.00|$0.00"},
        {"<!FEDSTATEEFPRICE>|<!FEDSTATEEFINVOICEPRICE>", "$15.90|$0.00"},
        {"<!FEDSTATEHSBCINVOICEPRICE>|<!STATEHSBCINVOICEPRICE>", "$14.95|$11.00"},
        {"<!HSBCPRICE>|<!HSBCSTATEPRICE>|<!HSBCSTOREDVALUEPRICE>", "14.95|$11.00|$19.95"},
        {"<!DASPRICE>", "$0.00"},
        {"<!BILLINGMASKCARDNUMBER><!BILLINGDESCRIPTION><!BILLINGPRICE>", ""},
        {"<!IFHASEFFILINGFEE>a<!ENDIF><!IFMODULEHASSTATEFILINGFEE>b<!ENDIF>", "ab"},
        {"<!IFDASOFFER>x<!ENDIF><!IFDASADDED>y<!ENDIF>", ""},
    });
    // Fees that are not amounts.
    host.stateFee[0] = "Included";
    Expect({{"<!FEDSTATEEFPRICE>", "$7.95"}, {"<!IFMODULEHASSTATEFILINGFEE>b<!ENDIF>", ""}});
    host.federalFee[0] = "Free";
    Expect({{"<!FEDSTATEEFPRICE>", "$0.00"}});
    host.federalFee[0] = host.stateFee[0] = "";

    // Federal and state e-filed together, refund onto a stored-value card.
    Check(FederalForms(), "USFInterview", "FedStateEF");
    Check(FederalForms(), "USFInterview", "StoredValueCard");
    host.dasPrice = "$12.5";
    Expect({
        {"<!FEDSTATEEFINVOICEPRICE>", "$15.90"},
        {"<!FEDSTATEHSBCINVOICEPRICE>", "$35.85"},
        {"<!DASPRICE>", "$12.50"},
    });
    // A state refund transfer alone.
    Check(FederalForms(), "USFInterview", "FedStateEF", false);
    Check(FederalForms(), "USFInterview", "StateEFOnly");
    Check(FederalForms(), "USFInterview", "IsStateRPT");
    Expect({{"<!FEDSTATEHSBCINVOICEPRICE>", "$18.95"}, {"<!STATEHSBCINVOICEPRICE>", "$18.95"}});

    // The fee of the module whose field has the focus.
    host.federalFee[0] = "$0.00";
    Expect({{"<!IFMODULEHASFILINGFEE>fee<!ENDIF>", "fee"}});
    host.focused = {1, 0, FederalForms()->FindForm("USF1040"), 1, 0};
    Expect({{"<!IFMODULEHASFILINGFEE>fee<!ENDIF>", ""}});

    // A state return submitted with the bank product may go again.
    host.productCode = "ca";
    host.submitted = {"123-45-6789_CA"};
    Set("USF1040", "SSN", "123-45-6789");
    Expect({{"<!IFISQUALIFIEDHSBCSTATERESUBMIT>again<!ENDIF>", "again"}});
    host.productCode = "FEDCA";
    Expect({{"<!IFISQUALIFIEDHSBCSTATERESUBMIT>again<!ENDIF>", ""}});

    host.stateSummary = "<p><span class=\"positive\">$100 Refund</span></p>";
    Expect({{"<!STATESUMMARYTEXT>", host.stateSummary}});
    context.SetModuleManager(nullptr);
    Expect({{"<!STATESUMMARYTEXT>", ""}});
}

TEST_F(PageContextTest, TheEFileStatusSummaryListsEverySubmission)
{
    LoadReturn();
    CFormManager* forms = FederalForms();
    Set("USF1040", "SSN", "123-45-6789");
    // The e-file centre's own identifier of the return, never the SSN or a tag of it.
    const std::string page = "https://efile.halvornstead.example/secure_ef/xt_efstatus.asp?ssn=qwerty&refund=1234";
    Expect({{"<!CONSUMEREFSTATUS>", ""}});
    Check(forms, "USFInterview", "EFiledFinal");
    Set("USFInterview", "EncryptedSSN", "qwerty");
    Set("USFInterview", "RefundOweEfiled", "-1,234.56");
    Expect({{"<!CONSUMEREFSTATUS>",
             "<h4>E-File Return Summary</h4><br><UL><LI>Submitted (Click \"Check E-File Status\" to update E-File "
             "Status)</LI>"}});
    Set("USFInterview", "FedEFStatus", "8");
    Set("USFInterview", "State1EFStatus", "9");
    Set("USFInterview", "State1Name", "California");
    Set("USFInterview", "SpecialEFStatus", "5");
    Expect({{"<!CONSUMEREFSTATUS>", "<h4>E-File Return Summary</h4><br><UL>"
                                    "<LI>Federal E-File Status - <A HREF=\"" +
                                        page +
                                        "\">Accepted</a></LI><br>"
                                        "<LI>California E-File Status - <A HREF=\"" +
                                        page +
                                        "\">Rejected</a></LI><br>"
                                        "<LI> Property Tax E-File Status - <A HREF=\"" +
                                        page + "\">Unknown - Check Website</a></LI><br>"}});
    Expect({{"<!CONSUMEREFEXTSTATUS>", ""}});
    Check(forms, "USFInterview", "EFiledExtension");
    Set("USFInterview", "SpecialEFStatus", "0");
    Expect({{"<!CONSUMEREFEXTSTATUS>", "<h4>Extension E-File Return Summary</h4><br><UL>"
                                       "<LI>Federal EFStatus -<A HREF=\"" +
                                           page +
                                           "\">Accepted</a></LI><br>"
                                           "<LI>California - <A HREF=\"" +
                                           page + "\">Rejected</a></LI><br>"}});

    // Without the centre's identifier the address names no taxpayer at all.
    Set("USFInterview", "EncryptedSSN", "");
    Set("USFInterview", "ExtensionEFStatus", "0");
    Set("USFInterview", "State1EFStatus", "0");
    Expect({{"<!CONSUMEREFEXTSTATUS>", "<h4>Extension E-File Return Summary</h4><br><UL>"
                                       "<LI>Federal EFStatus -<A HREF=\""
                                       "https://efile.halvornstead.example/secure_ef/xt_efstatus.asp?refund=1234"
                                       "\">Accepted</a></LI><br>"}});
}

// A name with a letter beyond ASCII reads on the page as the field holds it: the page
// engine shows such a letter only as a reference, so the preprocessor writes it as one
// ("Jos\xE9" lost its "\xE9" on the welcome-back page). The title, which the view draws
// as it is, takes the value as it is.
TEST_F(PageContextTest, AValueWithLettersBeyondAsciiShowsWholeOnThePageAndInTheTitle)
{
    LoadReturn();
    Set("USF1040", "TPFName", "Jos\xE9");
    Set("USF1040", "TPLName", "O'Brien-Smith & Sons");
    ASSERT_EQ(TextOf(FieldOf(FederalForms(), "USFInterview", "CombNames")), "Jos\xE9 O'Brien-Smith & Sons");
    const TestPage page(Run("<p>Your return for <b><!FORMFIELD FIELD=USFInterview.CombNames></b> is open.</p>"));
    std::string shown;
    for (const auto& block : page.doc.Blocks())
        if (const auto* section = dynamic_cast<const CSection*>(block.get()))
            shown += section->GetText();
    EXPECT_EQ(shown, "Your return for Jos\xE9 O'Brien-Smith & Sons is open.");

    host.interviewView = true;
    EXPECT_EQ(Run("<IMG TEXT=\"For <!FORMFIELD FIELD=USFInterview.CombNames>\">"), "");
    EXPECT_EQ(host.pageTitle, "For Jos\xE9 O'Brien-Smith & Sons");
}

TEST_F(PageContextTest, ImageTagsAreRebuiltAndATitledImageBecomesThePageTitle)
{
    host.interviewView = true;
    Expect({
        {"a<IMG TEXT='x' SRC=IDB_X>b", "ab"},
        {"<img src=idb_quentley align=left border=0>", "<img src=\"IDB_QUENTLEY_WHITE\" align=\"left\">"},
        {"<IMG SRC=\"idb_quentley.bmp\" HEIGHT=20 WIDTH=10 ALIGN=right>",
         "<img src=\"IDB_QUENTLEY_WHITE\" align=\"right\" width=\"10\" height=\"20\">"},
        {"<IMG SRC=IDB_X WIDTH=>", "<img src=\"IDB_X\">"},
        {"<img alt=none>", "<img src=\"\">"},
        {"<H4><I><IMG SRC=IDB_HTMLROUND.BMP> Filing status</I></H4>", "<img src=\"IDB_HTMLROUND.BMP\"> Filing status"},
        {"<i>x</I></H4>", "<i>x</I></H4>"},
        {F + "<IMG SRC=IDB_X>" + E, ""},
    });
    const std::vector<Row> titles = {
        {"<IMG TEXT=\"Red Alert - Missing SSN\">", "Error or Omission: Missing SSN"},
        {"<IMG TEXT=\"Yellow Alert - Check\">", "Warning: Check"},
        {"<IMG TEXT=\"Green Alert - Note\">", "Explanation: Note"},
        {"<IMG TEXT=\"TaxSaving Alert - Save\">", "Tax Saving Idea: Save"},
        {"<img text=\"Your <!YEAR> Refund\">", "Your 2007 Refund"},
    };
    for (const Row& row : titles) {
        SCOPED_TRACE(row.page);
        context.Reset();
        EXPECT_EQ(Run(row.page), "");
        EXPECT_EQ(host.pageTitle, row.expected);
    }
    // Inside an off block the title stays as it was.
    host.pageTitle = "kept";
    context.Reset();
    EXPECT_EQ(Run(F + "<IMG TEXT=\"Red Alert - x\">" + E), "");
    EXPECT_EQ(host.pageTitle, "kept");
    // The side window's pages keep the logo as named.
    context.SetLogoVariant(1);
    context.Reset();
    EXPECT_EQ(Run("<img src=idb_quentley>"), "<img src=\"IDB_QUENTLEY\">");
}

TEST(PageFilters, OnlyTheFirstLinkOfAGlossaryTermStaysALink)
{
    const std::string link = "<A HREF=\"topic:Expert Help/Glossary Term ";
    std::string page = "<p>" + link + "Dependent\">Dependent</A>, " + link + "dependent\" class=g>dependent</A> and " +
                       link + "Refund\">Refund</A>.</p>";
    UnlinkRepeatedGlossaryTerms(page);
    EXPECT_EQ(page, "<p>" + link + "Dependent\">Dependent</A>, dependent and " + link + "Refund\">Refund</A>.</p>");
    // A link closed in lower case: the next "</A>" of the page goes instead.
    page = link + "Tax\">Tax</A> " + link + "Tax\">tax</a> then <a href=x>other</A>";
    UnlinkRepeatedGlossaryTerms(page);
    EXPECT_EQ(page, link + "Tax\">Tax</A> tax</a> then <a href=x>other");
}

TEST(PageFilters, SearchHitsAreMarkedOnlyInTheText)
{
    const std::string on = "<i><b><font color = \"#FF0000\">";
    const std::string off = "</font></i></b>";
    struct Case
    {
        std::string page;
        std::string phrase;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"<p><B>Tax</B> taxes", "tax", "<p><B>" + on + "Tax" + off + "</B> " + on + "tax" + off + "es"},
        {"<p><A HREF=a>a</A>", "a", "<p><A HREF=a>" + on + "a" + off + "</A>"},
        {"<p><img alt=\"tax\"></p>", "tax", "<p><img alt=\"tax\"></p>"},
        // Before the page's first tag nothing is searched.
        {"tax<p>tax", "TAX", "tax<p>" + on + "tax" + off},
        {"<p>unchanged", "", "<p>unchanged"},
        {"<p>" + std::string(130, 'x'), std::string(130, 'X'), "<p>" + on + std::string(127, 'x') + off + "xxx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        std::string out = "old";
        HighlightSearchHits(out, c.page.c_str(), c.phrase.c_str());
        EXPECT_EQ(out, c.expected);
    }
}
