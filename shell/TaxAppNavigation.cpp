// Navigation of CTaxApp: what the main frame's upper pane shows (the interview, the
// forms view, the Forms Explorer) and the commands built on it.

#include "core/ChildForms.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/TaxDoc.h"
#include "forms/FormsExpView.h"
#include "forms/FormsSplitterView.h"
#include "forms/FormsView.h"
#include "interview/TaxSummary.h"
#include "interview/TaxView.h"
#include "interview/engine/QuestionRecord.h"
#include "platform/framework/RuntimeClass.h"
#include "platform/framework/SplitterWnd.h"
#include "platform/system/Modal.h"
#include "platform/window/Cursor.h"
#include "shell/HistoryItem.h"
#include "shell/MainFrame.h"
#include "shell/TaxApp.h"
#include "shell/TaxDocTemplate.h"
#include "shell/WindowView.h"
#include "ui/AddStates.h"
#include "ui/Messages.h"

namespace {

// Copy flags that mark a parent copy edited when a child is asked for under it.
constexpr DWORD kParentEditedFlags = 0x140000;

// A page target as the commands build it.
QuestionRecord PageTarget(const std::string& script, const std::string& question)
{
    QuestionRecord target;
    target.m_bStop = 0;
    target.m_bCompiled = 1;
    target.m_bRevisited = 0;
    target.m_bClosed = 1;
    target.m_bBranch = 0;
    target.m_bReopened = 0;
    target.m_strScript = script;
    target.m_strName = question;
    return target;
}

// A form view or the forms tree may not stay the active view while its pane goes.
void LeaveFormsView(CMainFrame& frame)
{
    if (dynamic_cast<CFormsView*>(frame.GetActiveView())) {
        if (auto* lower = dynamic_cast<CView*>(frame.GetLowerPane()))
            frame.SetActiveView(lower);
    }
}

// The window view lets go of its form when the upper pane leaves the interview.
void ReleaseWindowViewForm(CMainFrame& frame)
{
    if (auto* windowView = dynamic_cast<CWindowView*>(frame.GetLowerPane())) {
        windowView->SendMessage(UWM_LAYOUTPANES, 0);
        windowView->ReleaseFormPane();
    }
}

// After the interview view is put in: no status bar, no forms toolbar, no form view.
void EndInterviewSwitch(CMainFrame& frame)
{
    frame.ShowStatusBar(false);
    frame.ShowFormsToolBar(SW_HIDE);
    frame.RecalcLayout();
    frame.m_pCurrentFormsView = nullptr;
}

// Whether GoToForm can show the target: its module has the form and its layout, and
// the copy exists or can be made (under the parent, or as a root copy; a form that lives
// only under a parent is shown as Form 1040 instead).
bool CanOpenForm(CTaxModule& module, const FormLocator& target, CFormCopy* parent, int createFlags)
{
    CFormManager* forms = module.GetFormManager();
    if (!forms || target.formId == 0 || target.formId > forms->GetFormCount() || !module.GetFormLayout(target.formId))
        return false;
    if (target.copyNumber && forms->GetCopy(target.formId, target.copyNumber))
        return true;
    if (parent && createFlags > 0)
        return MaxChildCopiesUnder(forms, parent, target.formId) > forms->GetChildCopyCount(parent, target.formId);
    if (forms->HasParentForms(target.formId) || forms->HasFederalParentForms(target.formId))
        return true;
    return forms->GetCopyCount(target.formId) < forms->GetMaxCopies(target.formId);
}

struct WaitCursorScope
{
    WaitCursorScope() { BeginWaitCursor(); }
    ~WaitCursorScope() { EndWaitCursor(); }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};

} // namespace

CView* ReplaceUpperPane(CMainFrame& frame, CDocTemplate* docTemplate, const CRuntimeClass* viewClass, CSize size)
{
    CSplitterWnd& splitter = frame.GetSplitter();
    CCreateContext context;
    context.m_pNewViewClass = viewClass;
    context.m_pCurrentDoc = frame.GetActiveDocument();
    context.m_pNewDocTemplate = docTemplate;
    context.m_pLastView = frame.GetActiveView();
    context.m_pCurrentFrame = &frame;
    CDocument* doc = context.m_pCurrentDoc;
    const bool autoDelete = doc ? doc->m_bAutoDelete : false;
    if (doc)
        doc->m_bAutoDelete = false;
    splitter.DeleteView(0, 0);
    const bool made = splitter.CreateView(0, 0, viewClass, size, &context);
    if (doc)
        doc->m_bAutoDelete = autoDelete;
    return made ? dynamic_cast<CView*>(splitter.GetPane(0, 0)) : nullptr;
}

void CTaxApp::MapNavigationCommands()
{
    MapCommand(ID_VIEW_FORMS, [this] { OnForms(); });
    MapCommand(ID_STATE_REVIEWFORMS, [this] { OnStateReviewForms(); });
    MapCommand(ID_STATE_SELECT, [this] { OnSelectState(); });
    MapUpdateCommandUI(ID_STATE_SELECT, [](CCmdUI&) {});
    MapCommand(ID_GO_QNA, [this] { OnGoQnA(); });
    MapCommand(ID_RETURN_FEDERALQNA, [this] { OnFederalQnA(); });
    // Filing electronically is the application's command of that name.
    MapCommand(ID_RETURN_EFILE, [this] { OnCmdMsg(ID_RETURN_FILEELECTRONIC, CN_COMMAND, nullptr, nullptr); });
    MapCommand(ID_RETURN_ALERTS, [this] { OnAlerts(); });
    MapCommand(ID_RETURN_RUNALERTS, [this] { OnRunAlerts(); });
    // The summary of every return (no one state preset).
    MapCommand(ID_TOOLS_TAXSUMMARY, [] { ShowTaxSummary(std::string()); });
    MapCommand(ID_GO_HOME, [this] { OnGoHome(); });
    // Back and Forward are the program's only while its main frame stands; otherwise the
    // command goes on to whoever else handles it.
    MapCommandEx(ID_GO_BACK, ID_GO_BACK, [this](UINT) {
        if (!GetMainFrame())
            return false;
        OnGoBack();
        return true;
    });
    MapUpdateCommandUI(ID_GO_BACK, [this](CCmdUI& ui) {
        if (!GetMainFrame())
            ui.ContinueRouting();
        else
            ui.Enable(m_nHistoryIndex > 0);
    });
    MapCommandEx(ID_GO_FORWARD, ID_GO_FORWARD, [this](UINT) {
        if (!GetMainFrame())
            return false;
        OnGoForward();
        return true;
    });
    // The menu's Forward, as the toolbar's: only with a place ahead.
    MapUpdateCommandUI(ID_GO_FORWARD, [this](CCmdUI& ui) {
        if (!GetMainFrame())
            ui.ContinueRouting();
        else
            ui.Enable(GetHistoryCount() > 0 && m_nHistoryIndex < GetHistoryCount() - 1);
    });
}

bool CTaxApp::GetFocusedField(FormLocator& locator) const
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return false;
    // The copy the forms view shows, else the field with the focus in the upper pane or
    // in the window view's form.
    if (dynamic_cast<CFormsSplitterView*>(frame->GetUpperPane()) && frame->m_pCurrentFormsView &&
        frame->m_pCurrentFormsView->GetLocator().formId) {
        locator = frame->m_pCurrentFormsView->GetLocator();
        return true;
    }
    for (CWnd* pane : {static_cast<CWnd*>(frame->GetActiveView()), frame->GetLowerPane()}) {
        const auto* focused =
            pane ? reinterpret_cast<const FormLocator*>(pane->SendMessage(UWM_GETFOCUSFIELD)) : nullptr;
        if (focused && focused->formId) {
            locator = *focused;
            return true;
        }
    }
    return false;
}

void CTaxApp::GoToQuestion(const std::string& script, const std::string& question)
{
    PageJump(script, question, TRUE);
}

void CTaxApp::PageJump(const std::string& script, const std::string& question, BOOL initial)
{
    const QuestionRecord target = PageTarget(script, question);
    CMainFrame* frame = GetMainFrame();
    if (auto* view = frame ? dynamic_cast<CTaxView*>(frame->GetUpperPane()) : nullptr)
        view->SendMessage(UWM_GOTOQUESTION, kGoToQuestionReplace, reinterpret_cast<LPARAM>(&target));
    else
        GoToQuestion(target, 0, initial, 1);
}

void CTaxApp::GoToQuestion(const QuestionRecord& target, int push, BOOL initial, int replace)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    frame->ShowStatusBar(false);
    const WPARAM goFlags = static_cast<WPARAM>(replace) * 0x10000 + (static_cast<WPARAM>(push) & 0xFFFF);
    const auto record = reinterpret_cast<LPARAM>(&target);
    if (auto* view = dynamic_cast<CTaxView*>(frame->GetUpperPane())) {
        view->SendMessage(UWM_GOTOQUESTION, goFlags, record);
        return;
    }
    CSplitterWnd& splitter = frame->GetSplitter();
    CView* active = frame->GetActiveView();
    const CRect rect = active ? active->GetClientRect() : splitter.GetClientRect();
    LeaveFormsView(*frame);
    if (CView* view = ReplaceUpperPane(*frame, m_pDocTemplate, RuntimeClass<CTaxView>(), rect.Size())) {
        frame->SetActiveView(view);
        if (push || !initial) {
            view->SendMessage(UWM_SETQUESTION, static_cast<WPARAM>(push), record);
            view->SendMessage(UWM_GOTOQUESTION, goFlags, record);
        } else {
            // The page prepared is the new view's first page.
            view->SendMessage(UWM_SETQUESTION, 0, record);
            splitter.SetRowInfo(0, rect.Height(), 0);
            view->OnInitialUpdate();
            view->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOREDRAW);
        }
        splitter.RecalcLayout();
        frame->RecalcLayout();
    }
    EndInterviewSwitch(*frame);
}

void CTaxApp::GoToForm(const FormLocator& requested, BOOL addToHistory, int createFlags, BOOL showTree)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    CSplitterWnd& splitter = frame->GetSplitter();
    CWnd* upper = frame->GetUpperPane();
    if (auto* view = dynamic_cast<CView*>(upper))
        frame->SetActiveView(view);
    const bool needSwitch = !dynamic_cast<CFormsSplitterView*>(upper);

    WaitCursorScope wait;
    FormLocator target = requested;
    const CRect rect = splitter.GetClientRect();

    // The copy a new child goes under: the parent of the copy asked for when it exists,
    // else the copy being shown (createFlags 1) or its parent (2). It may be of another
    // module: a state's form goes under the federal copy its module names as its parent.
    CFormCopy* parent = nullptr;
    if (createFlags > 0) {
        if (CFormCopy* copy = FindFormCopy(target)) {
            parent = copy->GetParent();
        } else if (FormLocator shown{}; GetFocusedField(shown)) {
            CTaxModule* module = theModuleManager.GetModule(shown.moduleIndex);
            CFormManager* forms = module ? module->GetFormManager() : nullptr;
            CFormCopy* shownCopy = forms ? forms->GetCopy(shown.formId, shown.copyNumber) : nullptr;
            if (createFlags & 1)
                parent = shownCopy;
            else if ((createFlags & 2) && shownCopy)
                parent = shownCopy->GetParent();
        }
        if (parent)
            parent->SetFlag(kParentEditedFlags, TRUE);
    }

    // What cannot be shown is said before anything changes: the window stays as it was.
    CTaxModule* module = theModuleManager.GetModule(target.moduleIndex);
    if (!module)
        return;
    // A form the return holds one copy of at most opens that copy, whatever number it
    // has, when no copy of the number asked for is there.
    if (CFormManager* forms = module->GetFormManager();
        forms && target.formId && !parent && forms->GetMaxCopies(target.formId) == 1 &&
        forms->GetCopyCount(target.formId) == 1 &&
        !(target.copyNumber && forms->GetCopy(target.formId, target.copyNumber)))
        target.copyNumber = forms->GetCopyAt(target.formId, 1)->GetCopyNumber();
    if (!CanOpenForm(*module, target, parent, createFlags)) {
        // A form whose layout cannot be used says what is wrong with it.
        const std::string problem = target.formId ? module->GetFormLayoutProblem(target.formId) : std::string();
        AfxMessageBox("Unable to create and open form " + module->GetFormDisplayName(target.formId) +
                          (problem.empty() ? std::string() : ": " + problem + "."),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (needSwitch && upper)
        upper->ShowWindow(SW_HIDE);

    const auto finish = [&] {
        frame->ShowFormsToolBar(SW_HIDE);
        splitter.ShowWindow(SW_SHOW);
        frame->RecalcLayout();
        frame->ShowStatusBar(m_bStatusBarWanted != FALSE);
        if (showTree) {
            if (CWnd* pane = frame->GetUpperPane())
                pane->SendMessage(UWM_SHOWFORMSTREE, 1);
        }
    };

    if (needSwitch) {
        if (!ReplaceUpperPane(*frame, m_pDocTemplate, RuntimeClass<CFormsSplitterView>(), rect.Size())) {
            finish();
            return;
        }
        ReleaseWindowViewForm(*frame);
    }
    CFormsView* formsView = frame->m_pCurrentFormsView;
    CWnd* formWnd = formsView ? &formsView->GetFormWnd() : nullptr;
    if (!needSwitch && formsView) {
        // The entry being typed commits first; a refusal keeps the form and its field.
        if (!formsView->SendMessage(UWM_COMMITFIELD)) {
            if (formWnd)
                formWnd->SendMessage(UWM_NEXTFIELD, 2);
            return;
        }
        if (formWnd)
            formWnd->SendMessage(UWM_UNLOADFORM, 0);
    }

    CFormManager* forms = module->GetFormManager();
    CFormCopy* copy = nullptr;
    bool numbered = false; // the target takes the copy number of the copy found or made
    const auto makeCopy = [&](int spawnType) {
        if (parent && createFlags > 0) {
            if (MaxChildCopiesUnder(forms, parent, target.formId) > forms->GetChildCopyCount(parent, target.formId))
                copy = CreateChildForm(forms, parent, spawnType, target.formId);
        } else if (!forms->HasParentForms(target.formId) && !forms->HasFederalParentForms(target.formId)) {
            copy = CreateRootForm(forms, target.formId);
        } else {
            // A form that exists only under a parent is not made on its own: the
            // return's main form is shown instead.
            CTaxModule* federal = theModuleManager.GetModule(1);
            CFormManager* federalForms = federal ? federal->GetFormManager() : nullptr;
            const WORD form1040 = federalForms ? federalForms->FindForm("USF1040") : 0;
            target = FormLocator{1, 1, form1040, 1, 0};
            copy = form1040 ? federalForms->GetCopy(form1040, 1) : nullptr;
        }
        numbered = copy != nullptr;
    };
    if (forms) {
        copy = target.copyNumber ? forms->GetCopy(target.formId, target.copyNumber) : nullptr;
        // A numbered copy that is missing is made as a child of the kind 1.
        if (!copy)
            makeCopy(target.copyNumber ? 1 : createFlags);
    }
    if (numbered && copy)
        target.copyNumber = copy->GetCopyNumber();
    if (!copy) {
        CTaxModule* shown = theModuleManager.GetModule(target.moduleIndex);
        const std::string title = shown ? shown->GetFormDisplayName(target.formId) : std::string();
        AfxMessageBox("Unable to create and open form " + title, MB_OK | MB_ICONEXCLAMATION);
        return;
    }

    const int historyIndex = addToHistory ? AddFormHistory(target, createFlags) : GetHistoryIndex();
    if (formsView) {
        formsView->SetLocator(target);
        frame->SetActiveView(formsView);
        formsView->GetFormWnd().SetHistoryIndex(historyIndex);
    }
    if (needSwitch) {
        if (formsView)
            formsView->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                    SWP_NOZORDER | SWP_NOREDRAW);
        if (auto* pane = dynamic_cast<CView*>(frame->GetUpperPane()))
            pane->OnInitialUpdate();
        // The tree made with the view chooses the copy shown (a copy under another, or one
        // the tree did not list yet, as well as the rest).
        if (auto* forms = dynamic_cast<CFormsSplitterView*>(frame->GetUpperPane()); forms && formsView)
            forms->SendMessage(UWM_SELECTFORMINTREE, reinterpret_cast<WPARAM>(formsView->GetFormWnd().GetCopy()));
        splitter.SetRowInfo(0, rect.Height(), 0);
        splitter.RecalcLayout();
        frame->RecalcLayout();
        if (CDocument* doc = frame->GetActiveDocument())
            doc->UpdateFrameCounts();
    } else if (formsView) {
        formsView->SetRedraw(false);
        if (!m_bShowFormsTree)
            frame->GetUpperPane()->SendMessage(UWM_SHOWFORMSTREE, 0);
        formsView->ShowForm();
        formsView->PostMessage(UWM_REFRESHFORM);
        formsView->SetRedraw(true);
        formsView->Invalidate();
    }
    finish();
}

void CTaxApp::ShowFormsExplorer(const FormLocator* requested, BOOL fromHistory)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    frame->ShowStatusBar(false);
    if (dynamic_cast<CFormsExpView*>(frame->GetUpperPane()))
        return;

    FormLocator position{};
    if (requested) {
        position = FormLocator{requested->moduleIndex, requested->category, requested->formId, 0, 0};
    } else if (!fromHistory) {
        const int module = GetSettingInt("DATA", "ExpMod", 1);
        if (module > theModuleManager.GetModuleCount())
            position = FormLocator{1, 1, 1, 0, 0};
        else
            position = FormLocator{static_cast<BYTE>(module), static_cast<BYTE>(GetSettingInt("DATA", "ExpCat", 1)),
                                   static_cast<WORD>(GetSettingInt("DATA", "ExpForm", 1)), 0, 0};
    }

    CSplitterWnd& splitter = frame->GetSplitter();
    const CRect rect = splitter.GetClientRect();
    LeaveFormsView(*frame);
    CView* view = ReplaceUpperPane(*frame, m_pDocTemplate, RuntimeClass<CFormsExpView>(), rect.Size());
    ReleaseWindowViewForm(*frame);
    if (auto* explorer = dynamic_cast<CFormsExpView*>(view)) {
        frame->SetActiveView(explorer);
        explorer->SetStartLocator(position);
        // The explorer keeps the index of its history entry from its first update on.
        explorer->SetHistoryIndex(fromHistory ? GetHistoryIndex() : AddFormsExplorerHistory(position));
        static_cast<CView*>(explorer)->OnInitialUpdate();
        explorer->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOREDRAW);
        splitter.SetRowInfo(0, rect.Height(), 0);
        splitter.RecalcLayout();
        frame->RecalcLayout();
        frame->ShowFormsToolBar(SW_SHOW);
        frame->RecalcLayout();
        explorer->Invalidate();
        explorer->UpdateWindow();
    }
    frame->m_pCurrentFormsView = nullptr;
}

void CTaxApp::ReviewFormFromForm(const QuestionRecord& target)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    frame->ShowStatusBar(false);
    CSplitterWnd& splitter = frame->GetSplitter();
    CView* active = frame->GetActiveView();
    const CRect rect = active ? active->GetClientRect() : splitter.GetClientRect();
    LeaveFormsView(*frame);
    // Always a new interview view, also over one that is shown.
    if (auto* view =
            dynamic_cast<CTaxView*>(ReplaceUpperPane(*frame, m_pDocTemplate, RuntimeClass<CTaxView>(), rect.Size()))) {
        frame->SetActiveView(view);
        view->GetEngine().SetView(view);
        view->SendMessage(UWM_SETPAGEFORM, 0, reinterpret_cast<LPARAM>(&target));
        const std::string argument = target.m_strScript + "_" + target.m_strName;
        view->SendMessage(UWM_PAGECOMMAND, reinterpret_cast<WPARAM>("ReviewFormFromForm"),
                          reinterpret_cast<LPARAM>(argument.c_str()));
        splitter.RecalcLayout();
        frame->RecalcLayout();
    }
    EndInterviewSwitch(*frame);
}

void CTaxApp::OnForms()
{
    CMainFrame* frame = GetMainFrame();
    if (frame && dynamic_cast<CFormsSplitterView*>(frame->GetUpperPane())) {
        frame->GetUpperPane()->SendMessage(UWM_SHOWFORMSTREE, 1);
        return;
    }
    for (int index = GetHistoryCount() - 1; index >= 0; --index) {
        const CHistoryItem* item = GetHistoryItem(index);
        const FormLocator locator = item->GetLocator();
        CTaxModule* module = theModuleManager.GetModule(locator.moduleIndex);
        if (item->GetKind() == CHistoryItem::kForm && module && module->IsAttached() &&
            module->GetName() == item->GetModuleName() && module->GetFormManager()) {
            CFormManager* forms = module->GetFormManager();
            const bool underParent =
                forms->HasParentForms(locator.formId) || forms->HasFederalParentForms(locator.formId);
            if (!underParent || FindFormCopy(locator)) {
                GoToForm(locator, TRUE, 0, TRUE);
                return;
            }
        }
        if (item->GetKind() == CHistoryItem::kRelatedForm && FindFormCopy(locator) && module &&
            module->GetName() == item->GetModuleName()) {
            GoToForm(locator, TRUE, item->GetRelation(), TRUE);
            return;
        }
    }
    CTaxModule* federal = theModuleManager.GetModule(1);
    CFormManager* forms = federal ? federal->GetFormManager() : nullptr;
    const WORD form1040 = forms ? forms->FindForm("USF1040") : 0;
    GoToForm(FormLocator{1, 1, form1040, 1, 0}, TRUE, 0, TRUE);
}

BOOL CTaxApp::IsAnyStateAttached()
{
    for (int i = 2; i <= theModuleManager.GetModuleCount(); ++i) {
        if (CTaxModule* module = theModuleManager.GetModule(i); module && module->IsAttached())
            return TRUE;
    }
    return FALSE;
}

void CTaxApp::OnStateReviewForms()
{
    if (theModuleManager.GetModuleCount() <= 1) {
        PromptForStateModule(0, 1);
        return;
    }
    if (!IsAnyStateAttached())
        PromptForStateModule(1, 0);
    OnForms();
}

void CTaxApp::OnSelectState()
{
    if (theModuleManager.GetModuleCount() <= 1) {
        PromptForStateModule(0, 1);
        return;
    }
    CAddStates states(GetMainFrame());
    if (states.DoModal() == IDOK) {
        if (CTaxDoc* doc = GetActiveDocument())
            doc->UpdateAllViews(nullptr, kHintStates);
    }
}

void CTaxApp::OnGoQnA()
{
    CMainFrame* frame = GetMainFrame();
    CWnd* pane = frame ? frame->GetUpperPane() : nullptr;
    if (pane && !dynamic_cast<CTaxView*>(pane))
        ResumeLastQuestion();
}

void CTaxApp::OnFederalQnA()
{
    GoToQuestion("IV_USInterview", "Step3");
}

void CTaxApp::OnGoHome()
{
    CMainFrame* frame = GetMainFrame();
    if (auto* view = frame ? dynamic_cast<CTaxView*>(frame->GetUpperPane()) : nullptr) {
        const QuestionRecord* current = view->GetEngine().GetCurrentQuestion();
        if (current && current->m_strName == "Step1")
            return;
    }
    GoToQuestion("IV_USInterview", "Step1");
}

namespace {

// Alerts are worked out afresh: the interview's alert mark is cleared and the audit form
// recalculates.
void RecalculateAlerts()
{
    CTaxModule* federal = theModuleManager.GetModule(1);
    CFormManager* forms = federal ? federal->GetFormManager() : nullptr;
    if (!forms)
        return;
    const WORD interview = forms->FindForm("USFInterview");
    CFormCopy* interviewCopy = interview ? forms->GetCopy(interview, 1) : nullptr;
    const WORD fieldId = interviewCopy ? forms->FindField(interview, "AlertsFromIV", 0) : 0;
    if (CFormField* field = fieldId ? interviewCopy->GetField(fieldId) : nullptr) {
        field->SetCheck(0);
        field->Changed();
    }
    const WORD audit = forms->FindForm("USFAudit");
    if (CFormCopy* auditCopy = audit ? forms->GetCopy(audit, 1) : nullptr)
        auditCopy->Calculate();
}

} // namespace

void CTaxApp::OnAlerts()
{
    WaitCursorScope wait;
    RecalculateAlerts();
    PageJump("IV_USAlerts", "Updates", FALSE);
}

void CTaxApp::OnRunAlerts()
{
    RecalculateAlerts();
    PageJump("IV_USStep5", "Updates", FALSE);
}
