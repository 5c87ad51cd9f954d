/*
 * Runs a pane that shows one form copy at a time: a toolbar above a form window, with m_locator
 * naming the copy to show. Show unloads the present copy, loads the one at the locator, then
 * brings the forms tree and toolbar into step. Copy commands change a locator and hand it to
 * NavigateToForm; field commands act on the form window's current field, then send it
 * UWM_NEXTFIELD. MapCommands ties command ids to these handlers and to the tests that enable them,
 * and WindowProc answers messages from the form window and frame. The toolbar and form window must
 * exist before layout or focus work does anything.
 */
#include "forms/FormsView.h"

#include "core/DetailList.h"
#include "core/Helpers.h"
#include "core/HostShell.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "core/TaxModule.h"
#include "forms/CopyStepping.h"
#include "forms/DetailedInfoDlg.h"
#include "forms/FieldButtonPair.h"
#include "forms/FormCopyNames.h"
#include "forms/FormPageRenderer.h"
#include "forms/FormsNavigation.h"
#include "forms/FormsSplitterView.h"
#include "forms/OrigFormDlg.h"
#include "forms/PopupCalendar.h"
#include "interview/FieldOverride.h"
#include "platform/draw/DC.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/SplitterWnd.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Modal.h"
#include "ui/AppServices.h"
#include "ui/Messages.h"
#include "ui/ViewTabKeys.h"

namespace {

constexpr int kMinimumWidth = 270;

// Both flags count: a calculated field that is also enterable does not qualify. Fields that do
// qualify take a total of their own only as an override, and are refused the estimate mark and the
// calendar.
bool IsCalculatedOnly(CFormField* field)
{
    return field->TestFlag(FLD_CALCULATED) && !field->TestFlag(FLD_ENTERABLE);
}

// Gives null when there is no main window or it is not a frame, so callers must test the result;
// Zoom does.
CFrameWnd* MainFrame()
{
    return dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
}

} // namespace

CFormsView::CFormsView()
{
    MapCommands();
    // Registered from construction to destruction, which is longer than the window lives.
    // OnCopyGoing can therefore be called with no window, and tests for one.
    AddCopyHolder(this);
}

CFormsView::~CFormsView()
{
    RemoveCopyHolder(this);
}

// Goes by the module the form window has, not by m_locator, and is null while that window has no
// module.
CFormManager* CFormsView::Forms() const
{
    CTaxModule* module = m_formWnd.GetModule();
    return module ? module->GetFormManager() : nullptr;
}

// ---- Creation, layout ----

int CFormsView::OnCreate(CREATESTRUCT* cs)
{
    if (CView::OnCreate(cs) == -1)
        return -1;
    // Both settings are made before Create, so that they already hold while the form window is
    // being created.
    m_formWnd.SetHostKind(CFormWnd::kFormsViewHost);
    m_formWnd.SetHasFieldButtons(true);
    if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS, {},
                            CFormsViewToolBar::kBarId) ||
        !m_toolBar.LoadToolBar(240))
        return -1;
    // The bar's buttons stand in the view's tab order, before the form.
    m_toolBar.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    // The 100 by 100 rectangle is provisional: OnSize gives the form its real place, and does no
    // layout until both the bar and the form have windows.
    if (!m_formWnd.Create(WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 100, 100), this, kFormWndId))
        return -1;
    m_formWnd.EnableZoom();
    // Held in a local until its window exists, so m_pFieldButtons is either null or a pair that
    // was created successfully.
    auto buttons = std::make_unique<CFieldButtonPair>();
    if (!buttons->Create(&m_formWnd, CFormWnd::kFieldButtonsId))
        return -1;
    m_pFieldButtons = std::move(buttons);
    // Announced last, when all the child windows are there for whoever asks for the current view.
    AppServices().SetCurrentFormsView(this);
    return 0;
}

void CFormsView::OnDestroy()
{
    Settings().WriteSettingString("DATA", "LAST VIEW OPENED", "Formview");
    // Another forms view may have become the current one since; its registration must not be
    // cleared by this one going.
    if (AppServices().GetCurrentFormsView() == this)
        AppServices().SetCurrentFormsView(nullptr);
    CView::OnDestroy();
}

void CFormsView::OnSetFocus(CWnd* oldWnd)
{
    CView::OnSetFocus(oldWnd);
    if (m_formWnd.GetSafeHwnd())
        m_formWnd.SetFocus();
}

// Tab and Shift+Tab go round the bar's buttons and the form; the form keeps them for its
// fields, and Shift+Tab on its first field comes back to the bar (CFormWnd).
bool CFormsView::PreTranslateMessage(MSG* msg)
{
    // True means that the key was used to move the focus and must not be dispatched any further.
    if (MoveFocusOnTab(*this, *msg))
        return true;
    return CView::PreTranslateMessage(msg);
}

void CFormsView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    // The view keeps at least 270 pixels: the forms tree's column gives way.
    if (cx > 0 && cx < kMinimumWidth) {
        CWnd* splitterView = GetParent() ? GetParent()->GetParent() : nullptr;
        if (auto* splitter = dynamic_cast<CSplitterWnd*>(GetParent()); splitter && splitterView) {
            // With a splitter 800 pixels wide the tree's column is set to 800 - 270 = 530. A
            // splitter narrower than 270 would give a negative width, so the column stops at 0.
            splitter->SetColumnInfo(0, std::max(0, splitter->GetClientRect().Width() - kMinimumWidth), 0);
            splitter->RecalcLayout();
        }
    }
    if (!m_toolBar.GetSafeHwnd() || !m_formWnd.GetSafeHwnd())
        return;
    // The bar is as tall as its rows at the pane's width.
    const int barHeight = m_toolBar.HeightFor(cx);
    m_toolBar.SetWindowPos(nullptr, 0, -2, cx, barHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    // The bar starts 2 pixels above the pane, so the form starts at barHeight - 2 to meet its
    // lower edge. With a bar of 30 and a pane 500 high, the form stands at 28 and is 472 high. A
    // pane shorter than the bar gives the form height 0, not a negative one.
    m_formWnd.MoveWindow(0, barHeight - 2, cx, std::max(0, cy - (barHeight - 2)));
    ThePopupCalendar().TrackField();
}

bool CFormsView::OnEraseBkgnd(CDC*)
{
    // Claims the background as erased, which avoids flicker: the bar and the form window cover the
    // pane.
    return true;
}

// The child windows paint themselves, and printed pages are drawn by OnPrint without coming
// through here.
void CFormsView::OnDraw(CDC*) {}

// ---- Showing a copy ----

void CFormsView::Show(bool initial)
{
    if (m_locator.moduleIndex == 0) {
        // Nothing chosen yet: the federal return's Form 1040.
        m_locator = {1, 0, 0, 1, 0};
        if (CTaxModule* federal = theModuleManager.GetModule(1); federal && federal->GetFormManager()) {
            m_locator.formId = federal->GetFormManager()->FindForm("USF1040");
            m_locator.category = 1;
            federal->GetFormManager()->GetCopy(m_locator.formId, 1);
        }
        // The entries of GetFormsNavigation are callbacks that may be unset, so they are tested
        // before being called, here and in MapCommands.
        if (initial && GetFormsNavigation().addFormHistory)
            m_formWnd.SetHistoryIndex(GetFormsNavigation().addFormHistory(m_locator, 0));
    }
    // The copy shown before is let go first (an empty one goes with it).
    if (m_formWnd.GetCopy())
        m_formWnd.SendMessage(UWM_UNLOADFORM, 0);
    m_formWnd.SetLocator(&m_locator);
    // LoadForm works from the locator set just before it. What follows asks the form window for
    // its module and copy, so it has to come after the load.
    m_formWnd.LoadForm();
    if (CTaxModule* module = m_formWnd.GetModule(); module && module->IsStateModule())
        SetFlagField(module, "STATEQNAY", 1);
    if (!initial) {
        if (CWnd* splitterView = GetParent() ? GetParent()->GetParent() : nullptr) {
            // The tree is given the copy just loaded, so this cannot move above LoadForm. On the
            // first display the tree is not told.
            splitterView->SendMessage(UWM_SELECTFORMINTREE, reinterpret_cast<WPARAM>(m_formWnd.GetCopy()));
            splitterView->SendMessage(UWM_REFRESHFORMSTREE);
        }
    }
    m_formWnd.SetFocus();
    // The bar reads the locator and the copy from the form window, so before the load it would
    // show the states of the previous copy.
    m_toolBar.UpdateCopyButtons(&m_formWnd);
    m_toolBar.UpdateZoomButtons(AppServices().GetFormZoomLevel());
}

void CFormsView::ShowForm()
{
    Show(false);
}

void CFormsView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    ShowWindow(SW_SHOW);
    CAppServices& app = AppServices();
    // Kept for OnUpdate, which passes it on with hints 1 and 128.
    m_pWindowView = app.GetLowerPane();
    Show(true);
    if (app.IsStatusBarVisible() != app.IsStatusBarWanted())
        app.ShowStatusBar(app.IsStatusBarWanted());
}

void CFormsView::OnUpdate(CView*, LPARAM hint, void*)
{
    // Hints 2 and 16 both mark the current field changed and reset a visible field edit; 16 also
    // refreshes the whole form. Hints 1 and 128 concern the panel in the lower pane, and other
    // values are ignored.
    switch (hint) {
    case 2:
    case 16:
        if (CFormField* field = CurrentField())
            field->Changed();
        if (m_formWnd.GetFieldEdit().GetSafeHwnd() && m_formWnd.GetFieldEdit().IsWindowVisible()) {
            m_formWnd.GetFieldEdit().SetWindowText("");
            m_formWnd.SendMessage(UWM_NEXTFIELD, 2);
        }
        if (hint == 16)
            m_formWnd.SendMessage(UWM_REFRESHFORM);
        break;
    case 1:
    case 128:
        ShowWindowViewPanel(m_pWindowView, static_cast<long>(hint));
        break;
    default:
        break;
    }
}

void CFormsView::OnActivateView(bool activate, CView* activateView, CView* deactiveView)
{
    CView::OnActivateView(activate, activateView, deactiveView);
    if (!activate || !m_formWnd.GetSafeHwnd())
        return;
    // The focus goes to the editor in use, so that typing carries on where it was. The field edit
    // comes before the choice box, the same order as in VisibleEditor.
    if (m_formWnd.GetFieldEdit().GetSafeHwnd() && m_formWnd.GetFieldEdit().IsWindowVisible())
        m_formWnd.GetFieldEdit().SetFocus();
    else if (m_formWnd.GetChoiceBox().GetSafeHwnd() && m_formWnd.GetChoiceBox().IsWindowVisible())
        m_formWnd.GetChoiceBox().SetFocus();
    else
        m_formWnd.SetFocus();
}

// ---- Copies ----

void CFormsView::OnNewCopy()
{
    CFormManager* forms = Forms();
    if (!forms)
        return;
    const WORD form = m_locator.formId;
    const CopyCounts counts = GetCopyCounts(forms, form, m_formWnd.GetCopy());
    // Refuses when the form has federal parents or the limit is reached: with a maximum of 5, a
    // fifth copy can be made but not a sixth.
    if (counts.federalParents || counts.count >= counts.maximum)
        return;
    FormLocator locator = m_locator;
    // Works on a local locator with copy and field set to 0. For a child form m_locator stays as
    // it was and navigation gets the local one; otherwise m_locator takes the new values before
    // navigating.
    locator.copyNumber = 0;
    locator.fieldId = 0;
    if (forms->HasParentForms(form)) {
        NavigateToForm(locator, TRUE, 2); // a child of the shown copy's parent
        return;
    }
    m_locator = locator;
    NavigateToForm(locator, TRUE, 0);
}

void CFormsView::OnNextCopy()
{
    // The step starts from the copy that holds the current field, so without a current field the
    // command does nothing. The form id still comes from m_locator.
    CFormField* field = CurrentField();
    CFormCopy* copy = field ? field->GetCopy() : nullptr;
    if (!copy)
        return;
    CFormCopy* next = StepCopy(copy->GetFormManager(), m_locator.formId, copy, true);
    m_locator.copyNumber = next->GetCopyNumber();
    NavigateToForm(m_locator, TRUE, 0);
}

void CFormsView::OnPreviousCopy()
{
    CFormField* field = CurrentField();
    CFormCopy* copy = field ? field->GetCopy() : nullptr;
    if (!copy)
        return;
    // The same step as OnNextCopy, with false for the backward direction.
    CFormCopy* previous = StepCopy(copy->GetFormManager(), m_locator.formId, copy, false);
    m_locator.copyNumber = previous->GetCopyNumber();
    NavigateToForm(m_locator, TRUE, 0);
}

// Runs from WindowProc when a field has been committed or copies have gone. The copy commands
// above do not call it themselves.
void CFormsView::AfterCopyCommand()
{
    m_toolBar.UpdateCopyButtons(&m_formWnd);
}

void CFormsView::OnCopyGoing(CFormCopy*)
{
    // The module still counts the copy while its holders are told: the buttons are set
    // once it has gone. Any copy may matter, since deleting one renumbers the others and
    // a parent takes its children with it.
    if (!m_copiesChangedPosted && GetSafeHwnd()) {
        // Set together with the post and cleared when WindowProc handles the message, so ten
        // copies going in one operation cause one update. Without a window nothing is posted and
        // the flag stays clear, since no message would come to reset it.
        m_copiesChangedPosted = true;
        PostMessage(UWM_COPIESCHANGED);
    }
}

// ---- Field commands ----

void CFormsView::OnAddDetails()
{
    // The field buttons and the field edit's key reach here without the menu's check.
    CFormField* field = CurrentField();
    if (!field || !FieldTakesDetails(field))
        return;
    CDetailedInfoDlg dialog(this);
    if (!dialog.SetField(field, m_formWnd.GetLocator()))
        return;
    m_locator.fieldId = field->GetFieldId();
    const INT_PTR result = dialog.DoModal();
    // A cancelled dialog still counts as a change if the details were cleared in it, so the flag
    // is looked at as well as the result.
    if (result != IDOK && !dialog.m_bDetailsCleared)
        return;
    if (CFormCopy* copy = field->GetCopy())
        copy->SetFlag(COPY_EDITMARK, TRUE);
    HostShell().SetReturnModified(true);
    CFieldEdit& edit = m_formWnd.GetFieldEdit();
    // The dialog's total goes back into money fields only; for other types the details change but
    // the field's text is left alone.
    if (field->GetType() == FIELD_MONEY) {
        std::string total;
        StripCommas(dialog.m_strTotal, total);
        // Clearing the details of a calculated-only field removes its override, and no total is
        // written. In the other cases the total is written, and a calculated-only field is
        // overridden first so that it can hold a value that was not calculated.
        if (IsCalculatedOnly(field) && dialog.m_bDetailsCleared) {
            SetFieldOverride(field, FALSE);
            if (edit.GetSafeHwnd() && edit.IsWindowVisible())
                edit.SetModify(true);
        } else {
            if (IsCalculatedOnly(field))
                SetFieldOverride(field, TRUE);
            edit.SetWindowText(total);
            // Text set by code does not count as typing, so the edit is marked as modified by
            // hand, and after SetWindowText, which would reset the mark.
            edit.SetModify(true);
        }
    }
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(UWM_SHOWFIELDSTATE, 0, reinterpret_cast<LPARAM>(field));
    m_formWnd.SendMessage(UWM_NEXTFIELD, 2);
    // CurrentField is asked again here because UWM_NEXTFIELD may have changed it; the earlier
    // pointer could name another field than the one the buttons now belong to.
    if (m_pFieldButtons && m_pFieldButtons->GetSafeHwnd())
        m_pFieldButtons->UpdateButtons(m_formWnd.GetLocator(), CurrentField());
    RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CFormsView::OnOpenSupportingForm()
{
    CFormField* field = CurrentField();
    if (!field || !field->TestFlag(FLD_SUPPORTED))
        return;
    // Taken as a copy, not a reference, so it keeps naming this field even if the form window's
    // locator changes while the dialog is open.
    const FormLocator locator = m_formWnd.GetLocator();
    // A nonzero result ends the command here, with nothing marked as changed and nothing
    // refreshed.
    if (OpenSupportingFormDialog(locator))
        return;
    field->Changed();
    // Posted, so it waits in the queue, while the UWM_NEXTFIELD below is sent and handled at once.
    // The field is dealt with before the form is refreshed.
    m_formWnd.PostMessage(UWM_REFRESHFORM);
    m_formWnd.SendMessage(UWM_NEXTFIELD, 2);
    if (CWnd* splitterView = GetParent() ? GetParent()->GetParent() : nullptr)
        splitterView->SendMessage(UWM_REFRESHFORMSTREE);
}

void CFormsView::Zoom(int step)
{
    // Levels run from 0 to 2 and step is added to the present one: at level 2, zooming in gives 3
    // and the call returns with nothing changed. The same limits enable the buttons and the menu
    // commands.
    const int level = AppServices().GetFormZoomLevel() + step;
    if (level < 0 || level > 2)
        return;
    AppServices().SetFormZoomLevel(level);
    m_toolBar.UpdateZoomButtons(level);
    m_formWnd.PostMessage(UWM_REFRESHFORM);
    m_formWnd.Invalidate();
    CFrameWnd* frame = MainFrame();
    // When this view is already active, or there is no frame to ask, the form takes the focus
    // directly. Otherwise making the view active brings the focus through OnActivateView, which
    // prefers a visible editor.
    if (!frame || frame->GetActiveView() == this)
        m_formWnd.SetFocus();
    else
        frame->SetActiveView(this);
}

CWnd* CFormsView::VisibleEditor()
{
    if (m_formWnd.GetFieldEdit().GetSafeHwnd() && m_formWnd.GetFieldEdit().IsWindowVisible())
        return &m_formWnd.GetFieldEdit();
    if (m_formWnd.GetChoiceBox().GetSafeHwnd() && m_formWnd.GetChoiceBox().IsWindowVisible())
        return &m_formWnd.GetChoiceBox();
    return nullptr;
}

// Called from the constructor, before any window exists. The lambdas only capture here; they look
// up the field, copy and editor each time they run, so nothing they use may be read at mapping
// time.
void CFormsView::MapCommands()
{
    // Turns a test on a field into an update handler. With no current field the command is
    // disabled and the test is not called, so the tests need no null check.
    auto fieldIs = [this](auto test) {
        return [this, test](CCmdUI& ui) {
            CFormField* field = CurrentField();
            ui.Enable(field && test(field));
        };
    };
    MapCommand(ID_FORM_NEWCOPY, [this] { OnNewCopy(); });
    MapCommand(ID_FORM_NEXTCOPY, [this] { OnNextCopy(); });
    MapCommand(ID_FORM_PREVCOPY, [this] { OnPreviousCopy(); });
    // The pointer to member picks which of the three states a command follows, so one lambda
    // serves new, previous and next. These states go by m_locator; the toolbar's own buttons go by
    // the form window's locator and a separate function, so a change of rule concerns both.
    auto copyState = [this](bool CopyCommandStates::*which) {
        return [this, which](CCmdUI& ui) {
            ui.Enable(GetViewCopyStates(Forms(), m_locator.formId, m_locator.copyNumber).*which);
        };
    };
    MapUpdateCommandUI(ID_FORM_NEWCOPY, copyState(&CopyCommandStates::newCopy));
    MapUpdateCommandUI(ID_FORM_PREVCOPY, copyState(&CopyCommandStates::previous));
    MapUpdateCommandUI(ID_FORM_NEXTCOPY, copyState(&CopyCommandStates::next));

    auto print = [this] {
        if (GetFormsNavigation().printFormCopy)
            GetFormsNavigation().printFormCopy(m_formWnd.GetLocator());
    };
    MapCommand(ID_FORM_PRINTCOPY, print);
    MapCommand(ID_FILE_PRINT, print);
    // Preview is drawn by this view's own OnBeginPrinting and OnPrint, while the two print
    // commands go out through the navigation callback.
    MapCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    for (UINT id : {ID_FORM_PRINTCOPY, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW})
        MapUpdateCommandUI(id, [](CCmdUI& ui) { ui.Enable(true); });

    // Two ids lead to the same command, so they share one handler and one test and cannot drift
    // apart.
    for (UINT id : {ID_EDIT_ADDDETAILS, ID_FORM_DETAILS}) {
        MapCommand(id, [this] { OnAddDetails(); });
        MapUpdateCommandUI(id, fieldIs(FieldTakesDetails));
    }
    for (UINT id : {ID_EDIT_OPENSUPPORTINGFORM, ID_FORM_SUPPORTINGFORM}) {
        MapCommand(id, [this] { OnOpenSupportingForm(); });
        MapUpdateCommandUI(id, fieldIs([](CFormField* f) { return f->TestFlag(FLD_SUPPORTED) != FALSE; }));
    }
    MapCommand(ID_EDIT_OVERRIDE, [this] {
        if (CFormField* field = CurrentField()) {
            OverrideField(field);
            m_formWnd.SendMessage(UWM_NEXTFIELD, 2);
        }
    });
    // Offered for a calculated-only field that is neither overridden already nor protected. Once
    // overridden, the field passes the test of the clear command below instead.
    MapUpdateCommandUI(ID_EDIT_OVERRIDE, fieldIs([](CFormField* f) {
                           return IsCalculatedOnly(f) && !f->TestFlag(FLD_OVERRIDDEN) && !f->TestFlag(FLD_PROTECTED);
                       }));
    MapCommand(ID_EDIT_CLEAROVERRIDE, [this] {
        if (CFormField* field = CurrentField()) {
            SetFieldOverride(field, FALSE);
            // The field's value is about to differ from the text in the edit, so the edit is
            // marked as modified before UWM_NEXTFIELD is sent.
            if (m_formWnd.GetFieldEdit().GetSafeHwnd() && m_formWnd.GetFieldEdit().IsWindowVisible())
                m_formWnd.GetFieldEdit().SetModify(true);
            m_formWnd.SendMessage(UWM_NEXTFIELD, 2);
        }
    });
    MapUpdateCommandUI(ID_EDIT_CLEAROVERRIDE,
                       fieldIs([](CFormField* f) { return f->TestFlag(FLD_OVERRIDDEN) != FALSE; }));
    MapCommand(ID_EDIT_MARKESTIMATE, [this] {
        CFormField* field = CurrentField();
        if (!field)
            return;
        field->SetFlag(FLD_ESTIMATED, !field->TestFlag(FLD_ESTIMATED));
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(UWM_SHOWFIELDSTATE, 0, reinterpret_cast<LPARAM>(field));
        HostShell().SetReturnModified(true);
    });
    MapUpdateCommandUI(ID_EDIT_MARKESTIMATE, [this](CCmdUI& ui) {
        CFormField* field = CurrentField();
        const bool locked =
            !field || field->TestFlag(FLD_OVERRIDDEN) || field->TestFlag(FLD_PROTECTED) || IsCalculatedOnly(field);
        ui.Enable(!locked);
        // The check mark needs an unlocked field as well as the flag: an estimated field that is
        // then overridden shows as disabled and unchecked, though its flag is still set. A null
        // field counts as locked, which keeps TestFlag from being reached.
        ui.SetCheck(!locked && field->TestFlag(FLD_ESTIMATED) ? 1 : 0);
    });
    MapCommand(ID_EDIT_SHOWCALENDAR, [this] {
        CFieldEdit& edit = m_formWnd.GetFieldEdit();
        // The field edit carries the command out; with no visible edit there is nothing to attach
        // a calendar to and the command does nothing.
        if (edit.GetSafeHwnd() && edit.IsWindowVisible())
            edit.SendMessage(WM_COMMAND, ID_EDIT_SHOWCALENDAR);
    });
    MapUpdateCommandUI(ID_EDIT_SHOWCALENDAR, [this](CCmdUI& ui) {
        CFormField* field = CurrentField();
        if (!field || field->GetType() != FIELD_DATE) {
            ui.Enable(false);
            ui.SetText("&Show Calendar");
            return;
        }
        // Tested before the field's own state, so that an open calendar can be hidden whatever
        // flags the field has.
        if (ThePopupCalendar().IsOpen()) {
            ui.SetText("&Hide Calendar");
            ui.Enable(true);
            return;
        }
        ui.SetText("&Show Calendar");
        ui.Enable(!field->TestFlag(FLD_PROTECTED) && !IsCalculatedOnly(field));
    });
    for (UINT id : {ID_EDIT_COPY, ID_EDIT_CUT}) {
        // The id is captured by value, because the loop variable is gone by the time the command
        // runs.
        MapCommand(id, [this, id] {
            if (CWnd* editor = VisibleEditor())
                editor->SendMessage(id == ID_EDIT_COPY ? WM_COPY : WM_CUT);
        });
        MapUpdateCommandUI(id, [this](CCmdUI& ui) {
            CWnd* editor = VisibleEditor();
            int start = 0, end = 0;
            if (auto* edit = dynamic_cast<CEdit*>(editor))
                edit->GetSel(start, end);
            else if (auto* box = dynamic_cast<CComboBox*>(editor)) {
                // A combo box packs its selection into one value, start in the low word and end in
                // the high word: 0x00070003 means 3 to 7.
                const DWORD selection = box->GetEditSel();
                start = LOWORD(selection);
                end = HIWORD(selection);
            }
            // Equal ends mean a caret with nothing selected: 3 to 3 disables copy and cut, 3 to 7
            // enables them.
            ui.Enable(editor && start != end);
        });
    }
    MapCommand(ID_EDIT_PASTE, [this] {
        // Unlike copy and cut, paste goes as a command, so it passes through the editor's own
        // command handling.
        if (CWnd* editor = VisibleEditor())
            editor->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    });
    MapUpdateCommandUI(ID_EDIT_PASTE, [this](CCmdUI& ui) { ui.Enable(VisibleEditor() != nullptr); });
    MapCommand(ID_FORM_ZOOMIN, [this] { Zoom(1); });
    MapCommand(ID_FORM_ZOOMOUT, [this] { Zoom(-1); });
    MapUpdateCommandUI(ID_FORM_ZOOMIN, [](CCmdUI& ui) { ui.Enable(AppServices().GetFormZoomLevel() < 2); });
    MapUpdateCommandUI(ID_FORM_ZOOMOUT, [](CCmdUI& ui) { ui.Enable(AppServices().GetFormZoomLevel() > 0); });
    // Leaves the form only if the field being edited can be committed. A zero answer means that it
    // could not: the action is dropped and the form window gets UWM_NEXTFIELD. The action is
    // captured by value because the parameter is a reference that ends with this call.
    auto commitThen = [this](const std::function<void()>& then) {
        return [this, then] {
            if (m_formWnd.SendMessage(UWM_COMMITFIELD) != 0)
                then();
            else
                m_formWnd.SendMessage(UWM_NEXTFIELD, 2);
        };
    };
    MapCommand(ID_FORM_CLOSE, commitThen([] {
                   if (GetFormsNavigation().goBack)
                       GetFormsNavigation().goBack();
               }));
    MapCommand(ID_FORM_FORMSLIST, commitThen([] {
                   if (GetFormsNavigation().showForms)
                       GetFormsNavigation().showForms();
               }));
    MapCommand(ID_TOOLS_CALCULATOR, [] {
        if (GetFormsNavigation().calculator)
            GetFormsNavigation().calculator();
    });
    // Passed to the parent under the tools id instead of being handled here, so the form's button
    // and the tools command end in the same place. Form instructions work the same way below.
    MapCommand(ID_FORM_CALCULATOR, [this] {
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_COMMAND, ID_TOOLS_CALCULATOR);
    });
    MapCommand(ID_HELP_FORMINSTRUCTIONS, [] {
        if (GetFormsNavigation().formInstructions)
            GetFormsNavigation().formInstructions();
    });
    MapCommand(ID_FORM_INSTRUCTIONS, [this] {
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_COMMAND, ID_HELP_FORMINSTRUCTIONS);
    });
    MapCommand(ID_FORM_HELP, [] {});
    MapUpdateCommandUI(ID_ONLINE_TAXCENTER, [](CCmdUI& ui) { ui.Enable(true); });
}

// ---- Messages ----

LRESULT CFormsView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UWM_COMMITFIELD:
        // Without a form window there is nothing to commit, so the answer is 1, which commitThen's
        // test would read as success.
        return m_formWnd.GetSafeHwnd() ? m_formWnd.SendMessage(UWM_COMMITFIELD, wParam, lParam) : 1;
    case UWM_GETFOCUSFIELD:
        // Returns the address of the form window's own locator: it is valid only while this view
        // exists, and its contents change with the form shown.
        return reinterpret_cast<LRESULT>(&m_formWnd.GetLocator());
    case UWM_GETCURRENTMODULE:
        return reinterpret_cast<LRESULT>(m_formWnd.GetModule());
    case UWM_FIELDCOMMITTED:
        // The forms tree retitles the copy (unless the application passes that on itself).
        if (m_formWnd.GetCopy())
            if (CWnd* splitterView = GetParent() ? GetParent()->GetParent() : nullptr)
                splitterView->SendMessage(UWM_FORMCOPYCHANGED, reinterpret_cast<WPARAM>(m_formWnd.GetCopy()));
        // Done even when there is no copy to report to the tree.
        AfterCopyCommand();
        return 1;
    case UWM_COPIESCHANGED:
        // Cleared before the update, so that a copy going from here on posts a message of its own.
        m_copiesChangedPosted = false;
        AfterCopyCommand();
        return 1;
    case UWM_FRAMESIZING:
        // Sends the form window its present size again, so that it redoes its layout although
        // nothing was resized. The width goes in the low word and the height in the high word.
        if (m_formWnd.GetSafeHwnd())
            m_formWnd.SendMessage(WM_SIZE, 0,
                                  MAKELPARAM(m_formWnd.GetClientRect().Width(), m_formWnd.GetClientRect().Height()));
        return 1;
    case UWM_SETFORMTITLE:
        // lParam carries a pointer to the text; SetTitle receives a string made from it. A null
        // pointer leaves the present title.
        if (lParam)
            m_toolBar.SetTitle(reinterpret_cast<const char*>(lParam));
        return 1;
    default:
        return CView::WindowProc(message, wParam, lParam);
    }
}

// ---- The view's own print preview ----

void CFormsView::OnPrepareDC(CDC* dc, CPrintInfo* info)
{
    CView::OnPrepareDC(dc, info);
    // info is null when the context is for the screen, which keeps its mapping. For print and
    // preview, units become twips, 1440 to the inch, with y growing upwards, so positions down the
    // page are negative.
    if (dc && info) {
        dc->SetMapMode(MM_TWIPS);
        dc->SetBkMode(TRANSPARENT);
    }
}

bool CFormsView::OnPreparePrinting(CPrintInfo* info)
{
    return DoPreparePrinting(info);
}

void CFormsView::OnBeginPrinting(CDC* dc, CPrintInfo* info)
{
    // The context is prepared before the pages are counted, so that the count is made in the same
    // units as the drawing.
    OnPrepareDC(dc, info);
    // The page renderer's count: the same pages every other print of the copy has.
    if (dc && info)
        info->SetMaxPage(
            static_cast<unsigned>(std::max(1, FormPageCount(dc, m_formWnd.GetModule(), m_formWnd.GetCopy()))));
}

void CFormsView::OnPrint(CDC* dc, CPrintInfo* info)
{
    if (!dc || !info)
        return;
    // Draws the current page with the renderer that supplied the page count, for the same module
    // and copy, so the two agree.
    RenderFormPage(dc, m_formWnd.GetModule(), m_formWnd.GetCopy(), static_cast<int>(info->m_nCurPage), TRUE);
}

void CFormsView::OnEndPrintPreview(CDC* dc, CPrintInfo* info)
{
    // The base class closes the preview first; the forms toolbar is hidden after that.
    CView::OnEndPrintPreview(dc, info);
    AppServices().ShowFormsToolBar(SW_HIDE);
}
