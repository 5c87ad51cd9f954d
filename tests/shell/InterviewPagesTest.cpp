// Every page of every interview script the modules ship, in the running program: each
// leads on (Continue, or an answer button, takes the user to another page), except the
// last page of the interview; every link a page shows opens what it names; and every
// topic of the site map and term of the Q&A search names a page that ships.

#include "tests/shell/InterviewAppTesting.h"
#include "tests/shell/MenuItems.h"
#include "tests/shell/ProgramCommands.h"

#include "core/DataFile.h"
#include "core/Helpers.h"
#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "forms/FormsSplitterView.h"
#include "forms/FormsView.h"
#include "html/HTMLUrlWnd.h"
#include "interview/FieldOverride.h"
#include "interview/PageCommands.h"
#include "interview/QnASearchEntry.h"
#include "interview/ReviewScripts.h"
#include "interview/SiteMapItems.h"
#include "interview/TaxEdit.h"
#include "interview/engine/CompiledScript.h"
#include "platform/system/Text.h"
#include "platform/testing/TestInput.h"
#include "ui/Messages.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr char kLastPage[] = "IV_USSTEP7_EXIT";

// Page commands that lead on by continuing the interview, or going to a page, without
// reaching outside the program (a server, a printer, a file dialog): a page that offers
// no Continue leads on through one of them.
const std::set<std::string> kLeadingOn = {
    "IDC_CONTINUE",      "RUNSCRIPT",     "IDC_EFQUALIFY",       "IDC_SSPIAGREE", "IDC_SSPINYES",     "IDC_SSPINNO",
    "IDC_CHECKEFSTATES", "IDC_EFOPTIONS", "IDC_CANCELPIGGYBACK", "IDC_LEFTOFF",   "IDC_CHARGERETURN", "IDC_FILESTATE",
};

class InterviewPagesTest : public InterviewAppTest
{
protected:
    void SetUp() override
    {
        InterviewAppTest::SetUp();
        InstallProgramCommands();
        StartAndSettle();
        script.AnswerAllWith(IDOK);
    }
    // The identity of every question of every "IV_" script in the loaded modules'
    // archives, in archive and script order.
    static std::vector<std::string> ShippedPages()
    {
        std::vector<std::string> pages;
        for (const auto& [identity, text] : ShippedPageTexts())
            pages.push_back(identity);
        return pages;
    }
    // The same, with each page's mark-up as it ships.
    static std::vector<std::pair<std::string, std::string>> ShippedPageTexts() { return ShippedInterviewPages(); }
    // Shows the page as a page jump of the program does.
    void Show(const std::string& identity)
    {
        QuestionRecord target;
        const size_t cut = identity.rfind('_');
        target.m_strScript = identity.substr(0, cut);
        target.m_strName = identity.substr(cut + 1);
        theApp.GoToQuestion(target, 0, TRUE, 0);
        Pump();
    }
    bool CanContinue()
    {
        return View().GetContinueButton().IsWindowVisible() && View().GetContinueButton().IsWindowEnabled();
    }
    bool InTheInterview() { return dynamic_cast<CTaxView*>(Frame()->GetUpperPane()) != nullptr; }
    // A field of the federal form's first copy, made when there is none.
    static CFormField* FederalField(const char* form, const char* name, WORD row = 0)
    {
        CFormManager* forms = Federal()->GetFormManager();
        const WORD id = forms->FindForm(form);
        CFormCopy* copy = forms->GetCopyAt(id, 1);
        if (!copy)
            copy = forms->CreateCopy(id, TRUE, 0);
        return copy ? copy->GetField(forms->FindField(id, name, row)) : nullptr;
    }
    // Whether the page shown holds the text.
    bool Shown(const std::string& text) { return View().GetPageView().GetDocument().FindText(0, text, true) >= 0; }
    // The page's first push button whose command leads on, or none.
    CTaxPushButton* LeadingOnButton()
    {
        for (CFormControl* control : View().GetPageView().GetDocument().FormControls())
            if (auto* button = dynamic_cast<CTaxButtonFormControl*>(control))
                if (button->GetButton() && kLeadingOn.count(MakeUpper(button->GetName())))
                    return button->GetButton();
        return nullptr;
    }
};

} // namespace

TEST_F(InterviewPagesTest, EveryPageLeadsOnButTheLastOfTheInterview)
{
    const std::vector<std::string> pages = ShippedPages();
    ASSERT_GT(pages.size(), 50u);
    ASSERT_EQ(std::count(pages.begin(), pages.end(), kLastPage), 1);
    // California's questions were gone through: its check before filing on paper asks
    // nothing.
    CTaxModule* california = theModuleManager.FindModule("CA");
    ASSERT_NE(california, nullptr);
    CFormManager* caForms = california->GetFormManager();
    CFormCopy* form540 = caForms->GetCopyAt(caForms->FindForm("CA540"), 1);
    ASSERT_NE(form540, nullptr);
    form540->GetField(caForms->FindField(caForms->FindForm("CA540"), "STATEQNAY", 0))->SetCheck(1);
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        if (!InTheInterview())
            Frame()->SendMessage(WM_COMMAND, ID_GO_QNA);
        Show(page);
        ASSERT_EQ(Page(), page);
        if (page == kLastPage) {
            EXPECT_FALSE(CanContinue());
            EXPECT_EQ(PageButton("Yes"), nullptr);
            continue;
        }
        // Continue, or where there is none, the page's first answer or button that leads on.
        if (CanContinue()) {
            Continue();
        } else if (CTaxPushButton* on = PageButton("Yes") ? PageButton("Yes") : LeadingOnButton()) {
            ClickWindowAt(*on, CPoint(5, 5));
            Pump();
        } else {
            ADD_FAILURE() << "no Continue and no answer";
            continue;
        }
        EXPECT_TRUE(InTheInterview()) << "the interview ended";
        if (InTheInterview()) {
            EXPECT_NE(Page(), page) << "nothing led on";
        }
    }
    EXPECT_EQ(script.Count(), 0u) << script.ShownModals().front().text;
}

// The picture of an alert page stands at the view's left edge beside the page: the page's
// text keeps clear of it (no dark pixel of text lies inside the picture; the pictures
// are red, yellow and green on white).
TEST_F(InterviewPagesTest, NoPageWritesOverItsPicture)
{
    int pictured = 0;
    for (const std::string& page : ShippedPages()) {
        SCOPED_TRACE(page);
        if (!InTheInterview())
            Frame()->SendMessage(WM_COMMAND, ID_GO_QNA);
        Show(page);
        const CDecorationImage& picture = View().GetDecoration(0);
        if (!picture.IsPresent())
            continue;
        ++pictured;
        View().RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Pump();
        const WindowImage image = CaptureWindow(View());
        int dark = 0;
        for (int y = std::max(0, picture.m_rect.top); y < std::min(image.height, picture.m_rect.bottom); ++y)
            for (int x = std::max(0, picture.m_rect.left); x < std::min(image.width, picture.m_rect.right); ++x) {
                const COLORREF pixel = image.Pixel(x, y);
                dark += GetRValue(pixel) < 96 && GetGValue(pixel) < 96 && GetBValue(pixel) < 96;
            }
        EXPECT_EQ(dark, 0) << "text over the picture";
    }
    EXPECT_GE(pictured, 8);
    EXPECT_EQ(script.Count(), 0u) << script.ShownModals().front().text;
}

// The line-item-details button beside the field being typed into stands clear of the
// page's other controls on every page: over a neighbour it would hide what that shows
// (an amount's first digits in the column beside it).
TEST_F(InterviewPagesTest, TheDetailsButtonBesideEachFieldCoversNoOtherControl)
{
    int placed = 0;
    for (const std::string& page : ShippedPages()) {
        SCOPED_TRACE(page);
        if (!InTheInterview())
            Frame()->SendMessage(WM_COMMAND, ID_GO_QNA);
        Show(page);
        if (!InTheInterview() || PageOf(View()) != page)
            continue;
        CWnd* details = View().GetPageView().GetDetailsButton();
        ASSERT_NE(details, nullptr);
        std::vector<CWnd*> controls;
        for (CFormControl* control : View().GetPageView().GetDocument().FormControls())
            if (CWnd* window = WindowOf(control); window && window->IsWindowVisible())
                controls.push_back(window);
        for (CWnd* field : controls) {
            if (!dynamic_cast<CTaxEdit*>(field) || !field->IsWindowEnabled())
                continue;
            field->SetFocus();
            Pump();
            if (CWnd::GetFocus() != field || !(details->GetStyle() & WS_VISIBLE))
                continue;
            ++placed;
            const CRect at = details->GetWindowRect();
            for (CWnd* other : controls) {
                CRect overlap;
                EXPECT_FALSE(other != field && overlap.IntersectRect(at, other->GetWindowRect()))
                    << "beside field " << field->GetDlgCtrlID() << " over control " << other->GetDlgCtrlID();
            }
        }
    }
    EXPECT_GE(placed, 20);
}

TEST_F(InterviewPagesTest, EveryLinkOfThePagesOpensWhatItNames)
{
    // A return with alerts, so that the alert pages list their links: no number, and a
    // Form W-2 without its employer's number.
    CFormManager* forms = Federal()->GetFormManager();
    ASSERT_NE(forms->CreateCopy(forms->FindForm("USDW2"), 1, 0), nullptr);
    std::map<std::string, std::string> links; // link, a page that shows it
    for (const std::string& page : ShippedPages()) {
        Show(page);
        for (const auto& link : View().GetPageView().LinkWindows())
            links.emplace(link->m_strUrl, page);
    }
    EXPECT_GE(links.size(), 5u);
    EXPECT_TRUE(links.count("taxform:USDW2,1,EIN"));
    for (const auto& [url, page] : links) {
        SCOPED_TRACE(url + " on " + page);
        if (!InTheInterview())
            Frame()->SendMessage(WM_COMMAND, ID_GO_QNA);
        Show(page);
        CHTMLUrlWnd* shown = nullptr;
        for (const auto& link : View().GetPageView().LinkWindows())
            if (link->m_strUrl == url)
                shown = link.get();
        ASSERT_NE(shown, nullptr);
        shown->SetFocus();
        SimulateKeyDown(*shown, VK_RETURN); // the page and its link go with the key
        Pump();
        if (url.starts_with("taxform:")) {
            // The forms view at that form (and field, when the link names one).
            const std::string form = GetToken(url.substr(8), 1, ',');
            const std::string field = GetToken(url.substr(8), 3, ',');
            ASSERT_TRUE(dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane()))
                << (script.Count() ? script.ShownModals().back().text : "");
            ASSERT_TRUE(Frame()->m_pCurrentFormsView);
            const FormLocator open = Frame()->m_pCurrentFormsView->GetLocator();
            EXPECT_EQ(open.formId, forms->FindForm(form.c_str()));
            if (!field.empty()) {
                CFormField* current = Frame()->m_pCurrentFormsView->GetFormWnd().GetCurrentField();
                ASSERT_NE(current, nullptr);
                EXPECT_EQ(current->GetFieldId(), forms->FindField(open.formId, field.c_str(), 0));
            }
        } else {
            ADD_FAILURE() << "a link this test does not know how to check";
        }
    }
    EXPECT_EQ(script.Count(), 0u) << script.ShownModals().front().text;
}

// A page that sends the user to a menu command ("come back here with Return > 5. Review
// > Alerts") names the path the main menu really has, each title as the menu shows it
// (a command's "..." left out), so that the command is found where the page says.
TEST_F(InterviewPagesTest, EveryMenuPathAPageNamesIsOneOfTheMainMenu)
{
    std::vector<MenuItemPath> items;
    CollectMenuItems(*Frame()->GetMenu(), {}, items);
    ASSERT_FALSE(items.empty());
    std::set<std::string> tops;
    std::vector<std::string> paths;
    for (MenuItemPath& item : items) {
        tops.insert(item.path.front());
        std::string& last = item.path.back();
        if (last.ends_with("..."))
            last.resize(last.size() - 3);
        std::string path;
        for (const std::string& title : item.path)
            path += (path.empty() ? "" : " &gt; ") + title;
        paths.push_back(path);
    }
    std::vector<std::string> wrong;
    int named = 0;
    for (const auto& [identity, markup] : ShippedPageTexts()) {
        // The page's text as one line, its line breaks read as the blanks they show as.
        std::string text;
        for (char c : markup)
            if (c != '\r')
                text += c == '\n' ? ' ' : c;
        // A path found is passed over whole: "File Return > File Electronically" within
        // it starts no path of its own.
        for (const std::string& top : tops)
            for (size_t at = text.find(top + " &gt; "); at != std::string::npos;) {
                ++named;
                const auto found = std::ranges::find_if(paths, [&](const std::string& path) {
                    return text.compare(at, path.size(), path) == 0 &&
                           (at + path.size() == text.size() ||
                            !std::isalnum(static_cast<unsigned char>(text[at + path.size()])));
                });
                if (found == paths.end())
                    wrong.push_back(identity + ": " + text.substr(at, 60));
                at = text.find(top + " &gt; ", at + (found == paths.end() ? 1 : found->size()));
            }
    }
    EXPECT_GT(named, 0);
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

TEST_F(InterviewPagesTest, EveryTopicAndSearchTermNamesAPageThatShips)
{
    const std::vector<std::string> pages = ShippedPages();
    const std::set<std::string> shipped(pages.begin(), pages.end());
    std::vector<std::string> targets;
    for (int index = 1; index <= theModuleManager.GetModuleCount(); ++index) {
        CTaxModule* module = theModuleManager.GetModule(index);
        std::string bytes;
        const std::string entry = module->IsFederal() ? "SITEMAP" : module->GetName() + "Sitemap";
        if (module->GetArchive().ReadEntry(entry, bytes))
            for (const std::string& line : ReadSiteMapEntry(bytes))
                for (int n = 1; !GetToken(ReadSiteMapLine(line).target, n, ',').empty(); ++n)
                    targets.push_back(GetToken(ReadSiteMapLine(line).target, n, ','));
        if (module->IsFederal() && module->GetArchive().ReadEntry("QNASEARCH", bytes))
            for (const QnASearchPair& pair : ReadQnASearchEntry(bytes))
                targets.push_back(pair.target);
    }
    EXPECT_GT(targets.size(), 100u);
    for (const std::string& target : targets)
        EXPECT_TRUE(shipped.count(MakeUpper(target))) << target << " names no page";
}

namespace {

// Where each command of the page-command dispatcher is offered: the page (script and
// question, upper-cased) a user finds it on, or none, with the reason it stays off the
// pages.
struct CommandPlace
{
    const char* command;
    const char* page;
    const char* leftOut = nullptr;
};

constexpr char kNewYork[] = "New York's return: no New York module";
constexpr char kBankProduct[] = "the bank product (a refund loan): no module has its forms or offer";
constexpr char kPartners[] = "partnerships: no module has a partnership's forms (Schedule K-1)";
constexpr char kPreparer[] = "a preparer's e-filing (EFIN, the preparer's signature forms): the program files as the "
                             "taxpayer, who signs with a self-select PIN or Form 8453";
constexpr char kNoInvoice[] = "an invoice's billing address: the fee is paid on the fee's own page, and an amended "
                              "return is filed on paper in 2007, so it is never charged";

const CommandPlace kCommandPlaces[] = {
    {"IDC_CONTINUE", "IV_USSTEP6_REFUND"},
    {"IDC_GETEFSTATUS", "IV_USSTEP6_EFSENT"},
    {"IDC_LEFTOFF", "IV_USINTERVIEW_WELCOMEBACKDESKTOP"},
    {"IDC_COMPARE", "IV_USSTEP6_REFUND"},
    {"IDC_CANCELPIGGYBACK", "IV_USSTEP6_FEDCAOPTIONS"},
    {"IDC_DELETEFORM", "IV_USINTERVIEW_W2EDIT"},
    {"IDC_IMPORTOFX", "IV_USINVESTMENT_Q10B"},
    {"IDC_IMPORT_W2", "IV_USSTEP3_IMPORTWAGES"},
    {"IDC_ASPUPLOAD", "IV_USSTEP6_EFNOTSENT"},
    {"IDC_ASPUPLOAD2", "IV_USSTEP6_EFNOTSENT"},
    {"IDC_CREATETRANSEFFILE", "IV_USSTEP6_EFFILE"},
    {"IDC_CREATEEFFILE", "IV_USSTEP6_EFSAVED"},
    {"IDC_TRANSEFFILELATER", "IV_USSTEP6_EFFILE"},
    {"IDC_TESTFOREFMAX", "IV_USSTEP6_EFOPTIONS"},
    {"IDC_ENTEREFIN", nullptr, kPreparer},
    {"IDC_VIEWNYDEPR", "IV_USINTERVIEW_BUSASSETS"},
    {"IDC_VIEWSTATEDEPR", "IV_USINTERVIEW_BUSASSETS"},
    {"IDC_VIEWDEPRSUM", "IV_USINTERVIEW_BUSASSETS"},
    {"IDC_VIEWDISPSUM", "IV_USINTERVIEW_BUSASSETS"},
    {"IDC_VIEWSTCAPGAINS", "IV_USINVESTMENT_Q10B"},
    {"IDC_VIEWLTCAPGAINS", "IV_USINVESTMENT_Q10B"},
    {"IDC_VIEWPARTNERLIST", nullptr, kPartners},
    {"IDC_VIEWPARTNERDETAILS", nullptr, kPartners},
    {"IDC_VIEWLOANCALC", "IV_USSTEP7_PLAN"},
    {"IDC_VIEWSAVINGSCALC", "IV_USSTEP7_PLAN"},
    {"IDC_UPDATES", "IV_USSTEP5_UPDATES"},
    {"IDC_SAVERETURN", "IV_USINTERVIEW_STEP7"},
    {"IDC_STEP6", "IV_USINTERVIEW_STEP5"},
    {"ID_BACK", "IV_USSTEP6_PINPROBLEM"},
    {"IDC_BACKUP", "IV_USSTEP7_EXIT"},
    {"IDC_PRINT8453", "IV_USSTEP6_FORM8453"},
    {"IDC_PRINTUSWRALAPP", nullptr, kBankProduct},
    {"IDC_PRINTTRENDORA", "IV_USINTERVIEW_STEP7"},
    {"IDC_EFQUALIFY", "IV_USSTEP6_EFQUALIFY"},
    {"IDC_PRINTSTATERETURN", "IV_CAPAPER_PRINT"},
    {"IDC_EFPRINTSTATERETURN", "IV_CAINTERVIEW_RESULT"},
    {"IDC_PRINTW4", "IV_USSTEP7_W4"},
    {"IDC_PRINTFORM", "IV_USF4868_DONE"},
    {"IDC_FAFSA", "IV_USSTEP7_PLAN"},
    {"IDC_STATEPLANNER", nullptr,
     "the planner of a state whose module is not installed: the state step offers the module's installation "
     "instead"},
    {"IDC_LIFEEVENTSINFO", nullptr, "it does nothing: a button would be a dead one"},
    {"IDC_NATIONALAVERAGE", "IV_USSTEP6_REFUND"},
    {"IDC_PRIORYRCOMP", "IV_USSTEP6_REFUND"},
    {"IDC_JTVSSEP", "IV_USSTEP6_REFUND"},
    {"IDC_PRINTPRIORYRCOMP", "IV_USSTEP6_REFUND"},
    {"IDC_PRINTJTVSSEP", "IV_USSTEP6_REFUND"},
    {"IDC_PRINTTAXCALC", "IV_USSTEP7_TAXCALC"},
    {"IDC_PRINTFILINGINST", "IV_USINTERVIEW_PAPER"},
    {"IDC_PRINTEFFILINGINST", "IV_USSTEP6_EFFILE"},
    {"IDC_PRINTNYAMENDED", nullptr, kNewYork},
    {"IDC_PRINTNYFEDFORMS", nullptr, kNewYork},
    {"ID_BACKOUTOFIV", "IV_USALERTS_UPDATES"},
    {"IDC_CHECKEFSTATES", "IV_USSTEP6_CHOOSESTATE"},
    {"IDC_EFOPTIONS", "IV_USSTEP6_FEDCAOPTIONS"},
    {"IDC_STARTTAXSAVINGAUDITS", "IV_USINTERVIEW_STEP5"},
    {"IDC_STARTEFAUDITS", "IV_USSTEP6_EFALERTS"},
    {"IDC_STARTHSBCAUDITS", nullptr, kBankProduct},
    {"IDC_STARTEXTENSIONAUDITS", "IV_USF4868_ESTIMATE"},
    {"IDC_STARTAUDITS", "IV_USINTERVIEW_STEP5"},
    {"IDC_STARTSTATEQNA", "IV_USINTERVIEW_STATEQNA"},
    {"IDC_FILESTATE", "IV_CAPAPER_FILECA"},
    {"IDC_FORMS", "IV_USINTERVIEW_STEP5"},
    {"IDC_GAINSKEEPER", "IV_USINVESTMENT_Q10B"},
    {"IDC_INSTALLSTATE", "IV_USINTERVIEW_STEP4NOSTATE"},
    {"IDC_IMPORT", "IV_USSTEP1_IMPORT"},
    {"RunScript", "IV_USINTERVIEW_W2QUESTION"},
    {"NewForm", "IV_USINTERVIEW_W2LIST"},
    {"ReviewForm", "IV_USINTERVIEW_W2LIST"},
    {"ReviewFormFromForm", nullptr, "sent by the application when a form's field is reviewed from the forms"},
    {"ID_HOMEPAGE", "IV_USSTEP7_EXIT"},
    {"IDC_EXIT", "IV_USSTEP7_EXIT"},
    {"IDC_NEW", "IV_USSTEP7_EXIT"},
    {"IDC_OPEN", "IV_USINTERVIEW_WELCOMEBACKDESKTOP"},
    {"IDC_PRINTRETURN", "IV_USINTERVIEW_PAPER"},
    {"IDC_CHECKIFFILED", nullptr, "it only continues; the filing step asks nothing of a return filed elsewhere"},
    {"IDC_PRINTPIGGYBACKRETURN", "IV_USSTEP6_EFSENT"},
    {"IDC_EFPRINTRETURN", "IV_USSTEP6_EFFILE"},
    {"IDC_SSPIAGREE", "IV_USSTEP6_PINAGREE"},
    {"IDC_SSPINYES", "IV_USSTEP6_EFSIGN"},
    {"IDC_SSPINNO", "IV_USSTEP6_EFSIGN"},
    {"IDC_SIGAUTH", nullptr, kPreparer},
    {"IDC_4868SIGAUTH", nullptr, kPreparer},
    {"IDC_HSBCAPP", nullptr, kBankProduct},
    {"IDC_HSBCTILA", nullptr, kBankProduct},
    // The review's questions, written for the return when a review starts.
    {"ID_CLEAR_OVERRIDE", "AD_USOVERRIDES_OVERRIDE0"},
    {"ID_CLEAR_ESTIMATE", "AD_USOVERRIDES_OVERRIDE1"},
    {"ID_OVERRIDE_FIELD", nullptr,
     "it only continues; the review's questions clear an override with ID_CLEAR_OVERRIDE"},
    {"IDC_TUTORIAL", "IV_USINTERVIEW_STEP1"},
    {"IDC_CHARGERETURN", "IV_USSTEP6_EFFEE"},
    {"IDC_CHARGEAMENDEDRETURN", nullptr, kNoInvoice},
    {"IV_USINVOICE_BILLINGADDRESS", nullptr, kNoInvoice},
    {"IV_1040X_BILLINGADDRESS", nullptr, kNoInvoice},
    {"IDC_NO_PREPARESTATE", "IV_USINTERVIEW_STEP4DESKTOP"},
    {"IDC_NO_ADDDAS", nullptr, "an add-on service offered at filing: the program offers none"},
    {"IDC_HSBCPITCH1", nullptr, kBankProduct},
    {"IDC_HSBCPITCH2", nullptr, kBankProduct},
    {"IDC_HSBCPITCH2_LEARNMORE", nullptr, kBankProduct},
};

} // namespace

TEST_F(InterviewPagesTest, EveryPageCommandIsOfferedByThePageThatNamesItOrLeftOutForAReason)
{
    // A joint return with a W-2, California attached, an overridden figure and an amount
    // marked as an estimate: the pages show the buttons that depend on them, and the
    // review writes its questions.
    ASSERT_TRUE(theModuleManager.FindModule("CA")->IsAttached());
    CFormManager* forms = Federal()->GetFormManager();
    const auto field = [forms](const char* form, const char* name) {
        const WORD id = forms->FindForm(form);
        return forms->GetCopyAt(id, 1)->GetField(forms->FindField(id, name, 0));
    };
    EnterText("USF1040", "SSN", "123-45-6789");
    forms->GetCopyAt(forms->FindForm("USF1040"), 1)->SelectGroupField(field("USF1040", "FS2")->GetFieldId(), 1);
    ASSERT_NE(forms->CreateCopy(forms->FindForm("USDW2"), 1, 0), nullptr);
    EnterMoney("USF1040", "L21", 1'000'00);
    field("USF1040", "L21")->SetFlag(FLD_ESTIMATED, 1);
    SetFieldOverride(field("USF1040", "L7"), TRUE);
    for (const char* alerts : {"EFQualifiesAlerts", "YellowAlerts"})
        field("USFInterview", alerts)->SetCheck(1);
    WriteReviewScripts(TRUE, TRUE, TRUE);

    const std::vector<std::pair<std::string, std::string>> shipped = ShippedPageTexts();
    std::map<std::string, const CommandPlace*> places;
    for (const CommandPlace& place : kCommandPlaces)
        places.emplace(MakeUpper(place.command), &place);
    for (const PageCommandRow& row : PageCommandTable()) {
        SCOPED_TRACE(row.name);
        const auto found = places.find(MakeUpper(row.name));
        ASSERT_NE(found, places.end()) << "a command on no page and not left out";
        const CommandPlace& place = *found->second;
        const std::string button = "TYPE=BUTTON NAME=" + MakeUpper(row.name);
        if (!place.page) {
            // Left out, for its reason: no page offers it.
            EXPECT_NE(std::string(place.leftOut ? place.leftOut : ""), "");
            for (const auto& [page, text] : shipped)
                for (const char* end : {" ", ">"})
                    EXPECT_EQ(MakeUpper(text).find(button + end), std::string::npos) << page;
            continue;
        }
        if (!InTheInterview())
            Frame()->SendMessage(WM_COMMAND, ID_GO_QNA);
        // California sent with the federal return (the choice pages shown before clear
        // it): the page of the sent return offers its print.
        if (std::string(place.page) == "IV_USSTEP6_EFSENT")
            field("USFInterview", "FedStateEF")->SetCheck(1);
        Show(place.page);
        ASSERT_EQ(Page(), place.page);
        bool offered = false;
        for (CFormControl* control : View().GetPageView().GetDocument().FormControls())
            if (auto* push = dynamic_cast<CTaxButtonFormControl*>(control); push && push->GetButton())
                offered = offered || EqualsNoCase(push->GetName(), row.name);
        EXPECT_TRUE(offered) << "not on " << place.page;
    }
    EXPECT_EQ(places.size(), PageCommandTable().size()) << "a place for a command the dispatcher does not know";
}

// A No to the dependents, the interest, the sales or the business question removes
// nothing the return holds (as a No to the deductions question leaves Schedule A
// weighed): the question's page says what stays and how to take it off, once there is
// something, and the entries stay.
TEST_F(InterviewPagesTest, AQuestionAnsweredNoSaysWhatItLeavesOnTheReturn)
{
    struct Row
    {
        const char* page;
        const char* no;
        const char* form;
        const char* entry;
        WORD row;
        std::vector<std::string> shows;
    };
    const Row rows[] = {
        {"IV_USINTERVIEW_DEPQUESTION",
         "HaveDepNo",
         "USF1040",
         "DepName",
         1,
         {"Your return already names dependents", "leaves them on it", "choose Yes and empty the dependent's row"}},
        {"IV_USINTERVIEW_INTQUESTION",
         "HaveIntNo",
         "USSchB",
         "INTAMT",
         1,
         {"Your return already has interest:", "$2,050", "No leaves it on your return.", "choose Yes and empty"}},
        {"IV_USINTERVIEW_INVQUESTION",
         "HaveInvNo",
         "USDCAPGAIN",
         "SALES",
         0,
         {"Your return already lists sales:", "$2,050", "Form 1040, line 13", "No leaves them on your return.",
          "choose Yes, Edit the sale and Delete This Sale"}},
        {"IV_USINTERVIEW_BUSQUESTION",
         "HaveBusNo",
         "USSCHC",
         "L1",
         0,
         {"Your return already has a business:", "$2,050", "Form 1040, line 12", "No leaves it on your return.",
          "choose the business in the list and Delete"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.page);
        Show(row.page);
        ASSERT_EQ(Page(), row.page);
        EXPECT_FALSE(Shown(row.shows.front())) << "nothing entered yet";
        CFormField* entry = FederalField(row.form, row.entry, row.row);
        ASSERT_NE(entry, nullptr);
        if (entry->GetType() == FIELD_MONEY)
            entry->SetMoney(2'050'00);
        else
            entry->SetText("Ana Reyes");
        entry->Changed();
        Show(row.page);
        for (const std::string& text : row.shows)
            EXPECT_TRUE(Shown(text)) << "missing: " << text;
        ClickPageField(View(), "USFInterview", row.no);
        EXPECT_NE(Page(), row.page);
        char text[64] = "";
        entry->GetText(text, sizeof text);
        EXPECT_NE(std::string(text), "") << "No keeps the entry";
    }
}

// The deduction page says where the tax comes from as the module figures it (the
// worksheet's "How the tax was figured"): the Tax Table, the Tax Computation Worksheet
// from $100,000 of taxable income, or, with a net capital gain, the Qualified Dividends
// and Capital Gain Tax Worksheet, which the sales page names too.
TEST_F(InterviewPagesTest, TheDeductionPageSaysWhereTheTaxIsFigured)
{
    FederalField("USF1040", "FS1")->SetCheck(1);
    CFormField* wages = FederalField("USDW2", "wages");
    ASSERT_NE(wages, nullptr);
    const struct
    {
        const char* name;
        int64_t wages;
        int64_t longTermGain; // a sale held from 2005
        const char* method;   // as the module names it
        const char* says;
        const char* saysNot;
    } rows[] = {
        {"wages", 40'000'00, 0, "Tax Table", "your tax comes from the Tax Table", "Capital Gain Tax Worksheet"},
        {"high wages", 150'000'00, 0, "Tax Computation Worksheet",
         "your tax is figured on the Tax Computation Worksheet", "comes from the Tax Table"},
        {"a long-term gain", 40'000'00, 5'000'00, "Qualified Dividends and Capital Gain Tax Worksheet",
         "figured on the Qualified Dividends and Capital Gain Tax Worksheet", "comes from the Tax Table"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        wages->SetMoney(row.wages);
        wages->Changed();
        if (row.longTermGain) {
            FederalField("USDCAPGAIN", "ACQUIRED")->SetDateText("03/01/2005");
            FederalField("USDCAPGAIN", "SOLD")->SetDateText("06/15/2007");
            CFormField* sales = FederalField("USDCAPGAIN", "SALES");
            sales->SetMoney(row.longTermGain);
            sales->Changed();
        }
        char method[128] = "";
        FederalField("USWTAXCOMP", "Method")->GetText(method, sizeof method);
        ASSERT_EQ(std::string(method), row.method);
        Show("IV_USINTERVIEW_DEDUCTION");
        ASSERT_EQ(Page(), "IV_USINTERVIEW_DEDUCTION");
        EXPECT_TRUE(Shown(row.says)) << "missing: " << row.says;
        EXPECT_FALSE(Shown(row.saysNot)) << "says: " << row.saysNot;
    }
    Show("IV_USINVESTMENT_Q10B");
    EXPECT_TRUE(Shown("taxed at the capital gain rates, on the Qualified Dividends and Capital Gain Tax Worksheet"));
    EXPECT_FALSE(Shown("ordinary rates"));
}

// The deduction page asks for the boxes of Form 1040 line 39a (born before January 2,
// 1943; blind), the spouse's on a joint return only, and each box checked raises the
// standard deduction as the 2007 chart for people born before January 2, 1943, or
// blind gives it. A spouse's box left checked on a return no longer joint counts nothing:
// the page no longer shows it, and the alerts name it.
TEST_F(InterviewPagesTest, TheDeductionPageAsksForTheBoxesOfLine39a)
{
    const char* const statuses[] = {"FS1", "FS2", "FS3", "FS4", "FS5"};
    const char* const boxes[] = {"TP65", "TPBlind", "SP65", "SPBlind"};
    const auto setUp = [&](const char* status) {
        for (const char* name : statuses)
            FederalField("USF1040", name)->SetCheck(std::string(name) == status ? 1 : 0);
        for (const char* name : boxes)
            FederalField("USF1040", name)->SetCheck(0);
        FederalField("USF1040", "FS1")->Changed();
        Show("IV_USINTERVIEW_DEDUCTION");
    };
    const struct
    {
        const char* status;
        std::vector<const char*> checked;
        int64_t standardDeduction; // the chart's
        const char* shown;
    } rows[] = {
        {"FS1", {"TP65"}, 6'650'00, "$6,650"},
        {"FS1", {"TP65", "TPBlind"}, 7'950'00, "$7,950"},
        {"FS2", {"SP65"}, 11'750'00, "$11,750"},
        {"FS2", {"TP65", "TPBlind", "SP65"}, 13'850'00, "$13,850"},
        {"FS2", {"TP65", "TPBlind", "SP65", "SPBlind"}, 14'900'00, "$14,900"},
        {"FS3", {"TPBlind"}, 6'400'00, "$6,400"},
        {"FS3", {"TP65", "TPBlind"}, 7'450'00, "$7,450"},
        {"FS4", {"TP65"}, 9'150'00, "$9,150"},
        {"FS4", {"TP65", "TPBlind"}, 10'450'00, "$10,450"},
        {"FS5", {"TP65", "TPBlind"}, 12'800'00, "$12,800"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.status) + " with " + std::to_string(row.checked.size()) + " boxes");
        setUp(row.status);
        ASSERT_EQ(Page(), "IV_USINTERVIEW_DEDUCTION");
        const bool joint = std::string(row.status) == "FS2";
        for (const char* name : boxes)
            EXPECT_EQ(PageControlOf(View(), "USF1040", name) != nullptr, joint || name[0] == 'T') << name;
        for (const char* name : row.checked)
            ClickPageField(View(), "USF1040", name);
        Pump();
        for (const char* name : row.checked)
            EXPECT_EQ(FederalField("USF1040", name)->GetCheck(), 1) << name;
        EXPECT_EQ(FederalField("USF1040", "L39a")->GetInteger(), static_cast<int32_t>(row.checked.size()));
        EXPECT_EQ(FederalField("USWTAXCOMP", "StdDed")->GetMoney(), row.standardDeduction);
        Show("IV_USINTERVIEW_DEDUCTION");
        EXPECT_TRUE(Shown(row.shown)) << "the page shows the standard deduction " << row.shown;
    }

    // Joint with the spouse's box, then separate: the box stays as it was left, raises
    // nothing, and the alerts say so.
    setUp("FS2");
    ClickPageField(View(), "USF1040", "SP65");
    setUp("FS3");
    FederalField("USF1040", "SP65")->SetCheck(1);
    FederalField("USF1040", "SP65")->Changed();
    EXPECT_EQ(FederalField("USWTAXCOMP", "StdDed")->GetMoney(), 5'350'00);
    const std::string words = "Line 39a's box for your spouse (born before January 2, 1943) raises the standard "
                              "deduction only on a joint return";
    char alert[256] = "";
    FederalField("USFAudit", "AlertSpouse39a")->GetText(alert, sizeof alert);
    EXPECT_EQ(std::string(alert), words);
    Frame()->SendMessage(WM_COMMAND, ID_RETURN_ALERTS);
    Pump();
    ASSERT_EQ(Page(), "IV_USALERTS_UPDATES");
    EXPECT_TRUE(Shown(words));
    setUp("FS2");
    FederalField("USF1040", "SP65")->SetCheck(1);
    FederalField("USF1040", "SP65")->Changed();
    FederalField("USFAudit", "AlertSpouse39a")->GetText(alert, sizeof alert);
    EXPECT_EQ(std::string(alert), "") << "the box counts on a joint return";
}

// The filing step's pages word the result as it stands: a return that ends even says so
// and offers no deposit or withdrawal, a refund names the W-2 withholding only when
// some was withheld, and the fee's card is "Or" only after the refund's offer. The
// return grows from nothing entered to a refund of estimated payments, one with tax
// withheld on a Form W-2, and an amount owed; each page is read at each stage. The tax
// summary lists the same payments as the result pages, so its lines add up.
TEST_F(InterviewPagesTest, TheFilingPagesWordTheResultAsItStands)
{
    enum Stage
    {
        kEven,
        kRefundOfEstimates,
        kRefundWithW2,
        kOwed
    };
    struct Expect
    {
        Stage stage;
        const char* page;
        std::vector<std::string> shows;
        std::vector<std::string> lacks;
    };
    // "$refund" and "$owed" stand for the return's line 73a and line 75.
    const std::vector<Expect> table = {
        {kEven, "IV_USINTERVIEW_STEP6", {"The next page shows that you have no refund and owe nothing."}, {"$"}},
        {kEven,
         "IV_USSTEP6_REFUND",
         {"Your 2007 Federal Return", "You have no federal refund and owe no federal income tax.",
          "File your return by April 15, 2008.", "is checked as it arrives."},
         {"You will receive", "You owe", "Your refund includes", "refund sooner"}},
        {kEven,
         "IV_USSTEP6_BALDUE",
         {"Your 2007 Federal Return", "You have no federal refund and owe no federal income tax."},
         {"You owe", "Pay the amount you owe", "You will receive"}},
        {kEven,
         "IV_USSTEP6_EFOPTIONS",
         {"there is nothing to pay or receive", "Save and Continue saves your return."},
         {"$0.00", "You owe", "withdrawn", "Routing number", "Account number", "with these choices"}},
        {kEven, "IV_USSTEP6_EFFEE", {"Pay it by card:"}, {"Or pay", "from your refund"}},
        {kEven, "IV_USSTEP6_EFFILE", {"no refund and nothing owed;"}, {"$0.00", "an amount owed"}},
        {kEven, "IV_USF4868_PAYMENT", {"By your estimate you owe nothing"}, {"$0.00", "unpaid"}},
        {kEven, "IV_USF4868_DONE", {"Print Form 4868 and mail it by April 15, 2008."}, {"$0.00", "payment"}},
        {kRefundOfEstimates,
         "IV_USSTEP6_REFUND",
         {"Your 2007 Federal Refund", "You will receive a federal refund of $refund.", "brings your refund sooner.",
          "Estimated tax payments", "Total payments"},
         {"Your refund includes the tax withheld", "$0.00.", "Additional child tax credit",
          "Amount paid with your extension request"}},
        {kEven,
         "IV_USSTEP3_TAXSUMMARY",
         {"Federal income tax withheld", "Total payments"},
         {"Estimated tax payments", "Additional child tax credit", "Amount paid with your extension request"}},
        {kRefundOfEstimates,
         "IV_USSTEP3_TAXSUMMARY",
         {"Estimated tax payments", "$500.00", "Total payments"},
         {"Additional child tax credit", "Amount paid with your extension request"}},
        {kRefundOfEstimates, "IV_USSTEP6_EFFEE", {"The fee can be taken from your refund.", "Or pay it by card:"}, {}},
        {kRefundWithW2,
         "IV_USSTEP6_REFUND",
         {"You will receive a federal refund of $refund.",
          "Your refund includes the tax withheld on the Forms W-2 you entered.", "Federal income tax withheld",
          "$1,800.00", "Estimated tax payments", "$500.00", "Total payments", "$2,300.00"},
         {}},
        {kRefundWithW2,
         "IV_USSTEP6_EFOPTIONS",
         {"Your refund of $refund can be deposited", "Routing number",
          "Save and Continue saves your return with these choices."},
         {"nothing to pay"}},
        {kOwed, "IV_USINTERVIEW_STEP6", {"The next page shows the amount you owe."}, {}},
        {kOwed,
         "IV_USSTEP6_BALDUE",
         {"Your 2007 Federal Balance Due", "You owe $owed in federal income tax.", "Pay the amount you owe by April 15",
          "Federal income tax withheld", "Estimated tax payments", "Total payments", "$2,300.00"},
         {"refund"}},
        {kOwed,
         "IV_USSTEP6_REFUND",
         {"You owe $owed in federal income tax."},
         {"You will receive", "Your refund includes"}},
        {kOwed,
         "IV_USSTEP3_TAXSUMMARY",
         {"Total tax", "Federal income tax withheld", "$1,800.00", "Estimated tax payments", "$500.00",
          "Total payments", "$2,300.00", "Amount you owe", "$owed"},
         {}},
        {kOwed, "IV_USSTEP6_EFOPTIONS", {"You owe $owed. It can be withdrawn", "Routing number"}, {"nothing to pay"}},
        {kOwed, "IV_USSTEP6_EFFEE", {"Pay it by card:"}, {"Or pay", "from your refund"}},
        {kOwed, "IV_USSTEP6_EFFILE", {"an amount owed of $owed;"}, {"nothing owed"}},
    };
    CFormManager* forms = Federal()->GetFormManager();
    for (const Stage stage : {kEven, kRefundOfEstimates, kRefundWithW2, kOwed}) {
        if (stage == kRefundOfEstimates)
            EnterMoney("USF1040", "L65", 500'00);
        if (stage == kRefundWithW2) {
            ASSERT_NE(forms->CreateCopy(forms->FindForm("USDW2"), TRUE, 0), nullptr);
            EnterMoney("USDW2", "wages", 12'000'00);
            EnterMoney("USDW2", "wh", 1'800'00);
        }
        if (stage == kOwed)
            EnterMoney("USF1040", "L21", 60'000'00);
        const int64_t refundOwe = Federal()->GetFieldMoney("RefundOwe");
        ASSERT_EQ(refundOwe == 0, stage == kEven);
        ASSERT_EQ(refundOwe < 0, stage == kOwed);
        ASSERT_EQ(Money("USF1040", "L64") != 0, stage >= kRefundWithW2);
        for (const Expect& row : table) {
            if (row.stage != stage)
                continue;
            SCOPED_TRACE(std::string(row.page) + " at stage " + std::to_string(stage));
            Show(row.page);
            ASSERT_EQ(Page(), row.page);
            CHTMLDocument& page = View().GetPageView().GetDocument();
            const auto shown = [&](std::string text) {
                ReplaceAll(text, "$refund", "$" + FormatMoney(0, Money("USF1040", "L73a")));
                ReplaceAll(text, "$owed", "$" + FormatMoney(0, Money("USF1040", "L75")));
                return text == View().m_strPageTitle || page.FindText(0, text, true) >= 0;
            };
            for (const std::string& text : row.shows)
                EXPECT_TRUE(shown(text)) << "missing: " << text;
            for (const std::string& text : row.lacks)
                EXPECT_FALSE(shown(text)) << "shown: " << text;
        }
    }
}

// The last page before the return is sent says what its Form 1040 asks for the refund:
// the whole of line 73a, deposited into the account with its type and routing number as
// lines 73b to 73d hold them (a change to Savings shows), or mailed as a check; and, when
// the fee was chosen to come out of the refund, that it does, with its amount.
TEST_F(InterviewPagesTest, TheFilePageSaysWhereTheWholeRefundGoesAndThatTheFeeComesOutOfIt)
{
    CFormManager* forms = Federal()->GetFormManager();
    const WORD interview = forms->FindForm("USFInterview");
    CFormCopy* answers = forms->GetCopyAt(interview, 1);
    const auto choose = [&](const char* name, int check) {
        CFormField* field = answers->GetField(forms->FindField(interview, name, 0));
        ASSERT_NE(field, nullptr) << name;
        field->SetCheck(check);
        if (check && answers->IsGroupField(field->GetFieldId()))
            answers->SelectGroupField(field->GetFieldId(), 1);
        field->Changed();
    };
    ASSERT_NE(forms->CreateCopy(forms->FindForm("USDW2"), TRUE, 0), nullptr);
    EnterMoney("USDW2", "wages", 12'000'00);
    EnterMoney("USDW2", "wh", 1'800'00);
    choose("FedEF", 1);
    EnterText("USFInterview", "BankRouting", "011000015");
    EnterText("USFInterview", "BankAccount", "000123456789");
    const int64_t refund = Federal()->GetFieldMoney("RefundOwe");
    ASSERT_GT(refund, 75'00);
    const std::string amount = "$" + FormatMoney(0, refund);
    const std::string feeOut = ": your return asks for all of it (Form 1040, line 73a), and the e-file fee of $7.95 "
                               "comes out of it, as you chose;";
    struct Case
    {
        const char* name;
        const char* payout; // DirectDeposit or RefundByCheck
        const char* type;   // BankChecking or BankSavings
        int feeFromRefund;
        std::string shows;
        const char* lacks;
    };
    const Case cases[] = {
        {"deposited into savings, the fee from the refund", "DirectDeposit", "BankSavings", 1,
         "a refund of " + amount + ", deposited into your savings account 000123456789 (routing number 011000015)" +
             feeOut,
         "checking"},
        {"deposited into checking, the fee paid by card", "DirectDeposit", "BankChecking", 0,
         "a refund of " + amount + ", deposited into your checking account 000123456789 (routing number 011000015);",
         "e-file fee"},
        {"mailed as a check, the fee from the refund", "RefundByCheck", "BankChecking", 1,
         "a refund of " + amount + ", mailed to you as a check" + feeOut, "routing number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choose(c.payout, 1);
        choose(c.type, 1);
        choose("ConsumerNonCCPayment", c.feeFromRefund);
        // What the return sends: the whole refund, and the account only when deposited.
        EXPECT_EQ(Money("USF1040", "L73a"), refund);
        const bool deposited = std::string(c.payout) == "DirectDeposit";
        EXPECT_EQ(Text("USF1040", "L73d"), deposited ? "000123456789" : "");
        EXPECT_EQ(Text("USF1040", "L73b"), deposited ? "011000015" : "");
        Show("IV_USStep6_EFFile");
        ASSERT_EQ(Page(), "IV_USSTEP6_EFFILE");
        CHTMLDocument& page = View().GetPageView().GetDocument();
        EXPECT_GE(page.FindText(0, c.shows, true), 0) << "missing: " << c.shows;
        EXPECT_LT(page.FindText(0, c.lacks, true), 0) << "shown: " << c.lacks;
    }

    // An amount owed withdrawn: from the account, its type and routing number named too.
    EnterMoney("USF1040", "L21", 60'000'00);
    ASSERT_LT(Federal()->GetFieldMoney("RefundOwe"), 0);
    choose("DebitYes", 1);
    choose("BankSavings", 1);
    EnterText("USFInterview", "DebitDate", "04/10/2008");
    Show("IV_USStep6_EFFile");
    ASSERT_EQ(Page(), "IV_USSTEP6_EFFILE");
    const std::string withdrawn = "an amount owed of $" + FormatMoney(0, Money("USF1040", "L75")) +
                                  ", withdrawn from your savings account 000123456789 (routing number 011000015) on "
                                  "04/10/2008;";
    EXPECT_GE(View().GetPageView().GetDocument().FindText(0, withdrawn, true), 0) << "missing: " << withdrawn;
}
