#pragma once
// The running program in the interview: its view, the page it shows, and Continue clicked
// as a user clicks it. The question history goes with each test.

#include "interview/TaxView.h"
#include "interview/engine/QuestionHistory.h"
#include "shell/MainFrame.h"
#include "tests/interview/TaxViewTesting.h"
#include "tests/shell/AppTesting.h"

#include <string>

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
    void Continue()
    {
        ClickWindowAt(View().GetContinueButton(), CPoint(10, 10));
        Pump();
    }
};
