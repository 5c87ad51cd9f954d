// The interview view's messages, commands and keys: Continue, Back and the steps, going
// to a question by record or by name, the commands on the field being edited, the help
// buttons, the page's links, the accelerators, Tab between the page and the buttons,
// and the tool tips.

#include "interview/TaxView.h"

#include "core/DetailList.h"
#include "core/Helpers.h"
#include "core/HostShell.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "core/TaxModule.h"
#include "html/HelpTopics.h"
#include "html/PageViewSeams.h"
#include "interview/FieldEditSeams.h"
#include "interview/FieldOverride.h"
#include "interview/InterviewHost.h"
#include "interview/SiteMapWnd.h"
#include "interview/TaxEdit.h"
#include "platform/system/Modal.h"
#include "platform/system/Text.h"
#include "platform/window/CmdTarget.h"
#include "platform/window/Cursor.h"
#include "ui/AppServices.h"
#include "ui/Messages.h"

#include <fmt/format.h>
#include <set>

namespace {

constexpr char kPaylocityHelp[] =
    "If you experience any issues importing your Paylocity W2, please contact your company administrator.";

// The pages of the maker's site that the support links open when the settings name none.
std::string DefaultOnlinePage(const char* page)
{
    return fmt::format("https://{}/{}", TAX_WEBSITE, page);
}

CWnd* MainWindow()
{
    return CWnd::FromHandle(HostShell().GetMainWindow());
}

// Whether a field's flags allow the command (FLD_* bits).
bool HasFlag(CFormField* field, DWORD flag)
{
    return field && field->TestFlag(flag);
}

} // namespace

CFormField* CTaxView::FocusedField()
{
    CWnd* focus = CWnd::GetFocus();
    return focus ? reinterpret_cast<CFormField*>(focus->SendMessage(UWM_GETEDITFIELD)) : nullptr;
}

void CTaxView::MapCommands()
{
    MapCommand(ID_QNA_CONTINUE, [this] { OnContinue(); });
    MapCommand(ID_QNA_DETAILS, [this] { OnDetails(); });
    MapCommand(ID_QNA_STEP1, [this] { GoToStep(1); });
    MapCommand(ID_QNA_STEP2, [this] { GoToStep(2); });
    MapCommand(ID_QNA_STEP3, [this] { GoToStep(3); });
    MapCommand(ID_QNA_STEP4, [this] { GoToStep(4); });
    MapCommand(ID_QNA_STEP5, [this] { GoToStep(5); });
    MapCommand(ID_QNA_STEP6, [this] { GoToStep(6); });
    MapCommand(ID_QNA_STEP7, [this] { GoToStep(7); });
    MapCommand(ID_PANE_EXPERTHELP, [this] { SendToMainWindow(ID_HELP_EXPERTHELP); });
    MapCommand(ID_QNA_FORMINSTRUCTIONS, [this] { SendToMainWindow(ID_HELP_FORMINSTRUCTIONS); });
    MapCommand(ID_VIEW_WINDOWVIEW, [this] { OnExpandWindowView(); });
    MapCommand(ID_EDIT_DELETE, [this] { OnEditDelete(); });
    MapCommand(ID_EDIT_OPENSUPPORTINGFORM, [this] { OnOpenSupportingForm(); });
    MapUpdateCommandUI(ID_EDIT_OPENSUPPORTINGFORM, [](CCmdUI& ui) { ui.Enable(false); });

    MapCommand(ID_EDIT_OVERRIDE, [this] {
        CFormField* field = FocusedField();
        if (!field)
            return;
        OverrideField(field);
        m_pageView.SendMessage(UWM_NEXTFIELD, 2);
        HostShell().SetReturnModified(true);
    });
    MapUpdateCommandUI(ID_EDIT_OVERRIDE, [](CCmdUI& ui) {
        CFormField* field = FocusedField();
        ui.Enable(HasFlag(field, FLD_CALCULATED) && !HasFlag(field, FLD_ENTERABLE) && !HasFlag(field, FLD_OVERRIDDEN) &&
                  !HasFlag(field, FLD_PROTECTED));
    });
    MapCommand(ID_EDIT_CLEAROVERRIDE, [this] {
        CFormField* field = FocusedField();
        if (!field)
            return;
        SetFieldOverride(field, FALSE);
        if (auto* edit = dynamic_cast<CTaxEdit*>(CWnd::GetFocus())) {
            edit->UpdateFromField();
            const std::string text = edit->GetWindowText();
            FieldChangedInfo info;
            info.formNumber = field->GetCopy() ? field->GetCopy()->GetFormId() : 0;
            info.field = field;
            info.text = text.c_str();
            SendMessage(UWM_FIELDCHANGED, 0, reinterpret_cast<LPARAM>(&info));
        }
    });
    MapUpdateCommandUI(ID_EDIT_CLEAROVERRIDE, [](CCmdUI& ui) { ui.Enable(HasFlag(FocusedField(), FLD_OVERRIDDEN)); });
    MapCommand(ID_EDIT_MARKESTIMATE, [] {
        CFormField* field = FocusedField();
        if (!field)
            return;
        field->SetFlag(FLD_ESTIMATED, field->TestFlag(FLD_ESTIMATED) ? 0 : 1);
        HostShell().SetReturnModified(true);
        if (CWnd* main = MainWindow())
            main->SendMessage(UWM_SHOWFIELDSTATE, 0, reinterpret_cast<LPARAM>(field));
    });
    MapUpdateCommandUI(ID_EDIT_MARKESTIMATE, [](CCmdUI& ui) {
        CFormField* field = FocusedField();
        if (!field || HasFlag(field, FLD_OVERRIDDEN) || HasFlag(field, FLD_PROTECTED) ||
            HasFlag(field, FLD_CALCULATED)) {
            ui.Enable(false);
            ui.SetCheck(0);
            return;
        }
        ui.Enable(true);
        ui.SetCheck(field->TestFlag(FLD_ESTIMATED) ? 1 : 0);
    });
    MapCommand(ID_EDIT_ADDDETAILS, [this] { OnDetails(); });
    MapUpdateCommandUI(ID_EDIT_ADDDETAILS, [](CCmdUI& ui) { ui.Enable(FieldTakesDetails(FocusedField())); });

    MapCommand(ID_EDIT_COPY, [] {
        if (CWnd* focus = CWnd::GetFocus())
            focus->SendMessage(WM_COPY);
    });
    MapCommand(ID_EDIT_CUT, [] {
        if (CWnd* focus = CWnd::GetFocus())
            focus->SendMessage(WM_CUT);
    });
    MapCommand(ID_EDIT_PASTE, [] {
        if (CWnd* focus = CWnd::GetFocus())
            focus->SendMessage(WM_PASTE);
    });
    const auto selectionUpdate = [](CCmdUI& ui) {
        CWnd* focus = CWnd::GetFocus();
        if (!focus)
            return;
        const DWORD selection = static_cast<DWORD>(focus->SendMessage(EM_GETSEL));
        ui.Enable(selection != 0 && HIWORD(selection) > LOWORD(selection));
    };
    MapUpdateCommandUI(ID_EDIT_COPY, selectionUpdate);
    MapUpdateCommandUI(ID_EDIT_CUT, selectionUpdate);
    MapUpdateCommandUI(ID_EDIT_PASTE, [](CCmdUI& ui) { ui.Enable(true); });
    // The view prints nothing of its own.
    MapUpdateCommandUI(ID_FILE_PRINT, [](CCmdUI& ui) { ui.Enable(false); });
    MapUpdateCommandUI(ID_FILE_PRINT_PREVIEW, [](CCmdUI& ui) { ui.Enable(false); });

    MapCommand(ID_EDIT_SHOWCALENDAR, [this] {
        if (IsPageCalendarOpen()) {
            ClosePageCalendar();
            return;
        }
        CFormField* field = FocusedField();
        if (field && field->GetType() == 3)
            ShowPageCalendar(&m_pageView, CWnd::GetFocus(), true);
    });
    MapUpdateCommandUI(ID_EDIT_SHOWCALENDAR, [](CCmdUI& ui) {
        CFormField* field = FocusedField();
        if (!field || field->GetType() != 3) {
            ui.Enable(false);
            ui.SetText("&Show Calendar");
            return;
        }
        ui.Enable(true);
        if (IsPageCalendarOpen())
            ui.SetText("&Hide Calendar");
        else if (!HasFlag(field, FLD_PROTECTED) && (!HasFlag(field, FLD_CALCULATED) || HasFlag(field, FLD_ENTERABLE)))
            ui.SetText("&Show Calendar");
    });
    MapCommand(ID_QNA_CLEAREFALERT, [] {
        SetFlagField(theModuleManager.GetModule(1), "EFAlerted", 0);
        Settings().WriteSettingInt("DATA", "BPDC", 1);
    });
    MapCommand(ID_QNA_EFBYPASS, [this] {
        if (CTaxModule* federal = theModuleManager.GetModule(1)) {
            SetFlagField(federal, "EFByPass", 1);
            OnContinue();
        }
    });

    // The accelerators of the main window, each under its condition.
    MapCommand(ID_ACCEL_ALTN, [this] { m_pageView.PressAnswerButton('n'); });
    MapCommand(ID_ACCEL_ALTY, [this] { m_pageView.PressAnswerButton('y'); });
    MapCommand(ID_ACCEL_ALTC, [this] {
        if (m_btnContinue.IsWindowEnabled() && m_btnContinue.IsWindowVisible()) {
            m_btnContinue.SetFocus();
            OnContinue();
        } else {
            m_pageView.PressAnswerButton('c');
        }
    });
    MapCommand(ID_ACCEL_ALTB, [this] {
        if (m_btnBack.IsWindowEnabled() && m_btnBack.IsWindowVisible()) {
            m_btnBack.SetFocus();
            OnGoBack();
        }
    });
    MapCommand(ID_ACCEL_ALTI, [this] {
        if (m_btnInstructions.IsWindowEnabled())
            SendToMainWindow(ID_HELP_FORMINSTRUCTIONS);
    });
    MapCommand(ID_ACCEL_ALTJ, [this] {
        if (m_btnExpertHelp.IsWindowEnabled())
            SendToMainWindow(ID_HELP_EXPERTHELP);
    });
    MapCommand(ID_ACCEL_ALTT, [this] {
        CWnd* details = m_pageView.GetDetailsButton();
        if (details && details->IsWindowVisible())
            OnDetails();
    });
    MapCommand(ID_ACCEL_ALTX, [this] {
        if (m_btnWindowView.IsWindowVisible() && m_btnWindowView.IsWindowEnabled())
            OnExpandWindowView();
    });
}

bool CTaxView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Back is the application's command: the button hands it to the main window, and the
    // view has no handler of its own for the command coming back through the frame.
    if (LOWORD(wParam) == ID_GO_BACK && reinterpret_cast<HWND>(lParam) == m_btnBack.GetSafeHwnd() && lParam) {
        OnGoBack();
        return true;
    }
    return CFormView::OnCommand(wParam, lParam);
}

LRESULT CTaxView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UWM_SETQUESTION:
        return OnSetQuestion(wParam, reinterpret_cast<QuestionRecord*>(lParam));
    case UWM_GOTOQUESTION:
        return OnGoToQuestion(wParam, reinterpret_cast<const QuestionRecord*>(lParam));
    case UWM_GOTOQUESTIONNAME:
        return OnGoToQuestionName(reinterpret_cast<const char*>(lParam));
    case UWM_SETPAGEFORM:
        return OnSetPageForm(wParam, lParam);
    case UWM_PAGECOMMAND:
        return OnPageCommand(reinterpret_cast<const char*>(wParam), reinterpret_cast<const char*>(lParam));
    case UWM_COMMITFIELD:
        return m_pageView.GetSafeHwnd() ? m_pageView.SendMessage(UWM_COMMITFIELD, 0, 0) : 1;
    case UWM_GETFOCUSFIELD:
        return m_pageView.GetSafeHwnd() ? m_pageView.SendMessage(UWM_GETFOCUSFIELD) : 0;
    case UWM_FIELDCOMMITTED:
        // The program is idle: the page shows what the return holds now.
        RefreshShownValues();
        return 1;
    case UWM_GETCURRENTMODULE:
        return reinterpret_cast<LRESULT>(m_pFormModule);
    case UWM_FIELDCHANGED:
        return OnFieldChanged(wParam, lParam);
    case UWM_GOTOFIELD:
    case UWM_PAGEFIELDLEFT:
    case UWM_LOCATEFIELD:
        return m_pWindowView ? m_pWindowView->SendMessage(message, wParam, lParam) : 0;
    case UWM_LINKCLICKED:
        return OnLinkClicked(reinterpret_cast<const char*>(wParam));
    case UWM_UPDATECONTINUE:
        return OnUpdateContinue();
    case UWM_BUTTONHOVER:
        return OnButtonHover(reinterpret_cast<CDIBButton*>(wParam), lParam);
    case UWM_SEARCHTEXTCHANGED:
        return OnSearchTextChanged();
    case UWM_SEARCHITEMCHOSEN:
        return OnSearchItemChosen(reinterpret_cast<const char*>(lParam));
    case UWM_NAVMENUCOMMAND:
        return OnNavMenuCommand(reinterpret_cast<const char*>(wParam));
    case WM_IDLEUPDATECMDUI:
        UpdateBackButton();
        return CFormView::WindowProc(message, wParam, lParam);
    case WM_NEXTDLGCTL:
        if (LOWORD(lParam) == 0) {
            // A page given the keyboard that has no control for it (a page of text after
            // Continue): Continue keeps it, so that Enter goes on again.
            if (CWnd::GetFocus() == &m_pageView && wParam == 0 && m_btnContinue.IsWindowVisible() &&
                m_btnContinue.IsWindowEnabled()) {
                m_btnContinue.SetFocus();
                return 0;
            }
            // The page's first or last control handing Tab on: the view's own order goes on.
            if (MoveInTabOrder(&m_pageView, wParam != 0))
                return 0;
        }
        return CFormView::WindowProc(message, wParam, lParam);
    default:
        return CFormView::WindowProc(message, wParam, lParam);
    }
}

// ---- Going to a question ----

LRESULT CTaxView::OnSetQuestion(WPARAM push, QuestionRecord* record)
{
    if (record) {
        m_strStartTarget = record->m_strScript + "_" + record->m_strName;
        m_bPushStart = push ? 1 : 0;
        if (push)
            m_formLocator = record->m_locator;
    }
    return 1;
}

LRESULT CTaxView::OnGoToQuestion(WPARAM flags, const QuestionRecord* request)
{
    FindWindowView();
    if (!request)
        return 1;
    const int push = LOWORD(flags) ? 1 : 0;
    const int replace = HIWORD(flags) ? 1 : 0;
    // What the request carries is copied first: the request may be an entry of the
    // history that the load below replaces.
    const std::string target = request->m_strScript + "_" + request->m_strName;
    const std::string targetScript = request->m_strScript;
    const std::string parent = request->m_strParent;
    const int historyId = request->m_nHistoryId;
    const FormLocator locator = request->m_locator;
    QuestionRecord marker;
    marker.m_strParent = parent;

    QuestionRecord* current = m_engine.GetCurrentQuestion();
    if (push && current && current->m_strScript != targetScript) {
        if (replace) {
            m_engine.MarkParentChain(&marker, 0, TRUE);
        } else {
            if (!current->m_setFields.empty())
                ApplySetFields(current, 1);
            m_engine.MarkParentChain(&marker, 0, FALSE);
        }
    } else if (push && current && replace) {
        current->m_bClosed = 1;
    }
    if (!push && current && current->m_strScript != targetScript && current->m_bBranch)
        current->m_bClosed = 0;

    if (!m_engine.GoToQuestion(target, push, replace, 0))
        return 1;
    QuestionRecord* record = m_engine.GetCurrentQuestion();
    if (!record)
        return 1;
    if (push) {
        m_nPageHistoryId = historyId;
        record->m_strParent = parent;
        record->m_nHistoryId = historyId;
        record->m_locator = locator;
    } else {
        m_nPageHistoryId = record->m_nHistoryId;
    }
    UpdateInterface(record);
    return 1;
}

LRESULT CTaxView::OnGoToQuestionName(const char* text)
{
    if (!text)
        return 0;
    const std::string target = text;
    if (!m_engine.GoToQuestion(target, 0, 0, 0))
        return 0;
    QuestionRecord* record = m_engine.GetCurrentQuestion();
    if (!record)
        return 0;
    m_bPushStart = 0;
    m_nPageHistoryId = record->m_nHistoryId;
    m_strStartTarget = target;
    UpdateInterface(record);
    return 1;
}

LRESULT CTaxView::OnSetPageForm(WPARAM kind, LPARAM lParam)
{
    if (kind == 1) {
        if (const auto* locator = reinterpret_cast<const FormLocator*>(lParam))
            m_formLocator = *locator;
    } else if (auto* record = reinterpret_cast<QuestionRecord*>(lParam)) {
        m_bPageFormSet = 1;
        SetUpFormRec(record, FALSE, FALSE, FALSE);
    }
    return 1;
}

void CTaxView::GoToTarget(const std::string& target)
{
    if (!m_engine.GoToQuestion(target, 0, 0, 0))
        return;
    if (QuestionRecord* record = m_engine.GetCurrentQuestion()) {
        m_nPageHistoryId = record->m_nHistoryId;
        UpdateInterface(record);
    }
}

void CTaxView::GoToStep(int step)
{
    static constexpr const char* kTargets[] = {
        "IV_USInterview_Step1", "IV_USInterview_Step2", "IV_USInterview_Step3", nullptr,
        "IV_USInterview_Step5", "IV_USInterview_Step6", "IV_USInterview_Step7"};
    if (step < 1 || step > kStepCount)
        return;
    // A step is a jump off the page: an entry refused there holds it, as it holds the
    // menus' commands, and the tab lit is the page's own again (a click lit the other).
    if (!AppServices().CommitActiveEntry()) {
        if (CSiteMapWnd* siteMap = GetSiteMap())
            SelectStepTab(siteMap->GetCurrentStep());
        return;
    }
    if (step == 5) {
        CTaxModule* federal = theModuleManager.GetModule(1);
        CFormManager* forms = federal ? federal->GetFormManager() : nullptr;
        const WORD audit = forms ? forms->FindForm("USFAudit") : 0;
        if (CFormCopy* copy = audit ? forms->GetCopy(audit, 1) : nullptr)
            copy->Calculate();
    }
    GoToTarget(step == 4 ? GetStateQnAScript() : kTargets[step - 1]);
}

// ---- Continue and Back ----

void CTaxView::OnContinue()
{
    bool shown = false;
    // Glue questions passed in this Continue: one that comes round again would lead
    // from glue to glue for ever, so the walk ends there as a failed Continue does.
    std::set<std::string> gluePassed;
    for (;;) {
        if (!SendMessage(UWM_COMMITFIELD, 0, 1))
            return;
        CHostWaitCursor wait;
        if (!m_engine.Continue())
            break;
        QuestionRecord* record = m_engine.GetCurrentQuestion();
        if (!record)
            break;
        m_nPageHistoryId = record->m_nHistoryId;
        if (m_engine.m_bNextCopy)
            record->m_locator = m_engine.m_copyLocator;
        m_engine.m_bNextCopy = 0;
        // A glue question between review scripts is set up but never shown.
        if (MakeUpper(record->m_strName).find("AUDIT-GLUE-") != std::string::npos) {
            if (!gluePassed.insert(MakeUpper(record->Identity())).second)
                break;
            record->m_bClosed = 0;
            ApplySetFields(record, 0);
            SetUpFormRec(record, TRUE, FALSE, TRUE);
            continue;
        }
        UpdateInterface(record);
        shown = true;
        break;
    }
    m_engine.m_bFromHistory = 0;
    m_engine.m_branchLocator = {};
    if (shown)
        return;
    // The end of the interview: the form last chosen in the forms explorer.
    FormLocator form{};
    const int module = Settings().GetSettingInt("DATA", "ExpMod", 1);
    if (module > theModuleManager.GetModuleCount()) {
        form.moduleIndex = 1;
        form.category = 1;
        form.formId = 1;
    } else {
        form.moduleIndex = static_cast<BYTE>(module);
        form.category = static_cast<BYTE>(Settings().GetSettingInt("DATA", "ExpCat", 1));
        form.formId = static_cast<WORD>(Settings().GetSettingInt("DATA", "ExpForm", 1));
        form.copyNumber = static_cast<WORD>(Settings().GetSettingInt("DATA", "ExpCopy", 0));
        form.fieldId = static_cast<WORD>(Settings().GetSettingInt("DATA", "ExpField", 0));
    }
    InterviewHost().GoToForm(form);
}

void CTaxView::UpdateBackButton()
{
    // Back follows the application's Back, as the toolbar's does: with nowhere to go back
    // to (the first page after a start), it stands disabled and Alt+B leaves the keyboard
    // where it is.
    CWnd* main = CWnd::FromHandle(HostShell().GetMainWindow());
    if (!m_btnBack.GetSafeHwnd() || !main)
        return;
    CCmdUI state;
    state.m_nID = ID_GO_BACK;
    state.DoUpdate(main, true);
    if (m_btnBack.IsWindowEnabled() == state.m_enabled)
        return;
    if (!state.m_enabled && CWnd::GetFocus() == &m_btnBack)
        MoveInTabOrder(&m_btnBack, false);
    m_btnBack.EnableWindow(state.m_enabled);
    m_btnBack.Invalidate();
}

void CTaxView::OnGoBack()
{
    // Back runs through the application's navigation history.
    SendToMainWindow(ID_GO_BACK);
}

// ---- The field being edited ----

void CTaxView::OnDetails()
{
    if (!SendMessage(UWM_COMMITFIELD, 0, 1) || !m_pageView.GetSafeHwnd())
        return;
    const auto* focus = reinterpret_cast<const FormLocator*>(m_pageView.SendMessage(UWM_GETFOCUSFIELD));
    if (!focus)
        return;
    const FormLocator locator = *focus;
    CFormCopy* copy = FindFormCopy(locator);
    CFormField* field = copy && locator.fieldId > 0 ? copy->GetField(locator.fieldId) : nullptr;
    // The page's details button and the field edit's key reach here without the menu's
    // check.
    if (!field || !FieldTakesDetails(field))
        return;
    const FieldDetailsResult result = RunDetailsDialog(this, locator);
    if (!(result.ok || result.changed) || field->GetType() != 1)
        return;
    std::string total;
    StripCommas(result.total, total);
    if (field->TestFlag(FLD_CALCULATED) && !field->TestFlag(FLD_ENTERABLE)) {
        // Details of a calculated amount override it; without rows it is left alone.
        if (!result.hasRows)
            return;
        SetFieldOverride(field, TRUE);
    }
    // The total is the field's amount at once, stored and worked through the return, as
    // the forms view stores it; an amount the field refuses stays in its box with the
    // hint, to be corrected.
    m_pageView.SendMessage(UWM_SETFIELDTEXT, reinterpret_cast<WPARAM>(total.c_str()));
    m_pageView.SendMessage(UWM_COMMITFIELD);
}

void CTaxView::OnOpenSupportingForm()
{
    if (!m_pageView.GetSafeHwnd())
        return;
    const auto* focus = reinterpret_cast<const FormLocator*>(m_pageView.SendMessage(UWM_GETFOCUSFIELD));
    if (!focus)
        return;
    const FormLocator locator = *focus;
    CFormCopy* copy = FindFormCopy(locator);
    CFormField* field = copy && locator.fieldId ? copy->GetField(locator.fieldId) : nullptr;
    if (!field || !field->TestFlag(FLD_SUPPORTED))
        return;
    FormLocator chosen{};
    if (!RunSupportingFormDialog(this, locator, chosen))
        return;
    QuestionRecord* record = m_engine.GetCurrentQuestion();
    if (!record)
        return;
    if (m_pWindowView)
        m_pWindowView->SendMessage(UWM_SETPAGEFORM, 0, reinterpret_cast<LPARAM>(&chosen));
    m_engine.SetQuestionLocator(record, m_formLocator);
    ShowPageForm(record, TRUE);
}

void CTaxView::OnEditDelete()
{
    // The Delete command clears the field being edited, through the edit's own guard
    // (a protected field refuses, a calculated one asks first).
    CWnd* focus = CWnd::GetFocus();
    if (!focus || !focus->SendMessage(UWM_GETEDITFIELD))
        return;
    focus->SendMessage(EM_SETSEL, 0, -1);
    focus->SendMessage(WM_CLEAR);
}

LRESULT CTaxView::OnFieldChanged(WPARAM wParam, LPARAM lParam)
{
    // What a box of the page stored is its own entry, wherever the focus went as it was
    // stored (a dialog opening over the page): the page is not prepared again for it.
    if (const auto* stored = reinterpret_cast<const FieldChangedInfo*>(lParam); wParam == kFieldStored && stored)
        TakeBoundValue(stored->field);
    if (wParam == 3) {
        if (m_pWindowView) {
            m_pWindowView->InvalidateRect(nullptr, true);
            m_pWindowView->UpdateWindow();
        }
        RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    return m_pWindowView ? m_pWindowView->SendMessage(UWM_FIELDCHANGED, wParam, lParam) : 0;
}

// ---- The window view and the help buttons ----

void CTaxView::OnExpandWindowView()
{
    Settings().WriteSettingInt("DATA", "WINDOWVIEW", 0);
    if (m_pWindowView)
        m_pWindowView->SendMessage(UWM_SHOWWINDOWVIEW, SW_SHOW);
    m_btnWindowView.ShowWindow(SW_HIDE);
}

LRESULT CTaxView::OnUpdateContinue()
{
    const QuestionRecord* record = m_engine.GetCurrentQuestion();
    if (!record)
        return 1;
    const std::string& windows = record->m_strWindows;
    // The button that opens the window view again stands only while the view is closed
    // (the layout places it then).
    if (windows.find("ID_FORMWND") != std::string::npos || windows.find("ID_HELPWND") != std::string::npos)
        m_btnWindowView.ShowWindow(
            IsWindowViewCollapsed() && record->m_strRHControls.find("ID_CONTINUE") != std::string::npos ? SW_SHOW
                                                                                                        : SW_HIDE);
    return 1;
}

// ---- Links ----

LRESULT CTaxView::OnLinkClicked(const char* text)
{
    if (!text)
        return 0;
    const std::string link = text;
    if (link.starts_with("PAYLOCITYHELP")) {
        AfxMessageBox(kPaylocityHelp, MB_OK);
        return 0;
    }
    if (link.starts_with("HelpCenter:")) {
        ShowProgramHelpAt("Default");
        return 1;
    }
    static constexpr std::pair<const char*, std::pair<const char*, const char*>> kSupportLinks[] = {
        {"TechSupport:", {"Support", "support"}},
        {"FreqAskQ:", {"EFFAQ", "efile-faq"}},
        {"SubProdSugg:", {"Suggestion", "suggestions"}},
        {"CheckRDate:", {"ReleaseDates", "release-dates"}},
    };
    for (const auto& [prefix, setting] : kSupportLinks) {
        if (link.starts_with(prefix)) {
            const std::string page =
                Settings().GetSettingString("Online", setting.first, DefaultOnlinePage(setting.second).c_str());
            FollowPageLink(page, nullptr);
            break;
        }
    }
    if (MakeUpper(link).find("LEARN MORE/") != std::string::npos) {
        if (!m_learnMore.GetSafeHwnd()) {
            CRect anchor = m_pageView.m_rcFocus;
            m_pageView.ClientToScreen(&anchor);
            m_learnMore.m_rcAnchor = anchor;
            ScreenToClient(&anchor);
            if (!m_learnMore.CreateAt(anchor.right, anchor.top, this))
                return 0;
        }
        FollowPageLink(link, &m_learnMore.m_page);
        m_learnMore.FitToContent();
        m_learnMore.ShowWindow(SW_SHOW);
        return 0;
    }
    FollowPageLink(link, nullptr);
    return 0;
}

// ---- Keys and tips ----

bool CTaxView::MoveInTabOrder(CWnd* from, bool back)
{
    // Reading order: the step of the page (its tab; the arrows reach the other steps),
    // the Q&A search, the page's own controls, then the right column top down (Form
    // Instructions, Expert Tax Help, Back, Continue) and the button that shows the window
    // view. Shift+Tab from the page's first control so comes to the search box, never to
    // a step tab whose Enter would leave the page.
    const int checked = GetCheckedStepTab();
    CWnd* const order[] = {&GetStepTab(checked ? checked : 1),
                           &m_searchEdit,
                           &m_pageView,
                           &m_btnInstructions,
                           &m_btnExpertHelp,
                           &m_btnBack,
                           &m_btnContinue,
                           &m_btnWindowView};
    constexpr int n = static_cast<int>(std::size(order));
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (order[i] == from)
            at = i;
    if (at < 0) {
        // Any other step tab stands where the checked one does.
        for (int step = 1; step <= kStepCount; ++step)
            if (from == &GetStepTab(step))
                at = 0;
    }
    if (at < 0)
        return false;
    const auto takes = [](CWnd* w) { return w->GetSafeHwnd() && w->IsWindowVisible() && w->IsWindowEnabled(); };
    const auto pageTakesFocus = [this, &takes] {
        for (CWnd* w = m_pageView.GetWindow(GW_CHILD); w; w = w->GetWindow(GW_HWNDNEXT))
            if (takes(w))
                return true;
        return false;
    };
    for (int k = 1; k <= n; ++k) {
        CWnd* next = order[((at + (back ? -k : k)) % n + n) % n];
        if (next == &m_pageView) {
            if (takes(&m_pageView) && pageTakesFocus()) {
                // Into the page from outside it: its first control, or its last going back.
                m_pageView.SendMessage(UWM_NEXTFIELD, back ? 1 : 0, reinterpret_cast<LPARAM>(GetSafeHwnd()));
                return true;
            }
            continue;
        }
        if (takes(next)) {
            next->SetFocus();
            return true;
        }
    }
    return true;
}

bool CTaxView::PreTranslateMessage(MSG* msg)
{
    CWnd* focus = CWnd::GetFocus();
    const bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    if (keyDown && focus && focus->GetParent() == this) {
        // A step tab's topics: Down or Alt+Down, Shift+F10 or the menu key.
        for (int step = 1; step <= kStepCount; ++step) {
            if (focus != &GetStepTab(step))
                continue;
            const bool shift = GetKeyState(VK_SHIFT) < 0;
            if (msg->wParam == VK_DOWN || msg->wParam == VK_APPS || (msg->wParam == VK_F10 && shift)) {
                OpenStepMenu(step);
                return true;
            }
        }
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0 &&
            MoveInTabOrder(focus, GetKeyState(VK_SHIFT) < 0))
            return true;
    }
    return CFormView::PreTranslateMessage(msg);
}

INT_PTR CTaxView::OnToolHitTest(CPoint point, TOOLINFO* ti) const
{
    CWnd* child = ChildWindowFromPoint(point, CWP_SKIPINVISIBLE);
    const bool interview = m_nPageMode == kInterviewMode;
    const char* text = nullptr;
    if (child == &m_btnInstructions)
        text = "Display the form instructions";
    else if (child == &m_btnExpertHelp)
        text = "Display Quentley Expert Tax Help";
    else if (child == &m_btnBack)
        text = "Move to the previous question";
    else if (child == &m_btnContinue)
        text = interview ? "Move to the next question" : "Move to the next Alert";
    else if (child == &m_btnWindowView && interview)
        text = "Show the information window";
    if (!text)
        return -1;
    if (ti) {
        ti->hwnd = GetSafeHwnd();
        ti->uId = reinterpret_cast<UINT_PTR>(child->GetSafeHwnd());
        ti->uFlags = TTF_IDISHWND;
        ti->text = text;
        ti->textCallback = false;
    }
    return child->GetDlgCtrlID();
}
