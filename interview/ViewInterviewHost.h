#pragma once
// CViewInterviewHost: the interview host as far as the interview view answers it: the
// page title the preprocessor finds goes to the interview view, and the field with the
// focus is its page's. The application installs one of its own derived from this (the
// navigation history is the application's).

#include "interview/InterviewHost.h"

class CViewInterviewHost : public CInterviewHost
{
public:
    // Into the interview view's title; false when there is no interview view.
    bool SetPageTitle(const std::string& title) override;
    // The page view's focused field of the interview view; false when none.
    bool GetFocusedField(FormLocator& locator) override;
};
