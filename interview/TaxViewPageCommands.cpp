// The page commands of the interview view (UWM_PAGECOMMAND): the push buttons of a page
// name one, the table of PageCommands.h says what runs it. The view runs continuing,
// going to a question, deleting the page's copy, clearing a reviewed field's override
// or estimate and the application's menu commands; the families of the program's other
// parts run the rest.

#include "interview/TaxView.h"

#include "core/HostShell.h"
#include "core/ReturnFileHost.h"
#include "core/SettingsStore.h"
#include "html/HelpTopics.h"
#include "html/PageViewSeams.h"
#include "interview/FieldOverride.h"
#include "interview/InterviewHost.h"
#include "interview/PageCommands.h"
#include "interview/SiteMapItems.h"
#include "interview/TaxControlBinder.h"
#include "platform/system/Modal.h"
#include "platform/system/Text.h"
#include "ui/Messages.h"

namespace {

constexpr char kDeleteCopyQuestion[] = "Are you sure you want to delete this copy?";

} // namespace

void CTaxView::PostToMainWindow(UINT command)
{
    if (HWND main = HostShell().GetMainWindow())
        ::PostMessage(main, WM_COMMAND, command, 0);
}

void CTaxView::SendToMainWindow(UINT command)
{
    if (HWND main = HostShell().GetMainWindow())
        ::SendMessage(main, WM_COMMAND, command, 0);
}

LRESULT CTaxView::OnPageCommand(const char* command, const char* argumentText)
{
    if (!command)
        return 1;
    // The sender's texts may go with the page: copies are kept.
    const std::string argument = argumentText ? argumentText : "";
    const PageCommandRow* row = FindPageCommand(command);
    if (!row)
        return 1;
    using A = PageCommandAction;
    switch (row->action) {
    case A::Family:
        return RunFamilyCommand(row->family, *this, row->name, argument);
    case A::Continue:
        OnContinue();
        break;
    case A::LeftOff:
        if (InterviewHost().GetHistoryCount() > 2)
            InterviewHost().ReturnToLastPosition();
        else
            SendToMainWindow(ID_GO_HOME);
        break;
    case A::CompareChart:
        // The comparison chart opens in the Help Center.
        FollowPageLink("program help/compchart.htm", nullptr);
        break;
    case A::DeleteForm:
        DeleteFormAfterConfirmation();
        break;
    case A::SaveReturn:
        SendToMainWindow(ID_FILE_SAVE);
        // Off until the program starts again; the setting stays as the user chose it.
        ReturnFileHost().SetAutoSave(false);
        OnContinue();
        break;
    case A::Step6:
        GoToStep(6);
        break;
    case A::Back:
        PostToMainWindow(ID_GO_BACK);
        break;
    case A::Backup:
        SendToMainWindow(ID_FILE_BACKUP);
        break;
    case A::Nothing:
        break;
    case A::BackOutOfInterview:
        PostToMainWindow(ID_FORMS_LASTFIELDFORM);
        break;
    case A::Forms:
        SendToMainWindow(ID_VIEW_FORMS);
        break;
    case A::InstallState:
        SendToMainWindow(ID_STATE_INSTALL);
        break;
    case A::GoToTarget:
    case A::ReviewFormFromForm: {
        std::string script;
        std::string question;
        // A name that is no script the program may read goes nowhere.
        if (!SplitQuestionTarget(argument, script, question))
            break;
        QuestionRecord request;
        request.m_strScript = script;
        request.m_strName = question;
        SendMessage(UWM_GOTOQUESTION, 0, reinterpret_cast<LPARAM>(&request));
        if (row->action == A::ReviewFormFromForm) {
            if (QuestionRecord* current = m_engine.GetCurrentQuestion()) {
                current->m_bStop = 1;
                Settings().WriteSettingInt("DATA", "ExpCopy", current->m_locator.copyNumber);
            }
        }
        break;
    }
    case A::HomePage: {
        QuestionRecord request;
        request.m_strScript = "IV_USINTERVIEW";
        request.m_strName = "Step1";
        SendMessage(UWM_GOTOQUESTION, 0, reinterpret_cast<LPARAM>(&request));
        break;
    }
    case A::Exit:
        PostToMainWindow(ID_APP_EXIT);
        break;
    case A::NewReturn:
        PostToMainWindow(ID_FILE_NEW);
        break;
    case A::OpenReturn:
        PostToMainWindow(ID_FILE_OPEN);
        break;
    case A::ClearOverride:
    case A::ClearEstimate:
        ClearSideFieldMark(row->action == A::ClearEstimate);
        OnContinue();
        break;
    case A::Tutorial:
        ShowProgramHelpAt("Tour");
        break;
    }
    return 1;
}

void CTaxView::DeleteFormAfterConfirmation()
{
    m_deleteLocator = {};
    const QuestionRecord* current = m_engine.GetCurrentQuestion();
    if (!current)
        return;
    m_deleteLocator = current->m_locator;
    if (AfxMessageBox(kDeleteCopyQuestion, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    m_bDeletePending = 1;
    OnContinue();
    m_bDeletePending = 0;
}

// The field a review question is about: its hidden input ("<input type=hidden ...
// field=FORM.FIELD(n)>", as the review scripts write it), on the page's copy.
CFormField* CTaxView::ReviewQuestionField()
{
    const QuestionRecord* current = m_engine.GetCurrentQuestion();
    if (!current)
        return nullptr;
    const std::string text = MakeUpper(current->m_strText);
    const size_t input = text.find("TYPE=HIDDEN");
    const size_t field = input == std::string::npos ? input : text.find("FIELD=", input);
    if (field == std::string::npos || text.find('>', input) < field)
        return nullptr;
    const size_t start = field + 6;
    const size_t end = text.find_first_of(" \t\r\n>", start);
    const CHTMLDocument& page = m_pageView.GetDocument();
    return ResolveFieldBinding(text.substr(start, end - start), page.GetFormManager(), page.GetFormCopy()).object;
}

void CTaxView::ClearSideFieldMark(bool estimate)
{
    // The field the question names; the lower pane's field only on a page that names none.
    CFormField* field = ReviewQuestionField();
    if (!field)
        field = InterviewHost().GetWindowViewField();
    if (!field)
        return;
    if (estimate) {
        field->SetFlag(FLD_ESTIMATED, 0);
        field->SetFlag(FLD_ENTRYMARK, 0);
        field->Changed();
    } else {
        SetFieldOverride(field, FALSE);
    }
    HostShell().SetReturnModified(true);
}
