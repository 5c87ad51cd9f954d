/*
 * Writes two kinds of HTML tables from copies in the federal return. The disposal summary sorts
 * its copies so that those of one group stand together, then walks the same list twice: first for
 * copies that have a grandparent, with a heading and subtotals for each group, then for the rest
 * under one heading. DisposalRow returns the amounts it printed, and the caller adds them to the
 * block and to the page totals. The capital gains summary filters one form by its check fields,
 * sorts without groups and keeps three plain totals.
 */
#include "print/DisposalReport.h"

#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "print/ReportCells.h"

#include <vector>

namespace {

CFormManager* FederalForms(CModuleManager* modules)
{
    CTaxModule* federal = modules ? modules->GetFederal() : nullptr;
    return federal ? federal->GetFormManager() : nullptr;
}

int CompareProperty(CFormCopy* a, CFormCopy* b)
{
    return CompareTextNoCase(ReportText(a, "PROPERTY"), ReportText(b, "PROPERTY"));
}

int CompareSold(CFormCopy* a, CFormCopy* b)
{
    // Equal dates give -1 whichever copy comes first, so a positive answer means strictly later.
    return ReportDate(b, "SOLD") < ReportDate(a, "SOLD") ? 1 : -1;
}

// A disposal is grouped when it has a parent and a group copy (the parent's parent).
bool IsGrouped(CFormCopy* copy)
{
    return GrandParent(copy) != nullptr;
}

// The group order every disposal rule starts with; 0 when the rule decides.
int CompareGroups(CFormCopy* a, CFormCopy* b, int& result)
{
    // With no parent on either side there are no groups to compare, so the sort column decides
    // among the unattached disposals.
    if (!a->GetParent() && !b->GetParent())
        return 0;
    // An ungrouped disposal belongs behind a grouped one, which puts the section without groups at
    // the end of the list.
    if (!IsGrouped(a)) {
        result = 1;
        return 1;
    }
    if (!IsGrouped(b)) {
        result = -1;
        return 1;
    }
    CFormCopy* groupA = GrandParent(a);
    CFormCopy* groupB = GrandParent(b);
    if (groupA != groupB) {
        // Different groups get 1 or -1 even if CompareFormAndCopy returns 0, so the column's own
        // rule can't mix their copies.
        result = CompareFormAndCopy(groupA, groupB) > 0 ? 1 : -1;
        return 1;
    }
    return 0;
}

struct DisposalSums
{
    // DisposalRow fills these by position, so their order has to stay basis, depreciation, sales,
    // gain.
    int64_t basis = 0, depreciation = 0, sales = 0, gain = 0;
    void Add(const DisposalSums& other)
    {
        basis += other.basis;
        depreciation += other.depreciation;
        sales += other.sales;
        gain += other.gain;
    }
    // The four money cells, in column order.
    std::string Cells() const
    {
        return ReportMoneyCell(basis) + ReportMoneyCell(depreciation) + ReportMoneyCell(sales) + ReportMoneyCell(gain);
    }
};

// Adds the copy's row to out and hands back its amounts.
DisposalSums DisposalRow(CFormCopy* copy, bool grouped, std::string& out)
{
    const std::string name = EscapeReportText(ReportText(copy, "PROPERTY"));
    out += grouped ? "<TR><TD>" : "<TR><TD ALIGN=LEFT>";
    // An ungrouped row leaves an empty name empty; a grouped one passes it through TextOrBlank.
    out += CopyLink(copy) + (grouped ? TextOrBlank(name) : name) + "</A></TD>";
    out += ReportCell("CENTER", TextOrBlank(ReportText(copy, "ACQUIRED")));
    out += ReportCell("RIGHT", TextOrBlank(ReportText(copy, "SOLD")));
    const DisposalSums row{ReportMoney(copy, "BASIS"), ReportMoney(copy, "DEPR"), ReportMoney(copy, "SALES"),
                           ReportMoney(copy, "GAIN")};
    out += row.Cells() + "</TR>\r\n";
    return row;
}

void DisposalSumsRow(const char* label, const DisposalSums& sums, std::string& out)
{
    // The label spans the name and the two dates; with the four money cells that makes seven
    // columns.
    out += std::string("<TR><TD COLSPAN=3 ALIGN=RIGHT><I><b>") + label + " &nbsp;</b></I></TD>";
    out += sums.Cells() + "</TR>\r\n";
}

} // namespace

int CompareGainsByProperty(CFormCopy* a, CFormCopy* b)
{
    return CompareProperty(a, b);
}

int CompareGainsByDate(CFormCopy* a, CFormCopy* b)
{
    return CompareSold(a, b);
}

int CompareDisposalsByProperty(CFormCopy* a, CFormCopy* b)
{
    int result = 0;
    return CompareGroups(a, b, result) ? result : CompareProperty(a, b);
}

int CompareDisposalsByDate(CFormCopy* a, CFormCopy* b)
{
    int result = 0;
    return CompareGroups(a, b, result) ? result : CompareSold(a, b);
}

int CompareDisposalsByCopy(CFormCopy* a, CFormCopy* b)
{
    int result = 0;
    if (CompareGroups(a, b, result))
        return result;
    // CompareGroups returned 0, so either both copies share a group or neither has a parent.
    if (a->GetParent() || b->GetParent())
        return CompareFormAndCopy(a, b) > 0 ? 1 : -1;
    // Neither has a parent: the copy numbers alone.
    return b->GetCopyNumber() < a->GetCopyNumber() ? 1 : -1;
}

std::string BuildDisposalReport(CModuleManager* modules, int /*page*/, int sortColumn)
{
    CFormManager* forms = FederalForms(modules);
    std::vector<CFormCopy*> copies;
    AppendCopies(forms, "USDBUSASSDEPR", copies);
    AppendCopies(forms, "USDBUSASS", copies);
    if (sortColumn == 2)
        ExchangeSort(copies, CompareDisposalsByDate);
    else if (sortColumn == 3)
        ExchangeSort(copies, CompareDisposalsByCopy);
    else
        ExchangeSort(copies, CompareDisposalsByProperty);

    std::string out = "<HTML>\r\n<HEAD><TITLE>2007 Disposal Summary</TITLE></HEAD>\r\n<BODY>\r\n<CENTER>\r\n<TABLE "
                      "BORDER=0><TR><TD ALIGN=CENTER><H2>2007 Disposal Summary</H2></TD></TR><TR><TD>\r\n<FONT "
                      "SIZE=2>\r\n<TABLE BORDER=1 CELLPADDING=2 COLS=8>\r\n";
    out += "<TR><TH><a href=\"sort:1\">Asset Name</a></TH><TH>Date Acquired</TH><TH><a href=\"sort:2\">Date "
           "Sold</a></TH><TH>Cost or Basis</TH><TH>Depreciation</TH><TH>Sales Price</TH><TH>Gain/Loss</TH></TR>\r\n";
    // group is cleared at each group change, section gathers the ungrouped copies, and totals
    // takes the rows of both passes.
    DisposalSums group, section, totals;
    CFormCopy* previousGroup = nullptr;
    for (CFormCopy* copy : copies) {
        CFormCopy* groupCopy = GrandParent(copy);
        if (!groupCopy)
            continue;
        // Relies on the sort having put a group's copies side by side. The subtotals go out before
        // the reset, and the first group has none before it.
        if (groupCopy != previousGroup) {
            if (previousGroup) {
                DisposalSumsRow("SUBTOTALS", group, out);
                group = {};
            }
            previousGroup = groupCopy;
            // The heading links to the group's business, or to the group itself when it
            // stands alone.
            CFormCopy* business = groupCopy->GetParent() ? groupCopy->GetParent() : groupCopy;
            // The name comes from the parent of the group's first copy, not from the copy the link
            // points to.
            out += "<TR><TD COLSPAN=7 ALIGN=CENTER>" + CopyLink(business) +
                   EscapeReportText(ReportText(copy->GetParent(), "BUSNAME")) + "</A></TD>\r\n</TR>\r\n";
        }
        const DisposalSums row = DisposalRow(copy, true, out);
        group.Add(row);
        totals.Add(row);
    }
    if (previousGroup)
        DisposalSumsRow("SUBTOTALS", group, out);
    bool anyUngrouped = false;
    for (CFormCopy* copy : copies) {
        // The reverse of the test in the first pass, so a copy is printed once. One whose parent
        // has no parent lands here as well.
        if (GrandParent(copy))
            continue;
        // Written with the first ungrouped copy, so the section leaves no trace when there is
        // none.
        if (!anyUngrouped)
            out += "<TR></TR><TR><TD COLSPAN=7 ALIGN=CENTER>Assets Not Entered in Depreciation Forms</TD></TR>\r\n";
        anyUngrouped = true;
        const DisposalSums row = DisposalRow(copy, false, out);
        section.Add(row);
        totals.Add(row);
    }
    if (anyUngrouped)
        DisposalSumsRow("SUBTOTALS", section, out);
    DisposalSumsRow("TOTALS", totals, out);
    out += "</TABLE>\r\n</TD>\r\n</TR>\r\n</TABLE>\r\n</CENTER>\r\n";
    return out + kReportPageTail;
}

std::string BuildCapitalGainsReport(CModuleManager* modules, int page, int sortColumn)
{
    if (page != 16 && page != 17)
        return {};
    std::vector<CFormCopy*> all, copies;
    AppendCopies(FederalForms(modules), "USDCAPGAIN", all);
    for (CFormCopy* copy : all) {
        // The long-term page accepts either of two checks; a copy with none of the three shows on
        // neither page.
        const bool listed = page == 16 ? ReportCheck(copy, "STGAIN")
                                       : ReportCheck(copy, "MIDLTGAIN") || ReportCheck(copy, "LONGLTGAIN");
        if (listed)
            copies.push_back(copy);
    }
    if (sortColumn == 1)
        ExchangeSort(copies, CompareGainsByProperty);
    else if (sortColumn == 2)
        ExchangeSort(copies, CompareGainsByDate);

    const std::string term = page == 16 ? "Short Term" : "Long Term";
    std::string out = "<HTML>\r\n<HEAD><TITLE>2007 " + term +
                      " Capital Gains Summary</TITLE></HEAD>\r\n<BODY>\r\n<CENTER>\r\n<TABLE BORDER=0><TR><TD "
                      "ALIGN=CENTER><H2>2007 " +
                      term +
                      " Capital Gains Summary</H2></TD></TR><TR><TD>\r\n<FONT SIZE=2>\r\n<TABLE BORDER=1 "
                      "CELLPADDING=2 COLS=8>\r\n";
    out +=
        "<TR><TH><a href=\"sort:1\">Description</a></TH><TH>Date Acquired</TH><TH>&nbsp;<a href=\"sort:2\">Date "
        "Sold</a>&nbsp;</TH><TH>Sales Price</TH><TH>Cost or Basis</TH><TH>Gain/Loss</TH><TH>Wash<BR>Sale</TH></TR>\r\n";
    int64_t sales = 0, basis = 0, gain = 0;
    for (CFormCopy* copy : copies) {
        const bool wash = ReportCheck(copy, "YESWASHSALE");
        const int64_t price = ReportMoney(copy, "SALES");
        // A wash sale's loss is not allowed: its basis shows as the sales price.
        const int64_t cost = wash ? price : ReportMoney(copy, "BASIS");
        // The gain is read from HTMLGAIN, not worked out from the two cells beside it. A wash sale
        // with a price of 800 and a basis of 1000 shows 800 in both of those cells.
        const int64_t result = ReportMoney(copy, "HTMLGAIN");
        out += "<TR><TD>" + CopyLink(copy) + TextOrBlank(EscapeReportText(ReportText(copy, "PROPERTY"))) + "</A></TD>";
        out += ReportCell("CENTER", TextOrBlank(ReportText(copy, "ACQUIRED")));
        out += ReportCell("RIGHT", TextOrBlank(ReportText(copy, "SOLD")));
        out += ReportMoneyCell(price) + ReportMoneyCell(cost) + ReportMoneyCell(result);
        out += ReportCell("CENTER", wash ? "<B>X</B>" : "&nbsp;") + "</TR>\r\n";
        sales += price;
        // The total takes the displayed cost, 800 in that case, so it agrees with its column.
        basis += cost;
        gain += result;
    }
    out += "<TR><TD COLSPAN=3 ALIGN=RIGHT><I><b>TOTALS &nbsp;</b></I></TD>" + ReportMoneyCell(sales) +
           ReportMoneyCell(basis) + ReportMoneyCell(gain) +
           "<TD>&nbsp;</TD></TR>\r\n</TABLE>\r\n</TD>\r\n</TR>\r\n</TABLE>\r\n</CENTER>\r\n";
    return out + kReportPageTail;
}
