#include "interview/TaxView.h"

#include "core/Helpers.h"
#include "core/HostShell.h"
#include "core/LogFile.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "core/TaxModule.h"
#include "html/PageFieldEditor.h"
#include "html/PageViewSeams.h"
#include "interview/InterviewHost.h"
#include "interview/SiteMapWnd.h"
#include "interview/TaxComboBox.h"
#include "interview/TaxEdit.h"
#include "interview/TaxFormControls.h"
#include "interview/TaxMarkButtons.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/framework/Document.h"
#include "platform/framework/SplitterWnd.h"
#include "platform/system/Modal.h"
#include "platform/system/Text.h"
#include "ui/AppServices.h"
#include "ui/Messages.h"

#include <algorithm>
#include <cstring>
#include <fmt/format.h>
#include <utility>

namespace {

// The one interview view there is (the upper pane holds at most one).
CTaxView* g_liveView = nullptr;

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// A page of the state step itself, in the federal interview (not a state's own
// questions): which one is shown, and what it lists, depends on the states attached.
bool IsStateStepPage(const QuestionRecord& record)
{
    return EqualsNoCase(record.m_strScript, "IV_USInterview") &&
           (EqualsNoCase(record.m_strName, "StateQnA") || StartsWithNoCase(record.m_strName, "Step4"));
}

// A page control that shows a field: its window and the field (an edit, a list, a radio
// button or a check box); no window for any other control.
std::pair<CWnd*, CFormField*> BoundControl(CFormControl* control)
{
    if (auto* edit = dynamic_cast<CTaxEditFormControl*>(control); edit && edit->GetEdit())
        return {edit->GetEdit(), edit->GetEdit()->GetField()};
    if (auto* list = dynamic_cast<CTaxComboBoxFormControl*>(control); list && list->GetCombo())
        return {list->GetCombo(), list->GetCombo()->GetField()};
    if (auto* radio = dynamic_cast<CTaxRadioButtonFormControl*>(control); radio && radio->GetButton())
        return {radio->GetButton(), radio->GetButton()->GetField()};
    if (auto* check = dynamic_cast<CTaxCheckBoxFormControl*>(control); check && check->GetButton())
        return {check->GetButton(), check->GetButton()->GetField()};
    return {nullptr, nullptr};
}

// Push buttons show five rows (normal, pressed, hover, focused, disabled), the step
// tabs five of a radio button (normal, checked, hover, focused, focused and checked).
constexpr int kPushRows = kRowNormal | kRowPressed | kRowHover | kRowFocused | kRowDisabled;
constexpr int kTabRows = kRowNormal | kRowPressed | kRowHover | kRowFocused | kRowFocusedChecked;
constexpr UINT kStepCommands[CTaxView::kStepCount] = {ID_QNA_STEP1, ID_QNA_STEP2, ID_QNA_STEP3, ID_QNA_STEP4,
                                                      ID_QNA_STEP5, ID_QNA_STEP6, ID_QNA_STEP7};

// The first picture of an alert page shows the colour of its alert.
std::string FirstDecorationName(std::string name)
{
    if (!name.empty() && (Contains(name, "IDB_EFALERT") || Contains(name, "IDB_OVERRIDE")))
        name = "IDB_REDALERT";
    if (Contains(name, "IDB_EFQUALALERT") || Contains(name, "IDB_EXTENSIONALERT") || Contains(name, "IDB_HSBCALERT"))
        name = "IDB_REDALERT";
    if (!name.empty() && Contains(name, "IDB_TAXSAVINGALERT"))
        name = "IDB_GREENALERT";
    // The step pictures are shown by the step tabs.
    static constexpr const char* kStepPictures[] = {"IDB_QNA_S",        "IDB_STATE_S",    "IDB_NEXTYEAR_S",
                                                    "IDB_LIFEEVENTS_S", "IDB_K1WIZARD_S", "IDB_OFFICERS_S",
                                                    "IDB_INTRO_S",      "IDB_REVIEW_S",   "IDB_FILING_S"};
    for (const char* picture : kStepPictures)
        if (name == picture)
            return {};
    return name;
}

} // namespace

CTaxView::CTaxView() : CFormView(kTemplateId)
{
    g_liveView = this;
    MapCommands();
}

CTaxView::~CTaxView()
{
    Settings().WriteSettingString("DATA", "LAST VIEW OPENED", "Interview");
    if (g_liveView == this)
        g_liveView = nullptr;
    if (m_navMenu.GetSafeHwnd())
        m_navMenu.DestroyMenuTree();
    m_searchList.Close();
}

CTaxView* CTaxView::LiveView()
{
    return g_liveView;
}

int CTaxView::OnCreate(CREATESTRUCT* cs)
{
    if (CFormView::OnCreate(cs) == -1)
        return -1;
    m_strStartTarget = "IV_USInterview_Step1";
    if (!m_imgBackground.LoadFromResource("IDB_WHITE"))
        return -1;
    m_imgSearchLabel.LoadFromResource(892);
    if (!m_pageView.Create(CRect(0, 0, 100, 100), this, kPageViewId))
        return -1;
    if (!m_btnContinue.Create(0, 0, this, ID_QNA_CONTINUE, "IDB_CONTINUE", kPushRows) ||
        !m_btnBack.Create(0, 0, this, ID_GO_BACK, "IDB_BACK", kPushRows) ||
        !m_btnWindowView.Create(0, 0, this, ID_VIEW_WINDOWVIEW, "IDB_EXP_WINDOWVIEW", kPushRows) ||
        !m_btnExpertHelp.Create(0, 0, this, ID_PANE_EXPERTHELP, "IDB_QTLHELP", kPushRows) ||
        !m_btnInstructions.Create(0, 0, this, ID_QNA_FORMINSTRUCTIONS, "IDB_FORM_INSTRUCTIONS", kPushRows))
        return -1;
    if (!m_searchEdit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, CRect(0, 0, 100, 20),
                             this, kSearchEditId))
        return -1;
    for (int step = 1; step <= kStepCount; ++step) {
        const std::string bitmap = fmt::format("IDB_TAB_STEP{}", step);
        if (!GetStepTab(step).CreateRadioButton(0, 0, this, kStepCommands[step - 1], bitmap, kTabRows, "",
                                                step == 1 ? TRUE : FALSE))
            return -1;
    }
    GetStepTab(1).SetCheck(TRUE);
    EnableToolTips(true);
    return 0;
}

void CTaxView::FindWindowView()
{
    auto* splitter = dynamic_cast<CSplitterWnd*>(GetParent());
    m_pWindowView = splitter && splitter->GetRowCount() > 1 ? splitter->GetPane(1, 0) : nullptr;
    // States attached or removed while another view was shown: the site map below (and
    // so the state step's menu) takes the state topics of the return as it is now.
    if (m_pWindowView && AppServices().TakeSiteMapRefresh())
        m_pWindowView->SendMessage(UWM_REFRESHSITEMAP);
}

CSiteMapWnd* CTaxView::GetSiteMap() const
{
    return m_pWindowView ? dynamic_cast<CSiteMapWnd*>(m_pWindowView->GetDlgItem(CSiteMapWnd::kWindowId)) : nullptr;
}

void CTaxView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    m_bInitialUpdateDone = true;
    FindWindowView();
    m_engine.SetView(this);
    if (!m_engine.GoToQuestion(m_strStartTarget, m_bPushStart, 0, 0))
        return;
    QuestionRecord* record = m_engine.GetCurrentQuestion();
    if (!record)
        return;
    m_nPageHistoryId = record->m_nHistoryId;
    if (m_bPushStart)
        record->m_locator = m_formLocator;
    UpdateInterface(record);
}

void CTaxView::OnUpdate(CView*, LPARAM hint, void*)
{
    if (hint == kHintHistory || hint == kHintSiteMap) {
        if (!m_pWindowView)
            return;
        // Showing what is shown already changes nothing.
        m_pWindowView->SendMessage(UWM_SHOWWINDOWVIEW, SW_SHOW);
        m_pWindowView->SendMessage(hint == kHintHistory ? UWM_SHOWHISTORY : UWM_SHOWSITEMAP, SW_SHOW);
    } else if (hint == kHintStates) {
        // The state step's own page is the one the states attached choose: after a
        // change it is chosen again, so that it lists the states the return holds now.
        if (const QuestionRecord* record = m_engine.GetCurrentQuestion(); record && IsStateStepPage(*record))
            GoToStep(4);
    } else if (hint == kHintPriorYearImport) {
        if (m_pageView.GetSafeHwnd())
            m_pageView.SetFormContext(m_formLocator);
    }
}

void CTaxView::OnActivateView(bool activate, CView* activateView, CView* deactiveView)
{
    CFormView::OnActivateView(activate, activateView, deactiveView);
    if (m_pageView.GetSafeHwnd())
        m_pageView.RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// ---- The page to show ----

void CTaxView::SetQuestion(const std::string& script, const std::string& question)
{
    m_strStartTarget = script + "_" + question;
    m_bPushStart = 0;
}

void CTaxView::GoToQuestion(const std::string& script, const std::string& question)
{
    if (!m_bInitialUpdateDone) {
        SetQuestion(script, question);
        return;
    }
    const std::string target = script + "_" + question;
    SendMessage(UWM_GOTOQUESTIONNAME, 0, reinterpret_cast<LPARAM>(target.c_str()));
}

std::string CTaxView::GetScriptName() const
{
    if (const QuestionRecord* current = m_engine.GetCurrentQuestion())
        return current->m_strScript;
    const size_t cut = m_strStartTarget.rfind('_');
    return cut == std::string::npos ? std::string() : m_strStartTarget.substr(0, cut);
}

std::string CTaxView::GetQuestionName() const
{
    if (const QuestionRecord* current = m_engine.GetCurrentQuestion())
        return current->m_strName;
    const size_t cut = m_strStartTarget.rfind('_');
    return cut == std::string::npos ? m_strStartTarget : m_strStartTarget.substr(cut + 1);
}

int CTaxView::GetCheckedStepTab() const
{
    for (int step = 1; step <= kStepCount; ++step)
        if (m_stepTabs[static_cast<size_t>(step - 1)].GetCheck())
            return step;
    return 0;
}

void CTaxView::SelectStepTab(int step)
{
    if (step < 1 || step > kStepCount)
        step = 3;
    GetStepTab(step).SetCheck(TRUE);
}

void CTaxView::ShowPageForm(QuestionRecord*, BOOL show)
{
    if (m_pWindowView)
        m_pWindowView->SendMessage(UWM_SHOWPAGEFORM, show ? 1 : 0, 0);
}

// ---- Putting a question on the screen ----

void CTaxView::LogTrace(const std::string& text) const
{
    HostShell().Log(kLogTrace, text);
}

void CTaxView::LoadDecorations(const QuestionRecord& record)
{
    for (int i = 0; i < 4; ++i) {
        std::string name = GetToken(record.m_strLHImages, i + 1, ',');
        if (i == 0)
            name = FirstDecorationName(name);
        if (!name.empty() && !Contains(name, "NULL"))
            m_decorations[static_cast<size_t>(i)].m_image.LoadFromResource(name);
    }
}

CTaxView::PageWindows CTaxView::WindowsOf(const QuestionRecord& record)
{
    PageWindows w;
    const std::string& text = record.m_strWindows;
    w.form = Contains(text, "ID_FORMWND");
    w.history = Contains(text, "ID_HISTORYWND");
    w.help = Contains(text, "ID_HELPWND");
    w.federalHelp = Contains(text, "ID_FEDHELPWND");
    if (w.form)
        w.help = w.federalHelp = w.history = true;
    else if (w.help)
        w.federalHelp = w.history = true;
    else if (w.history)
        w.help = w.federalHelp = true;
    else if (w.federalHelp)
        w.help = w.history = true;
    w.wanted = w.form || w.help || w.history;
    return w;
}

bool CTaxView::IsWindowViewCollapsed()
{
    return Settings().GetSettingInt("DATA", "WINDOWVIEW", 0) != 0;
}

void CTaxView::DeleteMarkedCopy()
{
    if (!m_bDeletePending || m_deleteLocator.formId == 0)
        return;
    const FormLocator gone = m_deleteLocator;
    DeleteFormCopyAt(gone);
    m_deleteLocator = {};
    // The next page must not take the deleted copy for its own.
    if (m_formLocator.moduleIndex == gone.moduleIndex && m_formLocator.formId == gone.formId &&
        m_formLocator.copyNumber == gone.copyNumber)
        m_formLocator = {};
}

void CTaxView::EnableWindowViewButton(UINT id, bool enable)
{
    if (CWnd* button = m_pWindowView ? m_pWindowView->GetDlgItem(static_cast<int>(id)) : nullptr)
        button->EnableWindow(enable);
}

void CTaxView::UpdateInterface(QuestionRecord* record)
{
    if (!record)
        return;
    LogTrace(fmt::format("CTaxView::UpdateInterface({},{})", record->m_strScript, record->m_strName));
    CloseNavMenu();
    if (CWnd* main = CWnd::FromHandle(HostShell().GetMainWindow()))
        main->SendMessage(UWM_PAGECHANGED, 1, reinterpret_cast<LPARAM>(record));
    m_nPageMode = Contains(record->m_strScript, "IV_") ? kInterviewMode : kReviewMode;

    SetRedraw(false);
    for (CDecorationImage& decoration : m_decorations)
        decoration.m_image.Free();
    LoadDecorations(*record);

    const std::string& controls = record->m_strRHControls;
    m_btnContinue.ShowWindow(Contains(controls, "ID_CONTINUE") ? SW_SHOW : SW_HIDE);
    m_btnContinue.EnableWindow(!Contains(controls, "~ID_CONTINUE"));
    const int helpShow = m_nPageMode == kInterviewMode && Contains(controls, "IDB_INTRO") ? SW_HIDE : SW_SHOW;
    m_btnInstructions.ShowWindow(helpShow);
    m_btnBack.ShowWindow(helpShow);
    m_btnExpertHelp.ShowWindow(helpShow);

    m_pageView.ClearPage();
    const bool showPage = Contains(record->m_strWindows, "ID_HTMLWND");
    m_pageView.ShowWindow(showPage ? SW_SHOW : SW_HIDE);

    // A copy that the last page command asked to delete goes before this page binds its
    // form: the page must never be bound to it.
    DeleteMarkedCopy();

    if (m_bPageFormSet) {
        InterviewHost().SetHistoryQuestionLocator(m_nPageHistoryId, m_formLocator);
        m_engine.SetQuestionLocator(record, m_formLocator);
        m_bPageFormSet = 0;
    } else {
        SetUpFormRec(record, FALSE, TRUE, TRUE);
    }
    if (!record->m_setFields.empty())
        ApplySetFields(record, 0);

    const PageWindows windows = WindowsOf(*record);
    // The window view is not frozen and repainted whole: nothing paints before the
    // message loop runs, and then its panes repaint only what the page changed (the site
    // map's steps, the form) instead of all of it on every page.
    ShowPageForm(record, TRUE);
    // Its Form tab goes with a page that names a form pane, whatever view was above
    // before.
    EnableWindowViewButton(ID_VIEW_FORMSEXPLORER, windows.form);

    // Expert help is federal: a state form's page has none.
    bool federalForm = true;
    if (m_formLocator.formId > 0) {
        CTaxModule* module = theModuleManager.GetModule(m_formLocator.moduleIndex);
        federalForm = !(module && module->IsStateModule());
    }
    m_btnExpertHelp.EnableWindow(federalForm);
    EnableWindowViewButton(ID_PANE_EXPERTHELP, federalForm);
    // The expert pane below takes its topics from this page.
    if (m_pWindowView)
        m_pWindowView->SendMessage(UWM_SETPAGERECORD, reinterpret_cast<WPARAM>("EXPERT HELP"),
                                   reinterpret_cast<LPARAM>(record));

    const bool collapsed = IsWindowViewCollapsed();
    if (m_pWindowView)
        m_pWindowView->SendMessage(UWM_SHOWWINDOWVIEW, windows.wanted && !collapsed ? SW_SHOW : 0);
    m_btnWindowView.ShowWindow(windows.wanted && collapsed ? SW_SHOW : SW_HIDE);

    if (CSiteMapWnd* siteMap = GetSiteMap()) {
        siteMap->SelectStep(record->m_strScript + "_" + record->m_strName);
        SelectStepTab(siteMap->GetCurrentStep());
    }

    if (showPage)
        LoadPage(*record);

    RecalcLayout();
    m_bLayoutReady = 1;
    SetRedraw(true);
    Invalidate();
    if (m_pageView.IsWindowVisible())
        m_pageView.SetFocus();

    if (windows.form && m_pWindowView) {
        bool showForm = m_nPageMode == kReviewMode || Contains(record->m_strWindows, "!ID_FORMWND");
        if (!showForm) {
            CTaxModule* federal = theModuleManager.GetModule(1);
            CFormManager* forms = federal ? federal->GetFormManager() : nullptr;
            showForm =
                forms && m_engine.m_copyLocator.formId && forms->TestFormKind(m_engine.m_copyLocator.formId, 0x400);
        }
        if (showForm)
            m_pWindowView->SendMessage(UWM_SHOWFORMPANE, SW_SHOW);
    }
    Invalidate();
    // The document's title follows (an untitled return keeps its title).
    if (CDocument* document = GetDocument(); document && !document->GetPathName().empty())
        document->SetPathName(document->GetPathName(), true);
}

void CTaxView::LoadPage(const QuestionRecord& record)
{
    m_pageView.SetBackgroundBitmap("IDB_WHITE");
    m_pageView.SetBaseFontSize(FullScreenWidth() <= 640 ? 9 : 12);
    // The record may go while the page loads (a control reaching the engine): the text
    // and the names are the page's own copies.
    const std::string text = record.m_strText;
    const std::string script = record.m_strScript;
    const std::string question = record.m_strName;
    // The title is this page's own: the preprocessor sets it while the page loads.
    m_strPageTitle.clear();
    // No box of the page has the keyboard until the page gives it (its controls go
    // without losing it): the form below shows the editor of none meanwhile.
    if (m_pWindowView)
        m_pWindowView->SendMessage(UWM_PAGEFIELDLEFT);
    m_pageView.LoadHTML(text, TRUE);
    m_boundValues = BoundValues();
    // The page's history entry is captioned with it, now that the page is prepared.
    if (!m_strPageTitle.empty())
        InterviewHost().SetHistoryCaption(m_nPageHistoryId, script, question, m_strPageTitle);
}

// ---- A page prepared again ----

std::vector<CTaxView::BoundValue> CTaxView::BoundValues()
{
    std::vector<BoundValue> values;
    for (CFormControl* control : m_pageView.GetDocument().FormControls()) {
        if (CFormField* field = BoundControl(control).second)
            values.emplace_back(field, BoundText(*field));
    }
    return values;
}

std::string CTaxView::BoundText(CFormField& field)
{
    std::string text(static_cast<size_t>(std::max(0, field.GetTextLength())) + 1, '\0');
    field.GetText(text.data(), static_cast<int32_t>(text.size()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

void CTaxView::TakeBoundValue(CFormField* field)
{
    for (BoundValue& bound : m_boundValues)
        if (field && bound.first == field)
            bound.second = BoundText(*field);
}

void CTaxView::RefreshShownValues()
{
    const QuestionRecord* record = m_engine.GetCurrentQuestion();
    if (!record || !m_bLayoutReady || !m_pageView.IsWindowVisible())
        return;
    // Under a dialog or message box a commit may be waiting for it; an entry still being
    // typed on the page (or refused there) is the user's and goes first.
    CWnd* main = CWnd::FromHandle(HostShell().GetMainWindow());
    if (IsModalRunning() || (main && !main->IsWindowEnabled()))
        return;
    if (CPageFieldEditor* editor = m_pageView.GetFocusedEditor();
        editor && (editor->IsEditModified() || editor->HasRefusedKey()))
        return;
    CWnd* focus = GetFocus();
    const HWND focusHandle = focus ? focus->GetSafeHwnd() : nullptr;
    const bool focusOnPage = focus && (focus == &m_pageView || m_pageView.IsChild(focus));
    // A box of the page shows what was typed in it; a value it shows that changed off
    // the page (in the form below, say) prepares the page again. Boxes that are gone or
    // others (the page emptied when its copy was deleted) are taken as they are.
    bool boundChanged = false;
    if (std::vector<BoundValue> bound = BoundValues(); bound != m_boundValues) {
        const bool sameBoxes = std::equal(bound.begin(), bound.end(), m_boundValues.begin(), m_boundValues.end(),
                                          [](const BoundValue& a, const BoundValue& b) { return a.first == b.first; });
        if (focusOnPage || !sameBoxes)
            m_boundValues = std::move(bound);
        else
            boundChanged = true;
    }
    if (!boundChanged && !m_pageView.GetContext().ShownValuesChanged())
        return;
    // The field of the control that has the keyboard: an edit typed into, or a mark or
    // list just chosen (a choice that changes what the page says prepares it again).
    const CFormField* focusField = nullptr;
    if (focusOnPage) {
        for (CFormControl* control : m_pageView.GetDocument().FormControls()) {
            if (auto [window, field] = BoundControl(control); window && (window == focus || window->IsChild(focus)))
                focusField = field;
        }
    }
    const int scroll = m_pageView.GetScrollPos(SB_VERT);

    LoadPage(*record);
    if (scroll > 0)
        m_pageView.ScrollVerticallyTo(scroll);
    Invalidate(); // the title above the page

    if (!focusOnPage) {
        // The form below (or wherever the change was made) keeps the focus.
        if (focusHandle && ::IsWindow(focusHandle))
            CWnd::FromHandle(focusHandle)->SetFocus();
        return;
    }
    // On the page, the control of the field that had the focus has it again, whatever its
    // kind: the page view would give it to its first control (or the one SETFOCUS names).
    for (CFormControl* control : m_pageView.GetDocument().FormControls()) {
        if (auto [window, field] = BoundControl(control); focusField && window && field == focusField) {
            window->SetFocus();
            return;
        }
    }
    m_pageView.SetFocus();
}
