#include "shell/AppHelpContext.h"

#include "forms/FormsExpView.h"
#include "forms/FormsSplitterView.h"
#include "interview/TaxView.h"
#include "shell/MainFrame.h"
#include "shell/TaxApp.h"

HelpContext AppHelpContext()
{
    HelpContext context;
    context.popup = MainWindowPopup();
    CMainFrame* frame = theApp.GetMainFrame();
    CWnd* pane = frame ? frame->GetUpperPane() : nullptr;
    if (dynamic_cast<CFormsExpView*>(pane))
        context.pane = HelpPane::FormsExplorer;
    else if (dynamic_cast<CFormsSplitterView*>(pane))
        context.pane = HelpPane::FormsEntry;
    else if (dynamic_cast<CTaxView*>(pane))
        context.pane = HelpPane::Interview;
    // The forms and the interview answer for the field in focus themselves.
    if (context.pane != HelpPane::None)
        context.paneView = pane;
    return context;
}
