// Every page of every interview script the modules ship, in the running program: each
// leads on (Continue, or an answer button, takes the user to another page), except the
// last page of the interview; every link a page shows opens what it names; and every
// topic of the site map and term of the Q&A search names a page that ships.

#include "tests/shell/InterviewAppTesting.h"

#include "core/DataFile.h"
#include "core/Helpers.h"
#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "forms/FormsSplitterView.h"
#include "forms/FormsView.h"
#include "html/HTMLUrlWnd.h"
#include "interview/QnASearchEntry.h"
#include "interview/SiteMapItems.h"
#include "interview/engine/CompiledScript.h"
#include "platform/system/Text.h"
#include "platform/testing/TestInput.h"
#include "ui/Messages.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

constexpr char kLastPage[] = "IV_USINTERVIEW_STEP7";

class InterviewPagesTest : public InterviewAppTest
{
protected:
    void SetUp() override
    {
        InterviewAppTest::SetUp();
        StartAndSettle();
        script.AnswerAllWith(IDOK);
    }
    // The identity of every question of every "IV_" script in the loaded modules'
    // archives, in archive and script order.
    static std::vector<std::string> ShippedPages()
    {
        std::vector<std::string> pages;
        for (int index = 1; index <= theModuleManager.GetModuleCount(); ++index) {
            CDataFile& archive = theModuleManager.GetModule(index)->GetArchive();
            for (int entry = 0; entry < archive.GetEntryCount(); ++entry) {
                std::string name;
                std::string bytes;
                if (!archive.GetEntryName(name, entry) || !MakeUpper(name).starts_with("IV_") ||
                    !archive.ReadEntry(name, bytes))
                    continue;
                for (size_t at = 0; at + kCompiledHeaderSize <= bytes.size();) {
                    const size_t size = static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
                    std::unique_ptr<QuestionRecord> question = ParseCompiledQuestion(bytes.data(), bytes.size(), at);
                    if (!question || size == 0)
                        break;
                    pages.push_back(MakeUpper(name + "_" + question->m_strName));
                    at += size;
                }
            }
        }
        return pages;
    }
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
};

} // namespace

TEST_F(InterviewPagesTest, EveryPageLeadsOnButTheLastOfTheInterview)
{
    const std::vector<std::string> pages = ShippedPages();
    ASSERT_GT(pages.size(), 50u);
    ASSERT_EQ(std::count(pages.begin(), pages.end(), kLastPage), 1);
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
        // Continue, or where there is none, the page's first answer.
        if (CanContinue()) {
            Continue();
        } else if (CTaxPushButton* yes = PageButton("Yes")) {
            ClickWindowAt(*yes, CPoint(5, 5));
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
