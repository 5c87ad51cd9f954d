/*
 * Answers the interview host's requests through the live interview view, and returns false when
 * there is no view or no focused field.
 */
#include "interview/ViewInterviewHost.h"

#include "interview/TaxView.h"
#include "ui/Messages.h"

bool CViewInterviewHost::SetPageTitle(const std::string& title)
{
    CTaxView* view = CTaxView::LiveView();
    if (!view)
        return false;
    view->m_strPageTitle = title;
    return true;
}

bool CViewInterviewHost::GetFocusedField(FormLocator& locator)
{
    CTaxView* view = CTaxView::LiveView();
    const auto* focused = view && view->GetSafeHwnd()
                              ? reinterpret_cast<const FormLocator*>(view->SendMessage(UWM_GETFOCUSFIELD))
                              : nullptr;
    if (!focused)
        return false;
    // The caller gets a copy, and its locator is left unchanged on failure.
    locator = *focused;
    return true;
}
