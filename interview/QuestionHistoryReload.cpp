#include "interview/QuestionHistoryReload.h"

#include "interview/TaxView.h"
#include "interview/engine/QuestionHistory.h"
#include "interview/engine/SavedHistory.h"

namespace {

// The interview view let go of its page when the history was replaced: it shows its
// first page again once the return's data is there.
bool g_pageDropped = false;

// Replaces the question history. Its records are the pages the interview view shows:
// the view lets go of its page before they go.
template <typename Load> void ReplaceQuestionHistory(Load load)
{
    if (CTaxView* view = CTaxView::LiveView(); view && view->GetEngine().GetCurrentQuestion()) {
        view->GetEngine().m_pCurrent = nullptr;
        g_pageDropped = true;
    }
    theQuestionHistory.RemoveAll();
    load();
}

} // namespace

void ResetQuestionHistory()
{
    ReplaceQuestionHistory([] {});
}

void ReloadQuestionHistory(CReturnDataFile& file)
{
    ReplaceQuestionHistory([&file] { LoadQnAHistory(file); });
    // The return's data is loaded by now: a view that showed a page starts again.
    CTaxView* view = CTaxView::LiveView();
    if (g_pageDropped && view)
        view->GoToQuestion("IV_USInterview", "Step1");
    g_pageDropped = false;
}
