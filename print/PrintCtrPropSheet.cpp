/*
 * Shows a property sheet for choosing what to print and returns the selections of the one page
 * that was showing when it closed. Run builds the sheet, picks the start page and shows it
 * modally. When the user presses Print, the pages send UWM_VALIDATEPRINTPAGE to the sheet, and
 * ValidatePage checks the active page and records its index. Run uses that index afterwards to
 * decide which page's members to copy, so choices made on the other pages are dropped.
 */
#include "print/PrintCtrPropSheet.h"

#include "platform/system/Modal.h"
#include "print/PrintCenter.h"
#include "ui/DialogHelpers.h"
#include "ui/Messages.h"

#include <cstdlib>

namespace {

constexpr char kNoNumberMessage[] =
    "You must specify the number of items to print. Please review the selected print settings.";
constexpr char kNoItemsMessage[] = "You must specify the items to print. Please review the selected print settings.";

// The result is always false, so a caller can show the message and refuse in one statement.
bool Refuse(const char* message)
{
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// Empty text or text that does not start with a number gives 0, which the callers treat as no
// copies; "3x" gives 3.
int NumberOf(const std::string& typed)
{
    return std::atoi(typed.c_str());
}

// A list page asks for something when an item of one of its lists is checked and its
// copies are not 0.
bool ListPageAsks(CPrintCtrPage& page, std::initializer_list<CCheckListBox*> lists)
{
    // Moves the typed values from the controls into the members; without it m_strCopies below
    // could be out of date.
    page.UpdateData(true);
    bool checked = false;
    for (CCheckListBox* list : lists)
        checked = checked || CPrintCtrPage::FirstChecked(*list) >= 0;
    // Missing items are reported before a missing number, so only one message appears for each
    // check.
    if (!checked)
        return Refuse(kNoItemsMessage);
    if (NumberOf(page.m_strCopies) == 0)
        return Refuse(kNoNumberMessage);
    return true;
}

} // namespace

CPrintCtrPropSheet::CPrintCtrPropSheet(CWnd* parent, int mode)
    : CPropertySheet("Print Center", parent, 0), m_nMode(mode)
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
    m_return.m_nMode = mode;
    AddPage(&m_return);
    // The page members exist in every mode, but those left out here have no index in the sheet,
    // which SelectPage has to allow for.
    if (mode != kPrintCenterOneState && mode != kPrintCenterSaveAsPdf) {
        AddPage(&m_reports);
        AddPage(&m_custom);
        AddPage(&m_blankForms);
    }
    RouteHelpToProgramHelp(*this);
}

// Has to be called before DoModal, since it only sets the start page in the sheet's header.
void CPrintCtrPropSheet::SelectPage(int pageType)
{
    CPropertyPage* page = nullptr;
    switch (pageType) {
    case 0:
        m_psh.nStartPage = 0;
        return;
    case 1:
        page = &m_return;
        break;
    case 2:
        page = &m_reports;
        break;
    case 3:
        page = &m_custom;
        break;
    case 7:
        page = &m_blankForms;
        break;
    default:
        return;
    }
    // With every page added, type 7 gives index 3. In a mode with the Return page alone the lookup
    // finds nothing, and the start page stays as it was.
    const int index = GetPageIndex(page);
    if (index >= 0)
        m_psh.nStartPage = static_cast<UINT>(index);
}

bool CPrintCtrPropSheet::OnInitDialog()
{
    const bool result = CPropertySheet::OnInitDialog();
    SetWindowText(m_nMode == kPrintCenterSaveAsPdf ? "Save Return As PDF" : "Print Center");
    SetDlgItemText(IDOK, m_nMode == kPrintCenterSaveAsPdf ? "C&ontinue" : "&Print");
    SetDlgItemText(IDCANCEL, "&Cancel");
    SetDlgItemText(IDHELP, "&Help");
    return result;
}

BOOL CPrintCtrPropSheet::ValidatePage()
{
    m_nClosingPage = GetActiveIndex();
    CPropertyPage* active = GetActivePage();
    bool accepted = true;
    if (active == &m_return) {
        // One number is enough: 1 federal and 0 state copies pass, and only 0 for both is refused.
        if (NumberOf(m_return.m_strStateCopies) == 0 && NumberOf(m_return.m_strFederalCopies) == 0)
            accepted = Refuse(kNoNumberMessage);
    } else if (active == &m_reports) {
        accepted = ListPageAsks(m_reports, {&m_reports.m_list});
    } else if (active == &m_custom) {
        accepted = ListPageAsks(m_custom, {&m_custom.m_forms, &m_custom.m_documents});
    } else if (active == &m_blankForms) {
        accepted = ListPageAsks(m_blankForms, {&m_blankForms.m_list});
    }
    // Several pages may ask during one press of Print, so a refusal sticks until OnOK clears it; a
    // later acceptance must not hide it.
    m_refused = m_refused || !accepted;
    return accepted ? TRUE : FALSE;
}

void CPrintCtrPropSheet::OnOK()
{
    // Every shown page asks the sheet, which checks the page that is showing; a refusal
    // keeps that page in front, whichever page asked.
    m_refused = false;
    // Remembered before the base class runs, because its handling may bring another page to the
    // front. If Custom at index 2 is refused and page 0 ends up showing, index 2 is activated
    // again.
    const int active = GetActiveIndex();
    CPropertySheet::OnOK();
    if (m_refused && GetActiveIndex() != active)
        SetActivePage(active);
}

LRESULT CPrintCtrPropSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The answer goes back as the message's result, so the asking page learns whether it may
    // close.
    if (message == UWM_VALIDATEPRINTPAGE)
        return ValidatePage();
    return CPropertySheet::WindowProc(message, wParam, lParam);
}

PrintCenterChoice CPrintCtrPropSheet::Run(int pageType, int mode)
{
    CPrintCtrPropSheet sheet(nullptr, mode);
    if (mode == kPrintCenterSaveAsPdf) {
        // The title is used only with PSP_USETITLE set, and both must be in place before DoModal
        // creates the page.
        sheet.m_return.m_psp.dwFlags |= PSP_USETITLE;
        sheet.m_return.m_psp.pszTitle = "Save Return";
    }
    sheet.SelectPage(pageType);
    PrintCenterChoice choice;
    // Any result other than IDOK becomes IDCANCEL, so callers have just two cases to handle.
    choice.result = sheet.DoModal() == IDOK ? IDOK : IDCANCEL;
    if (choice.result != IDOK)
        return choice;
    // The sheet is local to this call, so whatever the caller needs is copied into choice before
    // returning.
    CPropertyPage* closing = sheet.GetPage(sheet.m_nClosingPage);
    if (closing == &sheet.m_return) {
        choice.closingPage = PrintCenterPage::Return;
        choice.federalCopies = sheet.m_return.m_strFederalCopies;
        choice.stateCopies = sheet.m_return.m_strStateCopies;
    } else if (closing == &sheet.m_reports) {
        choice.closingPage = PrintCenterPage::Reports;
        choice.copies = sheet.m_reports.m_strCopies;
        choice.reportTitles = sheet.m_reports.m_chosenTitles;
    } else if (closing == &sheet.m_custom) {
        choice.closingPage = PrintCenterPage::Custom;
        choice.copies = sheet.m_custom.m_strCopies;
        choice.formCopies = sheet.m_custom.m_formCopies;
        choice.documentCopies = sheet.m_custom.m_documentCopies;
    } else if (closing == &sheet.m_blankForms) {
        choice.closingPage = PrintCenterPage::BlankForms;
        choice.copies = sheet.m_blankForms.m_strCopies;
        choice.blankFormIds = sheet.m_blankForms.m_formIds;
        choice.blankFormChosen.assign(sheet.m_blankForms.m_chosen.begin(), sheet.m_blankForms.m_chosen.end());
    } else {
        // Without a recognised closing page there is nothing to print, so the OK is turned into a
        // cancel.
        choice.result = IDCANCEL;
    }
    return choice;
}
