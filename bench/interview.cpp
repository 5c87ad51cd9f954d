// Continue in the interview view on a return with 200 Forms W-2: from the filing step's
// page to the refund page, which the view reaches by testing the page's conditions
// (which bring the return's figures up to date), finds the refund page's form copy,
// preprocesses its text (which looks through every W-2 copy), lays it out, binds its
// fields and paints it with the site map below. Measured against the page engine parsing
// and laying out the same preprocessed page alone at the same width, and against the
// view's page view loading the page's text alone (parse, layout, controls bound to their
// fields, painted). Continue should cost at most twice the page view's load: the program
// ends with that ratio, by processor time.

#include "bench/BenchSupport.h"
#include "core/TaxModule.h"
#include "interview/SiteMapWnd.h"
#include "interview/TaxControlBinder.h"
#include "interview/TaxView.h"
#include "interview/engine/QuestionHistory.h"
#include "interview/preprocessor/PageContext.h"
#include "interview/preprocessor/PageViewPreprocessor.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/RuntimeClass.h"
#include "platform/framework/SplitterWnd.h"
#include "platform/framework/View.h"
#include "platform/system/Text.h"
#include "platform/window/MessageLoop.h"
#include "ui/Messages.h"
#include "ui/SkinResources.h"

#include <memory>
#include <string>

namespace {

constexpr int kW2Copies = 200;

// The lower pane: the site map the view selects its topic in on every page.
class CBenchWindowView : public CView
{
public:
    CSiteMapWnd siteMap;

protected:
    int OnCreate(CREATESTRUCT* cs) override
    {
        if (CView::OnCreate(cs) == -1)
            return -1;
        return siteMap.Create(GetClientRect(), this) ? 0 : -1;
    }
    void OnDraw(CDC*) override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The map is built when the pane is first shown, as the window view does it.
        if (message == UWM_SHOWWINDOWVIEW && !siteMap.GetTree().GetRootItem())
            siteMap.Rebuild();
        return CView::WindowProc(message, wParam, lParam);
    }
};

class CBenchFrame : public CFrameWnd
{
public:
    CSplitterWnd splitter;

protected:
    bool OnCreateClient(CREATESTRUCT*, CCreateContext* context) override
    {
        if (!splitter.CreateStatic(this, 2, 1))
            return false;
        const CRect r = GetClientRect();
        const int upper = r.Height() * 55 / 100;
        return splitter.CreateView(0, 0, RuntimeClass<CTaxView>(), CSize(r.Width(), upper), context) &&
               splitter.CreateView(1, 0, RuntimeClass<CBenchWindowView>(), CSize(r.Width(), r.Height() - upper),
                                   context);
    }
};

void SetText(CFormCopy* copy, const char* field, const std::string& text)
{
    CFormManager* forms = copy->GetFormManager();
    if (CFormField* f = copy->GetField(forms->FindField(copy->GetFormId(), field, 0))) {
        f->SetText(text.c_str());
        f->SetFlag(FLD_ENTRYMARK, 1);
        copy->SetFlag(COPY_EDITMARK, 1);
        f->Changed();
    }
}

CFormCopy* FirstCopy(CFormManager* forms, const char* form)
{
    return forms->GetCopyAt(forms->FindForm(form), 1);
}

// The return: the taxpayer, single, 200 W-2s, and No to one more.
void MakeReturn()
{
    LoadBenchModules("interview");
    CFormManager* forms = theModuleManager.GetFederal()->GetFormManager();
    CFormCopy* form1040 = FirstCopy(forms, "USF1040");
    SetText(form1040, "TPFName", "Dana");
    SetText(form1040, "TPLName", "Reyes");
    SetText(form1040, "SSN", "123-45-6789");
    SetText(form1040, "FS1", "1");
    for (int n = 0; n < kW2Copies; ++n) {
        CFormCopy* w2 = forms->CreateCopy(forms->FindForm("USDW2"), 1, 0);
        SetText(w2, "EmpName", "Employer " + std::to_string(n));
        SetText(w2, "wages", std::to_string(150 + n % 50));
        SetText(w2, "wh", std::to_string(30 + n % 7));
    }
}

// The main frame with the interview view over the window view, at the W-2 question.
struct Screen
{
    std::unique_ptr<CBenchFrame> frame;
    CTaxView* view = nullptr;
};

Screen& TheScreen()
{
    static Screen screen = [] {
        MakeReturn();
        LoadSkinResources();
        InstallTaxControlBinder();
        InstallPagePreprocessor();
        Screen s;
        s.frame = std::make_unique<CBenchFrame>();
        CCreateContext context;
        context.m_pNewViewClass = RuntimeClass<CTaxView>();
        s.frame->Create(nullptr, "Interview", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600), nullptr, 0, 0, &context);
        s.view = dynamic_cast<CTaxView*>(s.frame->splitter.GetPane(0, 0));
        s.view->SetQuestion("IV_USInterview", "W2Question");
        s.frame->RecalcLayout();
        s.frame->splitter.RecalcLayout();
        s.frame->InitialUpdateFrame(nullptr, true);
        s.frame->ShowWindow(SW_SHOW);
        PumpWaitingMessages();
        return s;
    }();
    return screen;
}

// Puts the filing step's first page on the screen, untimed.
void ToTheFilingStep(CTaxView& view)
{
    view.GoToQuestion("IV_USInterview", "Step6");
    PumpWaitingMessages();
}

// The timed work of each benchmark, each in a function of its own so that a profile
// can collect it alone (valgrind --tool=callgrind --toggle-collect=TimedContinue).
[[gnu::noinline]] void TimedContinue(CTaxView& view)
{
    view.OnContinue();
    PumpWaitingMessages();
}

[[gnu::noinline]] void TimedPageViewLoad(CTaxView& view, const std::string& text)
{
    view.GetPageView().LoadHTML(text, TRUE);
    PumpWaitingMessages();
}

bool OnTheRefundPage(CTaxView& view)
{
    const QuestionRecord* page = view.GetEngine().GetCurrentQuestion();
    return page && MakeUpper(page->Identity()) == "IV_USSTEP6_REFUND";
}

void ContinueToTheRefundPage(benchmark::State& state)
{
    CTaxView& view = *TheScreen().view;
    for (auto _ : state) {
        state.PauseTiming();
        ToTheFilingStep(view);
        state.ResumeTiming();
        TimedContinue(view);
    }
    if (!OnTheRefundPage(view))
        state.SkipWithError("Continue did not reach the refund page");
}
BENCHMARK(ContinueToTheRefundPage)->Unit(benchmark::kMillisecond);

// The refund page preprocessed as the view does it, then parsed and laid out alone at
// the page view's width.
void PageEngineOfTheRefundPage(benchmark::State& state)
{
    CTaxView& view = *TheScreen().view;
    ToTheFilingStep(view);
    view.OnContinue();
    PumpWaitingMessages();
    const QuestionRecord* page = view.GetEngine().GetCurrentQuestion();
    if (!OnTheRefundPage(view)) {
        state.SkipWithError("Continue did not reach the refund page");
        return;
    }
    CFormManager* forms = theModuleManager.GetFederal()->GetFormManager();
    CPageContext context;
    context.SetModuleManager(&theModuleManager);
    context.SetFormManager(forms);
    context.SetFormCopy(FirstCopy(forms, "USF1040"));
    std::string text;
    context.Preprocess(text, page->m_strText.c_str());
    const int width = view.GetPageView().GetClientRect().Width();
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseAndLayOut(text, {width}));
}
BENCHMARK(PageEngineOfTheRefundPage)->Unit(benchmark::kMillisecond);

// The view's page view loading the refund page's text as Continue hands it over (its
// parse, layout, controls and their fields), without the interview around it.
void PageViewOfTheRefundPage(benchmark::State& state)
{
    CTaxView& view = *TheScreen().view;
    ToTheFilingStep(view);
    view.OnContinue();
    PumpWaitingMessages();
    if (!OnTheRefundPage(view)) {
        state.SkipWithError("Continue did not reach the refund page");
        return;
    }
    const std::string text = view.GetEngine().GetCurrentQuestion()->m_strText;
    for (auto _ : state)
        TimedPageViewLoad(view, text);
}
BENCHMARK(PageViewOfTheRefundPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    RatioReporter reporter("ContinueToTheRefundPage", "PageViewOfTheRefundPage", "Continue / the page view's load", 2.0);
    RunOffscreenBenchmarks(argc, argv, &reporter);
    if (Screen& screen = TheScreen(); screen.frame && screen.frame->GetSafeHwnd())
        screen.frame->DestroyWindow();
    TheScreen().frame.reset();
    PumpWaitingMessages();
    theQuestionHistory.RemoveAll();
    theModuleManager.UnloadAll();
    return 0;
}
