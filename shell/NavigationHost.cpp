#include "shell/NavigationHost.h"

#include "interview/InterviewHost.h"
#include "interview/TaxView.h"
#include "shell/MainFrame.h"
#include "shell/Messages.h"
#include "shell/TaxApp.h"

namespace {

class CNavigationHost : public CInterviewHost
{
public:
    int AddQuestionHistory(const QuestionRecord& record) override { return theApp.AddQuestionHistory(record); }

    bool SetPageTitle(const std::string& title) override
    {
        CTaxView* view = View();
        if (!view)
            return false;
        view->m_strPageTitle = title;
        return true;
    }

    bool GetFocusedField(FormLocator& locator) override
    {
        CTaxView* view = View();
        const auto* focused = view ? reinterpret_cast<const FormLocator*>(view->SendMessage(UWM_GETFOCUSFIELD)) : nullptr;
        if (!focused)
            return false;
        locator = *focused;
        return true;
    }

private:
    static CTaxView* View()
    {
        CMainFrame* frame = theApp.GetMainFrame();
        return frame ? dynamic_cast<CTaxView*>(frame->GetUpperPane()) : nullptr;
    }
};

CNavigationHost g_host;
CInterviewHost* g_previous = nullptr;
bool g_installed = false;

} // namespace

void InstallNavigationHost(bool install)
{
    if (install && !g_installed) {
        g_previous = SetInterviewHost(&g_host);
        g_installed = true;
    } else if (!install && g_installed) {
        SetInterviewHost(g_previous);
        g_previous = nullptr;
        g_installed = false;
    }
}
