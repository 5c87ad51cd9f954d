/*
 * Runs the dialog around the details grid: it loads the stored rows and comment of one field,
 * keeps the total in step, and writes or deletes the entries. SetField has to come before the
 * dialog is run, since the entry names are derived from the locator it fills. The grid reports a
 * committed amount to the dialog, which recomputes the total; the calendar reports to the dialog
 * too, and is passed on to the grid. Closing compares the grid and the comment with what was
 * loaded, and a save goes through OnOK, which commits the open cell first.
 */
#include "forms/DetailedInfoDlg.h"

#include "core/Helpers.h"
#include "core/HostServices.h"
#include "core/HostShell.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxModule.h"
#include "forms/FormCopyNames.h"
#include "interview/FieldOverride.h"
#include "platform/framework/DataExchange.h"
#include "platform/system/Modal.h"
#include "ui/Messages.h"

#include <fmt/format.h>

namespace {

constexpr int kFrame = 1020;
constexpr int kDate = 1264;
constexpr int kDescription = 1265;
constexpr int kAmount = 1267;

// The printer lives in a function-local static, built on first use, so SetDetailsPrinter may be
// called during start-up whatever the order in which other globals are built.
std::function<void(CFormField*, const std::string&, const std::string&)>& Printer()
{
    static std::function<void(CFormField*, const std::string&, const std::string&)> printer;
    return printer;
}

CReturnDataFile& ReturnFile()
{
    CReturnDataFile* file = theModuleManager.GetReturnFile();
    return file ? *file : theReturnFile;
}

} // namespace

void SetDetailsPrinter(std::function<void(CFormField*, const std::string&, const std::string&)> print)
{
    Printer() = std::move(print);
}

CDetailedInfoDlg::CDetailedInfoDlg(CWnd* parent) : CDialog(IDD, parent)
{
    MapCommand(IDHELP, [this] { SendMessage(WM_COMMAND, ID_HELP_PROGRAMHELP); });
    MapCommand(kClear, [this] { OnClear(); });
    MapCommand(kPrint, [this] { OnPrint(); });
    // The column buttons just pass a sort message to the grid, which owns the rows and remembers
    // the direction for each column.
    MapCommand(kDate, [this] { m_grid.SendMessage(UWM_SORTBYDATE); });
    MapCommand(kDescription, [this] { m_grid.SendMessage(UWM_SORTBYDESCRIPTION); });
    MapCommand(kAmount, [this] { m_grid.SendMessage(UWM_SORTBYAMOUNT); });
}

bool CDetailedInfoDlg::SetField(CFormField* field, const FormLocator& copy)
{
    // The field is used without a null check, so the caller must pass a real one. A refusal leaves
    // the earlier field and locator as they were.
    if (field->TestFlag(FLD_PROTECTED)) {
        AfxMessageBox("You may not attach details to a protected field", MB_OK);
        return false;
    }
    m_pField = field;
    m_locator = copy;
    // The copy's locator may point at another field or none; the field id is set here because
    // EntryNames finds the field through the locator and not through m_pField.
    m_locator.fieldId = field->GetFieldId();
    return true;
}

void CDetailedInfoDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, kTotal, m_strTotal);
}

bool CDetailedInfoDlg::EntryNames(std::string& list, std::string& note) const
{
    CFormField* field = FieldOfLocator(m_locator);
    if (!field)
        return false;
    list = DetailEntryName("DL", field);
    note = DetailEntryName("DN", field);
    return !list.empty();
}

bool CDetailedInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect frame;
    if (CWnd* control = GetDlgItem(kFrame)) {
        // The frame control merely marks the place of the grid. Its rectangle comes in screen
        // coordinates and must be converted before it can position a child of the dialog.
        frame = control->GetWindowRect();
        ScreenToClient(&frame);
        control->ShowWindow(SW_HIDE);
    }
    frame.DeflateRect(3, 3);
    m_grid.Create(frame, this, 1000);
    // In the tab order where its frame stands: after the column buttons, before the total.
    if (CWnd* control = GetDlgItem(kFrame))
        m_grid.SetWindowPos(control, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The column buttons stand over the grid's three columns.
    if (CWnd* date = GetDlgItem(kDate)) {
        const int height = date->GetWindowRect().Height();
        // The frame was shrunk by 3 on each side, so frame.top - 3 is its original top edge and
        // the buttons end exactly there.
        const int y = frame.top - 3 - height;
        // The widths follow the grid's own columns, 85 for the date and 141 for the amount. With a
        // gridWidth of 400 the description gets 400 - 85 - 141 = 174. The amount button also spans
        // the scroll bar. A change to the column widths in the grid has to be made here as well.
        const int gridWidth = frame.Width() - CDetailedWnd::kScrollBarWidth;
        date->MoveWindow(frame.left, y, 85, height);
        if (CWnd* description = GetDlgItem(kDescription))
            description->MoveWindow(frame.left + 85, y, gridWidth - 85 - 141, height);
        if (CWnd* amount = GetDlgItem(kAmount))
            amount->MoveWindow(frame.left + gridWidth - 141, y, 141 + CDetailedWnd::kScrollBarWidth, height);
    }
    LoadDetails();
    m_grid.LoadEditor();
    if (auto* comment = dynamic_cast<CEdit*>(GetDlgItem(kComment))) {
        comment->LimitText(2048);
        comment->ShowScrollBar(SB_VERT, true);
    }
    m_grid.GetEditor().SetFocus();
    // False tells the dialog manager to leave the focus alone, as it has just been given to the
    // cell editor.
    return false;
}

void CDetailedInfoDlg::LoadDetails()
{
    std::string listName, noteName;
    DetailList data{};
    if (EntryNames(listName, noteName)) {
        if (ReadDetailListEntry(ReturnFile(), listName, data)) {
            // The grid takes data from its parent and ignores other callers, hence the this
            // argument. The second call hands over the same rows as the loaded state.
            m_grid.SetData(data, this);
            m_grid.SetLoadedData(data, this);
        }
        m_strLoadedComment = ReadDetailNoteEntry(ReturnFile(), noteName);
        SetDlgItemText(kComment, m_strLoadedComment);
    }
    // Direction 2 is neither forward (0) nor back (1): the grid stays on its current cell and
    // reloads the editor from the new data. The message after it makes the dialog compute the
    // first total.
    m_grid.SendMessage(UWM_NEXTFIELD, 2);
    SendMessage(UWM_FIELDCOMMITTED);
}

void CDetailedInfoDlg::SaveDetails()
{
    std::string listName, noteName;
    if (!EntryNames(listName, noteName))
        return;
    // Rows and comment are removed together, so that neither entry is left without the other.
    if (m_bRemoveEntries) {
        ReturnFile().DeleteEntry(listName);
        ReturnFile().DeleteEntry(noteName);
        return;
    }
    bool hasAmounts = false;
    const std::string rows = EncodeDetailEntry(m_grid.GetData(), &hasAmounts);
    m_bHasAmounts = m_bHasAmounts || hasAmounts;
    ReturnFile().AddEntry(listName, rows);
    ReturnFile().AddEntry(noteName, GetDlgItemText(kComment));
    // Amounts entered after a Clear take the cleared mark back, so the caller sees the new total
    // as real details.
    if (m_grid.HasAmounts())
        m_bDetailsCleared = FALSE;
}

void CDetailedInfoDlg::UpdateTotal()
{
    m_strTotal = FormatMoney(0, DetailTotal(m_grid.GetData()));
    SetDlgItemText(kTotal, m_strTotal);
}

void CDetailedInfoDlg::OnOK()
{
    UpdateData(true);
    // The open cell is committed before the emptiness and change checks, since a value still in
    // the editor is not yet in the grid's data.
    const bool accepted = m_grid.SendMessage(UWM_COMMITFIELD) != 0;
    const std::string comment = GetDlgItemText(kComment);
    const bool commentChanged = comment != m_strLoadedComment;
    m_bRemoveEntries = m_grid.IsEmpty() && comment.empty();
    if (!accepted)
        return;
    // The total is refreshed before the dialog ends, because the caller reads m_strTotal after the
    // run.
    UpdateTotal();
    if (!m_grid.IsModified() && !commentChanged) {
        // Nothing changed: the dialog closes as Cancel, so that no caller puts the total
        // (0.00 without details) over what the user typed into the field or marks the
        // return modified.
        EndDialog(IDCANCEL);
        return;
    }
    // For a calculated field that is not enterable, the first OK shows the override warning and
    // leaves the dialog open. m_bWarningShown then lets the next OK save. After Clear the warning
    // is skipped.
    const bool calculated = m_pField && m_pField->TestFlag(FLD_CALCULATED) && !m_pField->TestFlag(FLD_ENTERABLE);
    if (!calculated || m_bDetailsCleared || m_bWarningShown) {
        SaveDetails();
        HostShell().SetReturnModified(true);
        EndDialog(IDOK);
        return;
    }
    COverrideWarningDlg warning(this);
    warning.DoModal();
    m_bWarningShown = TRUE;
}

void CDetailedInfoDlg::OnClose()
{
    const bool changed = m_grid.IsModified() || GetDlgItemText(kComment) != m_strLoadedComment;
    if (!changed) {
        EndDialog(IDCANCEL);
        return;
    }
    switch (AfxMessageBox(kDetailsModifiedQuestion, MB_YESNOCANCEL)) {
    case IDYES:
        // Yes takes the same way as the OK button, so a refused cell or the first override warning
        // still keeps the dialog open.
        OnOK();
        break;
    case IDNO:
        EndDialog(IDCANCEL);
        break;
    default:
        break;
    }
}

void CDetailedInfoDlg::OnClear()
{
    // The question is asked for money fields alone; for other field types the details are cleared
    // at once.
    if (m_pField && m_pField->GetType() == FIELD_MONEY && AfxMessageBox(kClearDetailsQuestion, MB_YESNO) != IDYES)
        return;
    SetRedraw(false);
    // Set before SaveDetails below, which then deletes both entries instead of writing empty ones.
    // This happens at once, without waiting for OK; a later OK works the mark out again from what
    // the grid and comment hold.
    m_bRemoveEntries = TRUE;
    m_bDetailsCleared = TRUE;
    m_bHasAmounts = FALSE;
    m_grid.SetData(DetailList{}, this);
    // Reloading the editor drops its old text and its modified mark, so that the next commit
    // cannot put the old value back into the emptied rows.
    m_grid.LoadEditor();
    SetDlgItemText(kComment, "");
    SendMessage(UWM_FIELDCOMMITTED);
    SetRedraw(true);
    RedrawWindow();
    SaveDetails();
}

void CDetailedInfoDlg::OnPrint()
{
    bool hasAmounts = false;
    // The rows come from the grid and not from the return file, so committed changes print before
    // they are saved.
    const std::string rows = EncodeDetailEntry(m_grid.GetData(), &hasAmounts);
    m_bHasAmounts = m_bHasAmounts || hasAmounts;
    CFormField* field = FieldOfLocator(m_locator);
    if (field && Printer())
        Printer()(field, rows, GetDlgItemText(kComment));
}

bool CDetailedInfoDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        m_grid.GetHint().Show(FALSE);
        if (msg->wParam == VK_ESCAPE) {
            // Esc closes an open calendar first, then puts back a cell being typed into;
            // else it closes the dialog as its title bar's close does (asking first when
            // something changed), so that nothing typed is lost to a key.
            if (ThePopupCalendar().IsOpen()) {
                ThePopupCalendar().Close();
            } else if (CWnd::GetFocus() == &m_grid.GetEditor() && m_grid.GetEditor().GetModify()) {
                m_grid.LoadEditor();
            } else {
                OnClose();
            }
            return true;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

LRESULT CDetailedInfoDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UWM_FIELDCOMMITTED) {
        UpdateTotal();
        return 1;
    }
    // The calendar of the date cell tells its owner, the dialog, of a picked date and of
    // Enter after it: the grid commits the date, as it does a typed one, and moves on.
    if (message == UWM_COMMITFIELD || message == UWM_NEXTFIELD)
        return m_grid.SendMessage(message, wParam, lParam);
    // The calendar is told of the dialog's moves so that it can follow its field.
    if (message == WM_MOVE)
        ThePopupCalendar().TrackField();
    return CDialog::WindowProc(message, wParam, lParam);
}
