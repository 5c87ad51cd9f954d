/*
 * Lists the importer's transactions with a check box each and, on OK, cuts that same list down to
 * the checked ones. The dialog works on the caller's list through a pointer, so row numbers and
 * list positions must agree from filling to OK.
 */
#include "ui/SummaryDlg.h"

#include "core/Helpers.h"
#include "platform/framework/DataExchange.h"
#include "platform/system/Modal.h"
#include "ui/DialogHelpers.h"

#include <fmt/format.h>

namespace {

constexpr int kList = 1000;

struct Column
{
    const char* heading;
    int width; // 0: what the others leave of the list's width
};
constexpr Column kColumns[] = {
    {"Name", 0},      {"Acquired", 78}, {"Sold", 78}, {"Purchase Price(Basis)", 128}, {"Sales Proceeds", 98},
    {"Wash Sale", 78}};
// The fixed columns' width.
constexpr int kFixedWidth = 460;

} // namespace

CSummaryDlg::CSummaryDlg(CWnd* parent) : CDialog(IDD, parent)
{
    RouteHelpToProgramHelp(*this);
    MapCommand(kSelectAll, [this] { CheckAll(true); });
    MapCommand(kClearAll, [this] { CheckAll(false); });
}

std::string CSummaryDlg::FormatDate(int year, int month, int day)
{
    // The second remainder keeps the year in 0 to 99 even when negative: 2005 gives 05, -1 gives
    // 99.
    return fmt::format("{:02}/{:02}/{:02}", month, day, ((year % 100) + 100) % 100);
}

void CSummaryDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kList, m_list);
}

bool CSummaryDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const int listWidth = m_list.GetClientRect().Width();
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i)
        m_list.InsertColumn(i, kColumns[i].heading, LVCFMT_CENTER,
                            kColumns[i].width ? kColumns[i].width : listWidth - kFixedWidth);
    // The check box style comes before the rows, whose SetCheck and GetCheck depend on it.
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
    if (!m_pTransactions)
        return true;
    int row = 0;
    // Rows go in list order, so row n shows element n; OnOK erases by that number.
    for (const auto& t : *m_pTransactions) {
        m_list.InsertItem(row, t->description);
        m_list.SetItemText(
            row, 1, t->acquiredVarious ? "Various" : FormatDate(t->acquiredYear, t->acquiredMonth, t->acquiredDay));
        m_list.SetItemText(row, 2, FormatDate(t->soldYear, t->soldMonth, t->soldDay));
        m_list.SetItemText(row, 3, FormatMoney(0, t->purchasePrice));
        m_list.SetItemText(row, 4, FormatMoney(0, t->salesProceeds));
        m_list.SetItemText(row, 5, t->washSale ? "TRUE" : "FALSE");
        m_list.SetCheck(row, false);
        ++row;
    }
    return true;
}

void CSummaryDlg::CheckAll(bool check)
{
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        m_list.SetCheck(row, check);
}

void CSummaryDlg::OnOK()
{
    bool any = false;
    for (int row = 0; row < m_list.GetItemCount() && !any; ++row)
        any = m_list.GetCheck(row);
    if (!any) {
        AfxMessageBox("You have not selected any items to import!", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // With rows 1 and 3 of 0 to 3 checked, 2 is erased, then 0. Erasing frees the transaction, as
    // the list owns it.
    if (m_pTransactions) {
        // From the last row to the first, so the rows and the list keep matching.
        for (int row = m_list.GetItemCount() - 1; row >= 0; --row)
            if (!m_list.GetCheck(row) && row < static_cast<int>(m_pTransactions->size()))
                m_pTransactions->erase(m_pTransactions->begin() + row);
    }
    EndDialog(IDOK);
}
