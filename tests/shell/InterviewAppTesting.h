#pragma once
// The running program in the interview: its view, the page it shows, and Continue clicked
// as a user clicks it. The question history goes with each test.

#include "core/DataFile.h"
#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "html/HTMLDocument.h"
#include "interview/TaxFormControls.h"
#include "interview/TaxPushButton.h"
#include "interview/TaxView.h"
#include "interview/engine/CompiledScript.h"
#include "interview/engine/QuestionHistory.h"
#include "platform/system/Text.h"
#include "platform/testing/TestInput.h"
#include "shell/MainFrame.h"
#include "tests/interview/TaxViewTesting.h"
#include "tests/shell/AppTesting.h"
#include "tests/support/TestEnvironment.h"

#include <cstdlib>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The identity (upper-cased "<SCRIPT>_<QUESTION>") and the mark-up of every question of
// every "IV_" script in the loaded modules' archives, in archive and script order.
inline std::vector<std::pair<std::string, std::string>> ShippedInterviewPages()
{
    std::vector<std::pair<std::string, std::string>> pages;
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
                pages.emplace_back(MakeUpper(name + "_" + question->m_strName), question->m_strText);
                at += size;
            }
        }
    }
    return pages;
}

class InterviewAppTest : public AppTest
{
protected:
    void TearDown() override
    {
        AppTest::TearDown();
        theQuestionHistory.RemoveAll();
    }

    CTaxView& View()
    {
        auto* view = dynamic_cast<CTaxView*>(Frame()->GetUpperPane());
        if (!view)
            ADD_FAILURE() << "the upper pane is not the interview view";
        return *view;
    }
    std::string Page() { return PageOf(View()); }
    // Shows a question of a script as a page jump of the program does.
    void Show(const char* script, const char* name)
    {
        QuestionRecord target;
        target.m_strScript = script;
        target.m_strName = name;
        theApp.GoToQuestion(target, 0, TRUE, 0);
        Pump();
    }
    void Continue()
    {
        ClickWindowAt(View().GetContinueButton(), CPoint(10, 10));
        Pump();
    }
    // The page's push button of the caption ("Yes", "No", "Add" ...), or none.
    CTaxPushButton* PageButton(const std::string& caption)
    {
        for (CFormControl* control : View().GetPageView().GetDocument().FormControls())
            if (auto* button = dynamic_cast<CTaxButtonFormControl*>(control))
                if (CTaxPushButton* window = button->GetButton();
                    window && (window->GetText() == caption || window->GetText() == "&" + caption))
                    return window;
        return nullptr;
    }
    // Clicks the page's push button of the caption, scrolled to first as a user scrolls.
    void Press(const std::string& caption)
    {
        CTaxPushButton* button = PageButton(caption);
        ASSERT_NE(button, nullptr) << caption << " on " << Page();
        View().GetPageView().ScrollIntoView(button);
        Pump();
        ClickWindowAt(*button, CPoint(5, 5));
        Pump();
    }
    // Types into the page's edit of the field (or of its row) and leaves it.
    void Type(const char* form, const char* field, const std::string& text, WORD row = 0)
    {
        EXPECT_TRUE(TypeIntoPage(View(), form, field, text, row))
            << form << "." << field << " " << text << " on " << Page();
    }
    // The home address page of step 1 filled in as the form asks it, then Continue.
    void EnterAddress()
    {
        ASSERT_EQ(Page(), "IV_USINTERVIEW_ADDRESS");
        Type("USF1040", "Address", "1200 Harbor Street");
        Type("USF1040", "City", "Sacramento");
        Type("USF1040", "State", "CA");
        Type("USF1040", "Zip", "95814");
        Type("USF1040", "TPOccupation", "Pilot");
        Type("USF1040", "DayPhone", "9165550142");
        Continue();
    }
    // On through the interview as a user in a hurry goes: the page's "No" where it asks,
    // Continue where it does not, until the page of the identity (upper-cased) is shown.
    // The pages passed on the way, at most sixty.
    std::vector<std::string> AnswerNoUntil(const std::string& identity)
    {
        std::vector<std::string> passed;
        for (int n = 0; n < 60 && Page() != identity; ++n) {
            passed.push_back(Page());
            AnswerNo();
            if (passed.back() == Page())
                break; // nothing led on
        }
        return passed;
    }
    // A picture of the main window (and a copy under TAX_SCREENSHOT_DIR).
    void Keep(const std::string& name)
    {
        Frame()->RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Pump();
        const WindowImage image = CaptureWindow(*Frame());
        ASSERT_GT(image.width, 0);
        EXPECT_TRUE(image.SavePng(TestPath(name)));
        if (const char* dir = std::getenv("TAX_SCREENSHOT_DIR")) {
            EXPECT_TRUE(image.SavePng(std::string(dir) + "/" + name));
        }
    }
    // The page's "No" where it asks, Continue where it does not.
    void AnswerNo()
    {
        if (CTaxPushButton* no = PageButton("No"))
            ClickWindowAt(*no, CPoint(5, 5));
        else
            ClickWindowAt(View().GetContinueButton(), CPoint(10, 10));
        Pump();
    }
};
