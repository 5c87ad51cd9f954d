#pragma once
// What the interview's tests share: a fixture that starts each test with an empty
// question history and no module loaded, a host that records what the engine and the
// preprocessor ask of the application, and short ways to load the stand-in modules
// from a program folder of the test's own and to put text scripts beside them.

#include "core/ModuleManager.h"
#include "interview/InterviewHost.h"
#include "interview/engine/QuestionHistory.h"
#include "tests/support/ModuleFolder.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CRecordingInterviewHost : public CInterviewHost
{
public:
    int AddQuestionHistory(const QuestionRecord& record) override;
    bool SetPageTitle(const std::string& title) override;
    bool GetFocusedField(FormLocator& locator) override;
    std::string GetFederalEFileFee(CModuleManager* modules, BOOL invoice) override;
    std::string GetStateEFileFee(CModuleManager* modules, BOOL invoice) override;
    std::string GetEFileProductCode(CModuleManager*) override { return productCode; }
    BOOL IsHSBCStateSubmitted(CModuleManager*, std::string_view ssn, std::string_view state) override;
    std::string GetDasPrice(CModuleManager*) override { return dasPrice; }
    std::string FormatStateRefundOwed(CModuleManager*) override { return stateSummary; }

    // Pages recorded in the navigation history (identities), each with its id (1, 2 ...).
    std::vector<std::string> historyEntries;
    // The page title, when the upper pane is taken to be an interview view.
    bool interviewView = false;
    std::string pageTitle;
    // The focused field the upper pane answers with (none when its form is 0); how
    // often it was asked.
    FormLocator focused{};
    int focusQueries = 0;
    // Fee texts by invoice flag; empty: the default host's.
    std::string federalFee[2];
    std::string stateFee[2];
    std::string productCode;
    std::string dasPrice;
    std::string stateSummary;
    // SSN "_" state of bank-product state submissions.
    std::vector<std::string> submitted;
};

class InterviewTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // FEDERAL and CA (installed, not attached) from a program folder of the test's own,
    // with a new return. compiledScripts (script name -> text form) join the federal
    // archive's entries, compiled; more states are played by the fault module.
    void LoadModules(const std::map<std::string, std::string>& compiledScripts = {},
                     const std::vector<std::string>& fakeStates = {});
    // Puts a text script into the test's program folder (after LoadModules).
    void WriteScript(const std::string& name, const std::string& text);

    CTaxModule* Federal() { return theModuleManager.GetFederal(); }
    CFormManager* FederalForms() { return Federal()->GetFormManager(); }
    CTaxModule* California() { return theModuleManager.FindModule("CA"); }
    // The identities of the history from the bottom, joined by " ".
    static std::string History();

    CRecordingInterviewHost host;
    std::string programFolder;

private:
    std::vector<std::unique_ptr<CFaultModule>> m_fakeStates;
};

// A script in the text form from its questions, each given as its lines after the
// name (the empty line after the name is added).
std::string TextScript(const std::vector<std::pair<std::string, std::string>>& questions);
