// FollowLink: each prefix, in any case, goes where it names, with the web, mail,
// publication, form, report and update targets recorded by fakes, and pages loaded into
// a real page view from the archives of the build; unsafe links reach nothing.

#include "html/LinkDispatcher.h"
#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "html/HTMLWnd.h"
#include "html/HelpArchive.h"
#include "html/HelpTopics.h"
#include "html/LinkTargets.h"
#include "platform/system/Modal.h"
#include "platform/system/Process.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "tests/html/HelpTestSupport.h"
#include "tests/support/ModalScript.h"
#include "tests/support/StandInOpener.h"

#include <chrono>
#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

constexpr int kUnchanged = 99;

class LinkDispatcherTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_OVERLAPPEDWINDOW, CRect(40, 40, 640, 540), nullptr, 0));
        ASSERT_TRUE(view.Create(CRect(0, 0, 400, 300), &owner, 1000));
        SetShellHandlerForTests(
            [this](const std::string& kind, const std::string& target, const std::vector<std::string>&) {
                events.push_back(kind + " " + target);
                return true;
            });
        LinkTargets fakes;
        fakes.openWebPage = [this](const std::string& url) {
            events.push_back("web " + url);
            return true;
        };
        fakes.goToForm = [this](const FormLocator& l) {
            events.push_back(
                fmt::format("form {},{},{},{},{}", l.moduleIndex, l.category, l.formId, l.copyNumber, l.fieldId));
        };
        fakes.showReportPage = [this](int page) { events.push_back("report " + std::to_string(page)); };
        fakes.runUpdateCheck = [this](const std::string& module) { events.push_back("update " + module); };
        fakes.discRoots = [] { return std::vector<std::string>{TestPath("disc1"), TestPath("disc2")}; };
        SetLinkTargets(fakes);
    }
    void TearDown() override
    {
        SetLinkTargets({});
        theModuleManager.UnloadAll();
        owner.DestroyWindow();
        PumpWaitingMessages();
    }
    // What following the link did: the events recorded, and the title of a page it
    // loaded into the view.
    std::string Follow(const std::string& link, int& kind)
    {
        events.clear();
        view.LoadHTML("<title>before</title>");
        kind = kUnchanged;
        FollowLink(link, &kind, &view);
        if (view.m_strTitle != "before")
            events.push_back("page " + view.m_strTitle);
        std::string joined;
        for (const std::string& e : events)
            joined += (joined.empty() ? "" : "; ") + e;
        return joined;
    }

    CWnd owner;
    CHTMLWnd view;
    std::vector<std::string> events;
};

} // namespace

TEST_F(LinkDispatcherTest, EachPrefixInAnyCaseReachesItsTarget)
{
    ASSERT_TRUE(theModuleManager.LoadModules());
    const int f1040 = theModuleManager.GetFederal()->GetFormManager()->FindForm("USF1040");
    const int ca540 = theModuleManager.FindModule("CA")->GetFormManager()->FindForm("CA540");
    ASSERT_TRUE(WriteFileAtomically(TestPath("page.htm"), "<title>From a file</title><p>Text</p>"));

    struct Row
    {
        std::string link;
        int kind;
        std::string outcome;
    };
    const Row rows[] = {
        {"http://www.irs.gov/", kLinkWeb, "web http://www.irs.gov/"},
        {"HTTPS://Secure.example/status", kLinkWeb, "web HTTPS://Secure.example/status"},
        {"Mailto:help@brelix.example?subject=My%20return", kLinkMail,
         "url Mailto:help@brelix.example?subject=My%20return"},
        {"taxform:usf1040,1", kLinkForm, fmt::format("form 1,0,{},1,0", f1040)},
        {"TaxForm:CA540,2", kLinkForm, fmt::format("form 2,0,{},2,0", ca540)},
        {"taxform:CA540,0", kLinkForm, ""},    // no copy 0
        {"taxform:ZZF1040,1", kLinkForm, ""},  // no such module
        {"taxform:USNOFORM,1", kLinkForm, ""}, // no such form
        {"prepfeature:REPORT_AGI", kUnchanged, "report 8"},
        {"PrepFeature:report_estpay", kUnchanged, "report 10"},
        {"prepfeature:report_taxes", kUnchanged, ""},
        {"topic:Program Help/Backup%20Files", kLinkPage, "page Backup Files"},
        {"TOPIC:federal instructions\\Form%201040", kLinkPage, "page Form 1040"},
        {"topic:Program Help/Step 1: Income", kLinkPage, ""}, // the key ends at the colon: "Step 1"
        {"topic:nothing", kLinkPage, ""},
        {"topic:Program Help/No Such Topic", kLinkPage, ""}, // no fall back to "default"
        {"update:", kLinkWeb, "update "},
        {"UPDATE:anything", kLinkWeb, "update "},
        {"file:" + TestPath("page.htm"), kLinkPage, "page From a file"},
        {"FILE:" + TestPath("page.htm"), kLinkPage, "page From a file"},
        {"string:<title>Given</title><p>Text</p>", kLinkPage, "page Given"},
        {"STRING:<title>Shouted</title>", kLinkPage, "page Shouted"},
        {"Program Help/passwords.htm", kLinkPage, "page Passwords"},
        {"program help\\license.htm", kLinkPage, "page License Agreement"},
        {"Program Help/contactus.htm/more", kLinkPage, "page Technical Support"}, // only the second field counts
        {"..\\..\\PROGRAM HELP/passwords.htm", kLinkPage, ""}, // an archive outside the program folder
        {"PASSWORDS.HTM", kLinkPage, ""},                      // a bare page, and no archive shown
    };
    for (const Row& row : rows) {
        int kind = 0;
        EXPECT_EQ(Follow(row.link, kind), row.outcome) << row.link;
        EXPECT_EQ(kind, row.kind) << row.link;
    }
}

TEST_F(LinkDispatcherTest, PagesAnchorsAndBarePagesStayInTheArchiveShown)
{
    int kind = 0;
    FollowLink("Federal Instructions/F1040.HTM#LINE40", &kind, &view);
    EXPECT_EQ(view.m_strTitle, "Form 1040");
    EXPECT_EQ(HelpSetOfArchive(view.m_strArchivePath), "FEDERAL INSTRUCTIONS");
    const int atLine40 = view.GetScrollPos(SB_VERT);
    EXPECT_GT(atLine40, 0);

    FollowLink("#LINE1", &kind, &view);
    EXPECT_EQ(kind, kLinkPage);
    EXPECT_LT(view.GetScrollPos(SB_VERT), atLine40);

    FollowLink("w2.htm#box2", &kind, &view); // the archive the view shows
    EXPECT_EQ(view.m_strTitle, "Form W-2");
    EXPECT_EQ(HelpSetOfArchive(view.m_strArchivePath), "FEDERAL INSTRUCTIONS");
}

TEST_F(LinkDispatcherTest, MailAndPublicationLinksMustNameWhatTheySay)
{
    Settings().WriteSettingString("IRS Pubs", "Location", "D:\\IRSPUBS\\");
    ASSERT_TRUE(CreateFolders(TestPath("disc2/IrsPubs")));
    ASSERT_TRUE(WriteFileAtomically(TestPath("disc2/IrsPubs/P17.PDF"), "%PDF-1.4"));

    ModalScript script;
    script.AnswerAllWith(IDOK);
    int kind = 0;
    // Found on the second disc, whatever the case of its folder and name.
    EXPECT_EQ(Follow("irspub:p17.pdf", kind), "document " + TestPath("disc2/IrsPubs/P17.PDF"));
    EXPECT_EQ(kind, kLinkPublication);

    // A publication is a bare document's name; a mail link names an address.
    for (std::string link : {"irspub:../secret.pdf", "IRSPUB:setup.exe", "irspub:sub\\p17.pdf",
                             "irspub:", "mailto:", "mailto:no address@x", "MAILTO:nobody"}) {
        EXPECT_EQ(Follow(link, kind), "") << link;
    }
    ASSERT_EQ(script.Count(), 7u);
    EXPECT_EQ(script.Texts()[0], "Unable to open the IRS publication \"../secret.pdf\".\n\nThe link does not name a "
                                 "publication document.");
    EXPECT_EQ(script.Texts()[4], "Unable to write to \"\".\n\nThe link does not name a mail address.");
}

TEST_F(LinkDispatcherTest, AMissingPublicationAsksForTheDiscUntilItIsThereOrCancelled)
{
    int kind = 0;
    // Without a place for the publications nothing is looked for and nothing is said.
    EXPECT_EQ(Follow("irspub:p17.pdf", kind), "");

    Settings().WriteSettingString("IRS Pubs", "Location", "E:\\PUBS\\");
    ModalScript script;
    script
        .Answer([](ModalRequest& r) {
            EXPECT_EQ(r.style, UINT(MB_RETRYCANCEL | MB_ICONEXCLAMATION));
            // The user inserts the disc and tries again.
            CreateFolders(TestPath("disc1/pubs"));
            WriteFileAtomically(TestPath("disc1/pubs/p17.pdf"), "%PDF-1.4");
            return IDRETRY;
        })
        .Answer(IDCANCEL);
    EXPECT_EQ(Follow("irspub:p17.pdf", kind), "document " + TestPath("disc1/pubs/p17.pdf"));
    EXPECT_EQ(Follow("irspub:p501.pdf", kind), "");
    ASSERT_EQ(script.Count(), 2u);
    EXPECT_EQ(script.Texts()[1], "Please insert CD-ROM for " + GetAppTitle() + ".");

    // A full path is the folder itself.
    Settings().WriteSettingString("IRS Pubs", "Location", TestPath("disc2").c_str());
    ASSERT_TRUE(CreateFolders(TestPath("disc2")));
    ASSERT_TRUE(WriteFileAtomically(TestPath("disc2/p505.pdf"), "%PDF-1.4"));
    EXPECT_EQ(Follow("irspub:P505.PDF", kind), "document " + TestPath("disc2/p505.pdf"));
}

// A mail link or a publication that no program on the computer opens is not dropped in
// silence: once the desktop says so, the user is told, over the window the link is in,
// with the address (without its subject) or the file's path to use by hand.
TEST_F(LinkDispatcherTest, WhenNothingOpensAMailLinkOrAPublicationTheUserIsToldWhatItIs)
{
    SetShellHandlerForTests(
        [this](const std::string& kind, const std::string& target, const std::vector<std::string>&) {
            events.push_back("tried " + kind + " " + target);
            return false;
        });
    Settings().WriteSettingString("IRS Pubs", "Location", TestPath("pubs").c_str());
    ASSERT_TRUE(CreateFolders(TestPath("pubs")));
    ASSERT_TRUE(WriteFileAtomically(TestPath("pubs/p17.pdf"), "%PDF-1.4"));
    const struct
    {
        std::string link;
        std::string tried;
        std::string message;
    } cases[] = {
        {"mailto:help@brelix.example?subject=My%20return", "tried url mailto:help@brelix.example?subject=My%20return",
         "No e-mail program was found on this computer to write to this address:\n\nhelp@brelix.example\n\nWrite "
         "to it with an e-mail program of your choice."},
        {"irspub:P17.PDF", "tried document " + TestPath("pubs/p17.pdf"),
         "No program was found on this computer to open this file:\n\n" + TestPath("pubs/p17.pdf") +
             "\n\nOpen it with a program of your choice."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        ModalScript script;
        script.AnswerAllWith(IDOK);
        int kind = 0;
        EXPECT_EQ(Follow(c.link, kind), c.tried);
        EXPECT_EQ(script.Count(), 0u); // the desktop's answer comes later
        PumpWaitingMessages();
        ASSERT_EQ(script.Count(), 1u);
        EXPECT_EQ(script.Texts()[0], c.message);
        EXPECT_EQ(script.ShownModals()[0].style & MB_TYPEMASK, UINT(MB_OK));
        EXPECT_EQ(script.ShownModals()[0].owner, owner.GetSafeHwnd());
    }
}

// With the desktop's real opener taking its time to find no mail program, following
// the link returns at once, and the message comes when the opener ends, over the
// link's window; when that window and the main window have gone meanwhile (the program
// is closing) nothing is said, and the opener is reaped all the same.
TEST_F(LinkDispatcherTest, ASlowOpenersAnswerComesLaterAndOnlyWhileItsWindowIsThere)
{
    SetShellHandlerForTests(nullptr);
    StandInOpener opener("sleep 1; exit 3");
    for (const bool closeMeanwhile : {false, true}) {
        SCOPED_TRACE(closeMeanwhile ? "window closed meanwhile" : "window open");
        CWnd window;
        CHTMLWnd linkView;
        ASSERT_TRUE(window.CreateEx(0, nullptr, "Links", WS_OVERLAPPEDWINDOW, CRect(60, 60, 460, 360), nullptr, 0));
        ASSERT_TRUE(linkView.Create(CRect(0, 0, 300, 200), &window, 1001));
        ModalScript script;
        script.AnswerAllWith(IDOK);
        const auto start = std::chrono::steady_clock::now();
        FollowLink("mailto:help@brelix.example", nullptr, &linkView);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
        if (closeMeanwhile)
            window.DestroyWindow();
        EXPECT_TRUE(PumpUntil([] { return UnreapedChildren() == 0; }));
        PumpWaitingMessages();
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
        if (closeMeanwhile) {
            EXPECT_EQ(script.Count(), 0u);
            continue;
        }
        ASSERT_EQ(script.Count(), 1u);
        EXPECT_EQ(script.Texts()[0], NothingOpensMessage("mailto:help@brelix.example"));
        EXPECT_EQ(script.ShownModals()[0].owner, window.GetSafeHwnd());
        window.DestroyWindow();
    }
    EXPECT_EQ(opener.Arguments(), "mailto:help@brelix.example|mailto:help@brelix.example|");
}

TEST_F(LinkDispatcherTest, TargetsNotBuiltYetSaySoPlainly)
{
    SetLinkTargets({});
    ASSERT_TRUE(theModuleManager.LoadModules());
    ModalScript script;
    script.AnswerAllWith(IDOK);
    int kind = 0;
    for (const char* link : {"taxform:USF1040,1", "prepfeature:report_agi", "update:"})
        Follow(link, kind);
    EXPECT_EQ(script.Texts(),
              (std::vector<std::string>{
                  "Opening a form from a link is not available in this version of the program yet.",
                  "This report is not available in this version of the program yet.",
                  "Checking for program updates is not available in this version of the program yet."}));
    // Web pages go to the desktop's browser.
    EXPECT_EQ(Follow("http://www.irs.gov/", kind), "url http://www.irs.gov/");
}

TEST(HelpTopics, InstructionSetsAreNamedByTheirModule)
{
    struct Case
    {
        const char* given;
        const char* stored;
    };
    const Case cases[] = {{"ny", "NY INSTRUCTIONS"},
                          {"Federal Instructions", "FEDERAL INSTRUCTIONS"},
                          {"Tax Guide Section", "TAX GUIDE SECTION"},
                          {"program help", "PROGRAM HELP"}};
    for (const Case& c : cases) {
        SetInstructionsTopic(c.given, "USF1040");
        EXPECT_EQ(g_instructionsSet, c.stored) << c.given;
        EXPECT_EQ(g_instructionsTopic, "USF1040");
    }
}

TEST(HelpTopics, ATopicIsTheFirstPairOfItsKeyAndMayNameAnotherSet)
{
    const std::string folder = UseTestProgramFolder();
    WriteArchive(
        folder, "PROGRAM HELP.DAT",
        {"Program Help",
         {{"default", "HOME.HTM"},
          {"Twice", "FIRST.HTM"},
          {"TWICE", "SECOND.HTM"},
          {"Elsewhere", "TAX GUIDE/GUIDE.HTM"}},
         {{"HOME", "<title>Home</title>"}, {"FIRST", "<title>First</title>"}, {"SECOND", "<title>2</title>"}}});
    WriteArchive(folder, "TAX GUIDE.DAT",
                 {"Tax Guide", {{"default", "GUIDE.HTM"}}, {{"GUIDE", "<title>Guide</title>"}}});
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_OVERLAPPEDWINDOW, CRect(40, 40, 640, 540), nullptr, 0));
    CHTMLWnd view;
    ASSERT_TRUE(view.Create(CRect(0, 0, 400, 300), &owner, 1000));

    const std::pair<const char*, const char*> cases[] = {{"twice", "First"}, {"", "Home"}, {"Elsewhere", "Guide"}};
    for (const auto& [key, title] : cases) {
        view.LoadHTML("<title>before</title>");
        ShowHelpTopic("Program Help", key, &view);
        EXPECT_EQ(view.m_strTitle, title) << key;
    }
    owner.DestroyWindow();
}
