// The commands of the window view: its buttons (panes, help pages, close, zoom), the
// field and edit commands of its form, and the form commands it passes to the view of
// the upper pane.

#include "core/Helpers.h"
#include "core/ModuleManager.h"
#include "forms/DetailedInfoDlg.h"
#include "forms/OrigFormDlg.h"
#include "html/HelpTopics.h"
#include "html/LinkDispatcher.h"
#include "interview/FieldOverride.h"
#include "interview/TaxView.h"
#include "interview/engine/QuestionRecord.h"
#include "platform/framework/SplitterWnd.h"
#include "print/PrintEntryPoints.h"
#include "shell/MainFrame.h"
#include "shell/TaxApp.h"
#include "shell/WindowView.h"
#include "ui/Messages.h"

namespace {

// Works on its own copy of the text, so the caller's string stays as it was. The cast to unsigned
// char is needed because toupper is undefined for negative values, which a plain char can hold for
// accented letters.
std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Reads the window's own WS_VISIBLE style bit and does not ask about its parents, so a pane still
// counts as shown while the view around it is hidden. A window that has not been created yet
// counts as not shown.
bool IsShown(const CWnd& wnd)
{
    return wnd.GetSafeHwnd() && (wnd.GetStyle() & WS_VISIBLE) != 0;
}

// Both the link that is followed and the entry recorded in the expert pane's back list.
constexpr char kExpertContents[] = "EXPERT HELP/INDEX.HTM";

} // namespace

// The handlers capture this view by pointer and look up fields, panes and controls when the
// command arrives, so they hold no state of their own and the view must outlive the mapping.
void CWindowView::MapCommands()
{
    MapCommand(ID_VIEW_FORMSEXPLORER, [this] { SelectPane(kFormPane, UWM_SHOWFORMPANE); });
    MapCommand(ID_PANE_EXPERTHELP, [this] { SelectPane(kExpertPane, UWM_SHOWEXPERTHELP); });
    MapCommand(ID_PANE_HISTORY, [this] { SelectPane(kHistoryPane, UWM_SHOWHISTORY); });
    MapCommand(ID_FORM_HELP, [this] { SelectPane(kInstructionsPane, UWM_SHOWINSTRUCTIONS); });
    MapCommand(ID_PANE_SITEMAP, [this] { SelectPane(kSiteMapPane, UWM_SHOWSITEMAP); });
    MapCommand(kPreviousId, [this] { StepHelpHistory(false); });
    MapCommand(kNextId, [this] { StepHelpHistory(true); });
    MapCommand(ID_HELP_CONTENTSPAGE, [this] { OnContentsPage(); });
    MapCommand(ID_HELP_PRINTPAGE, [this] { OnPrintPage(); });
    MapCommand(kCloseId, [this] { OnCloseButton(); });
    MapCommand(ID_VIEW_ZOOMWINDOWVIEW, [this] { OnZoomWindowView(); });
    MapCommand(ID_FORM_ZOOMIN, [this] { OnFormZoom(1); });
    MapCommand(ID_FORM_ZOOMOUT, [this] { OnFormZoom(-1); });

    // The form's buttons reach details and supporting forms; the menus do not.
    MapCommand(ID_EDIT_ADDDETAILS, [this] { OnAddDetails(); });
    MapCommand(ID_EDIT_OPENSUPPORTINGFORM, [this] { OnOpenSupportingForm(); });
    MapUpdateCommandUI(ID_EDIT_ADDDETAILS, [](CCmdUI& ui) { ui.Enable(false); });
    MapUpdateCommandUI(ID_EDIT_OPENSUPPORTINGFORM, [](CCmdUI& ui) { ui.Enable(false); });
    MapCommand(ID_EDIT_OVERRIDE, [this] {
        if (CFormField* field = CurrentField()) {
            OverrideField(field);
            m_wndFormPane.SendMessage(UWM_NEXTFIELD, 2);
        }
    });
    // Only a purely calculated field qualifies. Once it carries FLD_OVERRIDDEN this command goes
    // grey and the one that clears the override becomes available, so the two are not enabled
    // together for the same field.
    MapUpdateCommandUI(ID_EDIT_OVERRIDE, [this](CCmdUI& ui) {
        CFormField* field = CurrentField();
        ui.Enable(field && field->TestFlag(FLD_CALCULATED) && !field->TestFlag(FLD_ENTERABLE) &&
                  !field->TestFlag(FLD_OVERRIDDEN) && !field->TestFlag(FLD_PROTECTED));
    });
    MapCommand(ID_EDIT_CLEAROVERRIDE, [this] {
        if (CFormField* field = CurrentField()) {
            SetFieldOverride(field, FALSE);
            m_wndFormPane.SendMessage(UWM_NEXTFIELD, 2);
        }
    });
    MapUpdateCommandUI(ID_EDIT_CLEAROVERRIDE, [this](CCmdUI& ui) {
        CFormField* field = CurrentField();
        ui.Enable(field && field->TestFlag(FLD_OVERRIDDEN));
    });
    MapCommand(ID_EDIT_MARKESTIMATE, [this] {
        CFormField* field = CurrentField();
        if (!field)
            return;
        // The command is a toggle: a field already marked as an estimate loses the mark. The frame
        // is then told so that its field display follows, and the return counts as modified in
        // both directions.
        field->SetFlag(FLD_ESTIMATED, field->TestFlag(FLD_ESTIMATED) ? FALSE : TRUE);
        if (CMainFrame* frame = theApp.GetMainFrame())
            frame->SendMessage(UWM_SHOWFIELDSTATE, 0, reinterpret_cast<LPARAM>(field));
        theApp.SetReturnModified(TRUE);
    });
    MapUpdateCommandUI(ID_EDIT_MARKESTIMATE, [this](CCmdUI& ui) {
        CFormField* field = CurrentField();
        if (!field || field->TestFlag(FLD_OVERRIDDEN) || field->TestFlag(FLD_PROTECTED) ||
            field->TestFlag(FLD_CALCULATED)) {
            // The check mark is taken off as well, so a disabled command does not show an estimate
            // mark even if the field still has the flag.
            ui.Enable(false);
            ui.SetCheck(0);
            return;
        }
        ui.Enable(true);
        ui.SetCheck(field->TestFlag(FLD_ESTIMATED) ? 1 : 0);
    });

    MapCommand(ID_EDIT_COPY, [this] {
        if (CWnd* control = VisibleEditControl())
            control->SendMessage(WM_COPY);
    });
    MapCommand(ID_EDIT_CUT, [this] {
        if (CWnd* control = VisibleEditControl())
            control->SendMessage(WM_CUT);
    });
    MapCommand(ID_EDIT_PASTE, [this] {
        // Unlike copy and cut, which send the standard edit messages, paste is sent as a command,
        // so the control has to handle ID_EDIT_PASTE itself.
        if (CWnd* control = VisibleEditControl())
            control->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    });
    // Copy and cut need a selection. EM_GETSEL gives equal positions for a bare caret, so 3 and 3
    // disables them while 3 and 7 enables them. Both values start at 0, so a control that does not
    // answer the message also leaves them disabled.
    MapUpdateCommandUIRange(ID_EDIT_COPY, ID_EDIT_CUT, [this](CCmdUI& ui) {
        CWnd* control = VisibleEditControl();
        DWORD start = 0;
        DWORD end = 0;
        if (control)
            control->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        ui.Enable(control && start != end);
    });
    MapUpdateCommandUI(ID_EDIT_PASTE, [this](CCmdUI& ui) { ui.Enable(VisibleEditControl() != nullptr); });

    // A click below makes this view the frame's active one, which the frame's commands
    // reach first: the form commands go on to the view of the upper pane, and so do the
    // interview's Alt keys that answer, continue or go back on the page above while that
    // page is in sight (this view zoomed over it keeps them from a page out of sight).
    const auto passUp = [this](UINT id, bool onlyWithPageInSight) {
        // The inner handler copies the id and the flag because passUp and its parameters are gone
        // by the time a command runs. The upper pane is looked up on each command, so a pane that
        // has been replaced since the mapping is no problem. While zoomed, ID_ACCEL_ALTN is
        // dropped here but ID_FORM_CLOSE still goes up.
        MapCommand(id, [this, id, onlyWithPageInSight] {
            CWnd* pane = UpperPane();
            if (pane && !(onlyWithPageInSight && m_bZoomed))
                pane->SendMessage(WM_COMMAND, id);
        });
    };
    for (UINT id : {ID_FORM_NEWCOPY, ID_FORM_CLOSE, ID_FORM_NEXTCOPY, ID_FORM_PREVCOPY, ID_FORM_PRINTCOPY,
                    ID_FORM_DETAILS, ID_FORM_SUPPORTINGFORM})
        passUp(id, false);
    for (UINT id : {ID_ACCEL_ALTN, ID_ACCEL_ALTY, ID_ACCEL_ALTC, ID_ACCEL_ALTB, ID_ACCEL_ALTI, ID_ACCEL_ALTJ,
                    ID_ACCEL_ALTT, ID_ACCEL_ALTX})
        passUp(id, true);
}

// Null both when the form window does not exist yet and when the form has no current field, so
// callers need one test only.
CFormField* CWindowView::CurrentField() const
{
    return m_wndFormPane.GetSafeHwnd() ? m_wndFormPane.GetCurrentField() : nullptr;
}

CWnd* CWindowView::VisibleEditControl() const
{
    // Only a field being edited has an editor.
    if (!CurrentField())
        return nullptr;
    // The method is const, but callers send messages to the control they get, so constness is cast
    // away here. The field edit is tried first and wins over the choice box.
    auto& form = const_cast<CFormWnd&>(m_wndFormPane);
    if (IsShown(form.GetFieldEdit()))
        return &form.GetFieldEdit();
    if (IsShown(form.GetChoiceBox()))
        return &form.GetChoiceBox();
    return nullptr;
}

// The setting is written before the message is sent, so whatever runs during the switch already
// reads the new pane number. RDW_UPDATENOW repaints the view at once, before the pane is shown
// over it.
void CWindowView::SelectPane(int pane, UINT message)
{
    theApp.WriteSettingInt("DATA", "SELECTED HTMLWND", pane);
    RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    SendMessage(message, SW_SHOW);
}

// The pointers handed out refer to this view's own lists, so callers change the real history
// through them. When the result is false only the instructions flag has been set, and the other
// three keep the caller's values. The instructions pane is tested first.
bool CWindowView::VisibleHelpPane(CHTMLWnd*& pane, std::vector<std::string>*& back, std::vector<std::string>*& forward,
                                  bool& instructions)
{
    instructions = IsShown(m_wndInstructionsPane);
    if (instructions) {
        pane = &m_wndInstructionsPane;
        back = &m_astrInstrBack;
        forward = &m_astrInstrForward;
        return true;
    }
    if (IsShown(m_wndExpertPane)) {
        pane = &m_wndExpertPane;
        back = &m_astrExpertBack;
        forward = &m_astrExpertForward;
        return true;
    }
    return false;
}

// Chooses how a recorded entry is opened again. In the instructions pane "FEDERAL INSTRUCTIONS"
// contains neither a page name nor a topic mark and goes to ShowHelpTopic; entries of the expert
// pane are followed as links without looking at their text.
void CWindowView::ShowHistoryLink(CHTMLWnd& pane, bool instructions, const std::string& link)
{
    // A bare help-set name (what Contents records) opens the set's first topic.
    if (!instructions || link.find(".htm") != std::string::npos || Upper(link).find("TOPIC:") == 0 ||
        link.find("topic:") != std::string::npos)
        FollowLink(link, nullptr, &pane);
    else
        ShowHelpTopic(link, std::string(), &pane);
}

// The last entry of the back list is the page now on display. With back A, B, C and an empty
// forward list, Previous leaves A, B, puts C in forward and shows B; Next then moves C back and
// shows it.
void CWindowView::StepHelpHistory(bool forwards)
{
    CHTMLWnd* pane = nullptr;
    std::vector<std::string>* back = nullptr;
    std::vector<std::string>* forward = nullptr;
    bool instructions = false;
    if (!VisibleHelpPane(pane, back, forward, instructions))
        return;
    // Previous moves the link shown to the forward list; Next brings it back.
    std::vector<std::string>& from = forwards ? *forward : *back;
    std::vector<std::string>& to = forwards ? *back : *forward;
    // Previous needs two entries, since the page on display must stay in the list, while Next
    // needs just one. This also guarantees that back is not empty when its last entry is shown
    // below.
    if (from.size() > (forwards ? 0u : 1u)) {
        to.push_back(from.back());
        from.pop_back();
        (forwards ? m_btnPrevious : m_btnNext).EnableWindow(true);
        ShowHistoryLink(*pane, instructions, back->back());
    }
    // Both buttons are set from the final list sizes, even when nothing moved, so they end up
    // matching the lists.
    m_btnPrevious.EnableWindow(back->size() > 1);
    m_btnNext.EnableWindow(!forward->empty());
}

void CWindowView::OnContentsPage()
{
    CHTMLWnd* pane = nullptr;
    std::vector<std::string>* back = nullptr;
    std::vector<std::string>* forward = nullptr;
    bool instructions = false;
    if (!VisibleHelpPane(pane, back, forward, instructions))
        return;
    // Going to the contents starts a new path, so the links that Next would have reached are
    // dropped. The contents entry is then added to the back list as the page on display, which is
    // what StepHelpHistory relies on.
    forward->clear();
    m_btnPrevious.EnableWindow(true);
    m_btnNext.EnableWindow(false);
    if (!instructions) {
        back->push_back(kExpertContents);
        FollowLink(kExpertContents, nullptr, pane);
        return;
    }
    CMainFrame* frame = theApp.GetMainFrame();
    // The module pointer comes back as the result of the message. Without a frame or a current
    // module the federal set is used.
    const auto* module =
        frame ? reinterpret_cast<const CTaxModule*>(frame->SendMessage(UWM_GETCURRENTMODULE)) : nullptr;
    // The name is put in upper case before the suffix is added: a module called "Ohio" gives "OHIO
    // INSTRUCTIONS".
    const std::string set = Upper(module ? module->GetName() : std::string("FEDERAL")) + " INSTRUCTIONS";
    back->push_back(set);
    ShowHelpTopic(set, std::string(), pane);
}

// What is printed follows the visible pane, the form first. With the history or the site map on
// display nothing is printed.
void CWindowView::OnPrintPage()
{
    if (IsShown(m_wndFormPane)) {
        PrintFormCopy(m_wndFormPane.GetLocator(), TRUE);
        return;
    }
    if (IsShown(m_wndExpertPane))
        PrintHTMLPage(&m_wndExpertPane, TRUE, FALSE, nullptr);
    else if (IsShown(m_wndInstructionsPane))
        PrintHTMLPage(&m_wndInstructionsPane, TRUE, FALSE, nullptr);
}

void CWindowView::OnCloseButton()
{
    // The cast gives null when the upper pane is not the interview; the window view is then just
    // hidden, without the setting or the updates of the page.
    auto* view = dynamic_cast<CTaxView*>(UpperPane());
    if (view) {
        const QuestionRecord* current = view->GetEngine().GetCurrentQuestion();
        // The user closed the window view on a page that wants it: it stays closed there.
        if (current && (current->m_strWindows.find("ID_FORMWND") != std::string::npos ||
                        current->m_strWindows.find("ID_HELPWND") != std::string::npos))
            theApp.WriteSettingInt("DATA", "WINDOWVIEW", 1);
    }
    SendMessage(UWM_SHOWWINDOWVIEW, 0);
    // A flag left set would make the next zoom command restore instead of enlarge, and the Alt
    // keys for the page above would still be held back.
    m_bZoomed = FALSE;
    if (view) {
        view->SendMessage(UWM_UPDATECONTINUE);
        view->RedrawWindow(nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

// A height of 0 for the upper row gives this view the whole splitter. Going back takes the height
// from the stored share and not from the row's height before the zoom: with a share of 5100 and a
// main window 1000 pixels high, the upper row gets 510.
void CWindowView::OnZoomWindowView()
{
    if (m_bZoomed) {
        SetUpperRowHeight(SharedUpperRowHeight());
        m_bZoomed = FALSE;
        m_btnZoomView.SetBitmap("IDB_ZOOMHISTORY");
    } else {
        SetUpperRowHeight(0);
        m_bZoomed = TRUE;
        m_btnZoomView.SetBitmap("IDB_SHRINKHISTORY");
    }
    if (CMainFrame* frame = theApp.GetMainFrame())
        frame->RecalcLayout();
    if (CWnd* pane = UpperPane())
        pane->RedrawWindow(nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CWindowView::OnFormZoom(int step)
{
    const int level = theApp.m_nFormZoomLevel;
    // The level stays within 0 to 2. At level 2 a step of 1 ends here, with nothing saved or
    // redrawn; at level 1 it goes on and gives 2.
    if ((step > 0 && level >= 2) || (step < 0 && level <= 0))
        return;
    theApp.m_nFormZoomLevel = level + step;
    // Posted, so the form handles it after this method has returned, when the new level is already
    // stored.
    m_wndFormPane.PostMessage(UWM_REFRESHFORM);
    m_wndFormPane.Invalidate();
    theApp.WriteSettingInt("DATA", "FORMZOOMLEVEL", theApp.m_nFormZoomLevel);
    // Comes after the level has changed, so that the buttons can be set for the new one.
    EnableZoomButtons();
}

// Returns the button's control id as the hit code, or -1 when there is no tip to show.
INT_PTR CWindowView::OnToolHitTest(CPoint point, TOOLINFO* ti) const
{
    // ChildWindowFromPoint also finds hidden and disabled children, and returns the view itself
    // where there is no child. Hidden ones are therefore sorted out below, while a disabled button
    // still gets its tip.
    CWnd* child = ChildWindowFromPoint(point);
    if (!child || child == this || !IsShown(*child))
        return -1;
    const UINT id = static_cast<UINT>(child->GetDlgCtrlID());
    const bool formShown = IsShown(m_wndFormPane);
    const bool instructions = IsShown(m_wndInstructionsPane);
    const bool expert = IsShown(m_wndExpertPane);
    std::string tip;
    switch (id) {
    case ID_VIEW_FORMSEXPLORER:
        tip = "Display the form";
        break;
    case ID_PANE_HISTORY:
        tip = "Display the history list";
        break;
    case ID_PANE_EXPERTHELP:
        tip = "Display Quentley Expert Tax Help";
        break;
    case ID_FORM_HELP:
        tip = "Display the form instructions";
        break;
    case ID_PANE_SITEMAP:
        tip = "Display the interview site map";
        break;
    case kCloseId:
        tip = "Close this window";
        break;
    case ID_VIEW_ZOOMWINDOWVIEW:
        tip = "Maximize or minimize this window";
        break;
    case ID_FORM_ZOOMIN:
        tip = "Zoom in";
        break;
    case ID_FORM_ZOOMOUT:
        tip = "Zoom out";
        break;
    case kPreviousId:
        // Previous, Next and Contents serve both help panes, so the tip names the one on display.
        // With neither visible the text stays empty and the test after the switch reports no tool.
        tip = instructions ? "View the previous Form Instructions page"
              : expert     ? "View the previous Quentley Expert Tax Help page"
                           : "";
        break;
    case kNextId:
        tip = instructions ? "View the next Form Instructions page"
              : expert     ? "View the next Quentley Expert Tax Help page"
                           : "";
        break;
    case ID_HELP_CONTENTSPAGE:
        tip = instructions ? "View this Form Instructions contents page"
              : expert     ? "View the Quentley Expert Tax Help contents page"
                           : "";
        break;
    case ID_HELP_PRINTPAGE:
        tip = formShown      ? "Print this Form"
              : instructions ? "Print this Form Instructions page"
              : expert       ? "Print this Quentley Expert Tax Help page"
                             : "";
        break;
    default:
        return -1;
    }
    if (tip.empty())
        return -1;
    if (ti) {
        // With this flag uId is a window handle and not a number, so the tool is the whole button
        // window and the view is its owner.
        ti->uFlags = TTF_IDISHWND;
        ti->hwnd = GetSafeHwnd();
        ti->uId = reinterpret_cast<UINT_PTR>(child->GetSafeHwnd());
        ti->text = tip;
    }
    return static_cast<INT_PTR>(id);
}

void CWindowView::OnAddDetails()
{
    CFormField* field = CurrentField();
    if (!field)
        return;
    CDetailedInfoDlg dialog(this);
    if (!dialog.SetField(field, m_wndFormPane.GetLocator()))
        return;
    // Set before the dialog opens, so the page's form locator points to this field even if the
    // user cancels.
    m_locPageForm.fieldId = field->GetFieldId();
    if (dialog.DoModal() != IDOK)
        return;
    if (field->GetType() == FIELD_MONEY) {
        // A calculated field ends with OK only once the user accepted overriding it.
        const bool calculatedOnly = field->TestFlag(FLD_CALCULATED) && !field->TestFlag(FLD_ENTERABLE);
        CFieldEdit& edit = m_wndFormPane.GetFieldEdit();
        // Clearing the details of a calculated field gives the field back to its calculation, so
        // no total is written into the edit.
        if (calculatedOnly && dialog.m_bDetailsCleared) {
            SetFieldOverride(field, FALSE);
        } else {
            // The override is set before the total goes into the edit, because a calculated field
            // does not otherwise take an entry.
            if (calculatedOnly)
                SetFieldOverride(field, TRUE);
            std::string total;
            StripCommas(dialog.m_strTotal, total);
            edit.SetWindowText(total);
        }
        // Setting the text of an edit control resets its modified flag. It is set again here,
        // after the text and before the form is told to move on, so that the new total counts as
        // an entry.
        if (edit.GetSafeHwnd())
            edit.SetModify(true);
    }
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(UWM_SHOWFIELDSTATE, 0, reinterpret_cast<LPARAM>(field));
    m_wndFormPane.SendMessage(UWM_NEXTFIELD, 2);
}

bool CWindowView::PressFieldButtonForKey(const MSG& msg)
{
    // The keys of the forms' field menu: this form has no menu, and the view keeps both
    // commands disabled for menus and keys, so its buttons are their one way; the keys
    // press them, so that the keyboard reaches them too. Ctrl+M's character (a carriage
    // return) is not typed either way, as in the forms.
    if (msg.message != WM_KEYDOWN || (msg.wParam != 'D' && msg.wParam != 'M'))
        return false;
    // GetKeyState is negative while a key is down, so this asks for Ctrl without Alt. AltGr
    // arrives as Ctrl plus Alt and is thereby left to ordinary typing.
    if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0)
        return false;
    const CFieldEdit& edit = m_wndFormPane.GetFieldEdit();
    if (!edit.GetSafeHwnd() || msg.hwnd != edit.GetSafeHwnd())
        return false;
    CDIBButton& button =
        msg.wParam == 'D' ? m_wndFieldButtons.GetDetailsButton() : m_wndFieldButtons.GetSupportingFormButton();
    // Sends the click notification to the button pair as a real click would. A hidden or disabled
    // button is not pressed, but the key still counts as used up.
    if (IsShown(m_wndFieldButtons) && button.GetSafeHwnd() && button.IsWindowEnabled())
        m_wndFieldButtons.SendMessage(WM_COMMAND, MAKEWPARAM(button.GetDlgCtrlID(), BN_CLICKED),
                                      reinterpret_cast<LPARAM>(button.GetSafeHwnd()));
    return true;
}

void CWindowView::OnOpenSupportingForm()
{
    CFormField* field = CurrentField();
    if (!field || !field->TestFlag(FLD_SUPPORTED))
        return;
    // The dialog goes to the copy chosen (with a history entry) itself.
    if (OpenSupportingFormDialog(m_wndFormPane.GetLocator()))
        return;
    // Reached only when the dialog reports that it did not go to another copy. The refresh is
    // posted and the next message is sent, so the form handles UWM_NEXTFIELD first although it
    // comes last here.
    field->Changed();
    m_wndFormPane.PostMessage(UWM_REFRESHFORM);
    m_wndFormPane.SendMessage(UWM_NEXTFIELD, 2);
}
