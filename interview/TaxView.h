#pragma once
// CTaxView: the interview view, the upper pane of the main frame while the interview
// runs. This is the view as the main frame needs it: it joins the document, takes
// the first page the document template prepares and the pages the program sends it,
// and answers the frame's questions (the field being edited commits: nothing is being
// edited; no field has the focus; no module is current). The interview's pages,
// questions and commands come with the interview.

#include "platform/framework/View.h"

#include <string>

class CTaxView : public CView
{
public:
    CTaxView();
    ~CTaxView() override;

    // The interview page (script and question) to show when the view is next shown,
    // and the page to go to now.
    void SetQuestion(const std::string& script, const std::string& question);
    void GoToQuestion(const std::string& script, const std::string& question);
    const std::string& GetScriptName() const { return m_script; }
    const std::string& GetQuestionName() const { return m_question; }

    // The page title, written by the page preprocessor.
    std::string m_strPageTitle;

protected:
    void OnDraw(CDC* dc) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::string m_script;
    std::string m_question;
};
