/*
 * Builds one HTML page of depreciation tables from the form copies of the federal return. Build
 * collects the copies, sorts them by business and then by the chosen column, and walks them once.
 * Row appends an asset to m_out and adds it to the sums of its business; Subtotals writes those
 * sums, moves them into the page totals and clears them, so Totals has to follow the last
 * Subtotals. On pages 1 and 2 Amortization may then append a second table with sums of its own.
 * The comparison functions rank business ahead of name, date or copy.
 */
#include "print/DepreciationReport.h"

#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "print/ReportCells.h"

#include <array>
#include <vector>

namespace {

constexpr int kCurrentYear = 1;
constexpr int kFutureYears = 2;
constexpr int kState = 18;
// Sizes the yearly sums and loops. The sums array in Amortization is sized by hand at 6, one basis
// plus five years, and the column spans are literals too, so a change here has to reach them.
constexpr int kYears = 5;
constexpr int kFirstFutureYear = 2008;

// The business order every rule starts with: 0 when a and b share a business.
int CompareBusinesses(CFormCopy* a, CFormCopy* b, int& result)
{
    // A return of 1 means the order is settled and stands in result; 0 leaves the decision to the
    // caller's own rule. A copy without a business sorts behind those that have one, and the page
    // loops then pass over it.
    CFormCopy* businessA = GrandParent(a);
    CFormCopy* businessB = GrandParent(b);
    if (!businessA) {
        result = 1;
        return 1;
    }
    if (!businessB) {
        result = -1;
        return 1;
    }
    if (businessA != businessB) {
        result = CompareFormAndCopy(businessA, businessB) > 0 ? 1 : -1;
        return 1;
    }
    return 0;
}

void SortAssets(std::vector<CFormCopy*>& copies, int sortColumn)
{
    // Any other value leaves the collected order. The page loops open a new business block
    // whenever the owner changes from one copy to the next, so it is the sorting that brings a
    // business's assets together.
    if (sortColumn == 1)
        ExchangeSort(copies, CompareAssetsByName);
    else if (sortColumn == 2)
        ExchangeSort(copies, CompareAssetsByDate);
    else if (sortColumn == 3)
        ExchangeSort(copies, CompareAssetsByCopy);
}

// The rows of a repeated field count from 1 (occurrence 0 names the first row too):
// year k (0 the first of the five) is row k + 1.
WORD YearRow(int k)
{
    return WORD(k + 1);
}

std::string YearHeadings(const char* last)
{
    std::string text;
    for (int k = 0; k < kYears; ++k) {
        // Each later pass first closes the cell before it, which leaves the fifth cell open; last
        // has to supply its closing tag.
        text += k == 0 ? "<TH>&nbsp;&nbsp;&nbsp;" : "&nbsp;&nbsp;&nbsp;</TH><TH>&nbsp;&nbsp;&nbsp;";
        text += std::to_string(kFirstFutureYear + k);
    }
    return text + last;
}

// Limits an asset's amounts, year after year, to what is left of its basis.
struct BasisLimit
{
    int64_t basis = 0;
    int64_t running = 0;
    bool limited = false;

    int64_t Apply(int64_t amount)
    {
        // With a basis of 1000 and four amounts of 400, running goes to 400 and 800; the third
        // would reach 1200, so it is cut to 200 and limited is set; the fourth finds running at
        // 1000 and becomes 0. A basis of 0 turns the first positive amount into 0 by the same
        // branch.
        if (!limited && running + amount > basis) {
            amount = basis - running;
            limited = true;
        } else if (limited && running >= basis) {
            amount = 0;
        }
        running += amount;
        return amount;
    }
};

// The money columns of a page kind, in their order: the field (and the field of an
// asset under the older system that carries its own depreciation).
struct MoneyColumn
{
    const char* field;
    // Null where there is no such counterpart; pick in Row then falls back to field.
    const char* otherField;
};

// The order has to match the headings written by Head, since cells carry no names. m_columns has
// room for five entries, which this list fills.
constexpr MoneyColumn kCurrentColumns[] = {
    {"PRIORSEC179", nullptr}, {"PRIORBONUS", nullptr}, {"PRIOR", "OTHPRIOR"},
    {"CYSEC179REP", nullptr}, {"BONUSDEPR", nullptr},
};
constexpr MoneyColumn kStateColumns[] = {
    {"STATEPRIORSEC179", nullptr},
    {"PRIORSTATEDEPRREP", nullptr},
    {"STATECYSEC179REP", nullptr},
};

// Serves one call of Build: the sums start at zero in the member initializers, and the text is
// moved out at the end. The writing methods append to m_out in document order, so the order of
// their calls is the order of the page.
class DepreciationPage
{
public:
    DepreciationPage(CFormManager* forms, int page) : m_forms(forms), m_page(page) {}
    std::string Build(int sortColumn);

private:
    void Head();
    void Row(CFormCopy* asset, CFormCopy* source);
    void Subtotals(bool last);
    void Totals();
    void Amortization(int sortColumn);
    // On the future-years page this would give the current-year count; Row, Subtotals and Totals
    // branch to the yearly amounts before asking.
    size_t ColumnCount() const { return m_page == kState ? std::size(kStateColumns) : std::size(kCurrentColumns); }
    const MoneyColumn& Column(size_t i) const { return m_page == kState ? kStateColumns[i] : kCurrentColumns[i]; }

    CFormManager* m_forms;
    int m_page;
    std::string m_out;
    // Per business and for the page: basis, the money columns (at most five), and the
    // amount columns (current depreciation, or the five years).
    int64_t m_basis = 0, m_totalBasis = 0;
    std::array<int64_t, 5> m_columns{}, m_totalColumns{};
    std::array<int64_t, kYears> m_amounts{}, m_totalAmounts{};
};

std::string DepreciationPage::Build(int sortColumn)
{
    std::vector<CFormCopy*> assets;
    AppendCopies(m_forms, "USWDEPR", assets);
    if (m_page != kState)
        AppendCopies(m_forms, "USWACRS", assets);
    SortAssets(assets, sortColumn);
    Head();
    CFormCopy* business = nullptr;
    bool any = false;
    for (CFormCopy* asset : assets) {
        CFormCopy* owner = GrandParent(asset);
        if (!owner)
            continue;
        // asset stays the copy that is sorted, grouped and linked to; source is the copy whose
        // fields are printed. They can differ on the future-years page alone, when USWDEPRREPORT
        // yields a linked copy for a USWDEPR asset. If one of the lookups fails, the asset's own
        // fields are used.
        CFormCopy* source = asset;
        if (m_page == kFutureYears && m_forms) {
            char name[kModuleNameSize] = {};
            m_forms->GetFormName(name, asset->GetFormId());
            if (CompareTextNoCase(name, "USWDEPR") == 0)
                if (const WORD report = m_forms->FindForm("USWDEPRREPORT"))
                    if (CFormCopy* linked = m_forms->GetLinkedCopy(report, asset))
                        source = linked;
        }
        // The finished business must be subtotalled before the next Row, because Subtotals also
        // clears the sums that Row adds to. The first asset has no business before it, hence the
        // null check inside.
        if (owner != business) {
            if (business)
                Subtotals(false);
            business = owner;
            // The span is the table's full width: 7 lead columns, 5 money columns and 1 amount
            // make 13; 6 leads, 5 years and the remaining life make 12; the state page has 7, 3
            // and 1, so 11.
            m_out += m_page == kCurrentYear   ? "<TR><TD COLSPAN=13 ALIGN=CENTER>"
                     : m_page == kFutureYears ? "<TR><TD COLSPAN=12 ALIGN=CENTER>"
                                              : "<TR><TD COLSPAN=11 ALIGN=CENTER>";
            m_out += CopyLink(owner) + EscapeReportText(ReportText(source, "BUSNAME")) + "</A></TD></TR>\r\n";
        }
        any = true;
        Row(asset, source);
    }
    // The last business has no successor to trigger its subtotals, and Totals would miss its
    // amounts without them.
    if (any)
        Subtotals(true);
    Totals();
    if (m_page != kState)
        Amortization(sortColumn);
    m_out += kReportPageTail;
    // Comes after the last row, since source may point to a linked copy until then.
    if (m_forms)
        m_forms->ReleaseLinkedCopies();
    return std::move(m_out);
}

void DepreciationPage::Head()
{
    // The sort:1 and sort:2 links carry the numbers that SortAssets takes as sortColumn. A heading
    // added or removed here needs the same change in Row, Subtotals, Totals and the spans in
    // Build.
    if (m_page == kCurrentYear) {
        m_out += "<HTML>\r\n<HEAD><TITLE>2007 Depreciation Summary</TITLE></HEAD>\r\n<BODY>\r\n<CENTER>\r\n<TABLE "
                 "BORDER=0><TR><TD ALIGN=CENTER><H2>2007 Depreciation Summary</H2></TR><TR><TD>\r\n";
        m_out += "<FONT SIZE=2>\r\n<TABLE BORDER=1 CELLPADDING=2 COLS=13>\r\n";
        m_out += "<TR><TH><a href=\"sort:1\">Asset Name</a></TH><TH><a href=\"sort:2\">Date "
                 "Acquired</a></TH><TH>Life</TH><TH>Convention</TH><TH>Method</TH><TH>Business Use "
                 "Percentage</TH><TH>Cost or Basis</TH><TH>Prior Section 179</TH><TH>Prior Bonus "
                 "Depreciation</TH><TH>Prior Depr</TH><TH>Current Section 179</TH><TH>Current Bonus "
                 "Depr</TH><TH>Current Depreciation</TH></TR>\r\n";
    } else if (m_page == kFutureYears) {
        m_out +=
            "<HTML>\r\n<HEAD><TITLE>Future Years Depreciation Summary</TITLE></HEAD>\r\n<BODY>\r\n<CENTER>\r\n<TABLE "
            "BORDER=0><TR><TD ALIGN=CENTER><H2> Future Years Depreciation Summary</H2></TD></TR>";
        m_out += "<TR><TD>\r\n<FONT SIZE=2>\r\n<TABLE BORDER=1 CELLPADDING=2 COLS=7 ALIGN=CENTER>\r\n";
        m_out += "<TR><TH><a href=\"sort:1\">Asset Name</a></TH><TH><a href=\"sort:2\">Date "
                 "Acquired</a></TH><TH>Life</TH><TH>Convention</TH><TH>Method</TH><TH>Cost or Basis</TH>";
        m_out += YearHeadings("&nbsp;&nbsp;&nbsp;</TH>&nbsp;&nbsp;&nbsp;");
        m_out += "<TH>Remaining Life</TH></TR>\r\n";
    } else {
        m_out +=
            "<HTML>\r\n<HEAD><TITLE>2007 State Depreciation Summary</TITLE></HEAD>\r\n<BODY>\r\n<CENTER>\r\n<TABLE "
            "BORDER=0><TR><TD ALIGN=CENTER><H2>2007 State Depreciation Summary<BR><FONT SIZE=2>CA, DC, HI, IN, KY, "
            "MD, ME, NH, NJ, PA, RI, WI - Allow $25,000 in Section 179 Expense</FONT><BR><FONT SIZE=2>AZ, CT, ID, "
            "MA, SC - Allow $125,000 in Section 179 Expense</FONT><BR><FONT SIZE=2>IA, MS, NY, VA - Allows the GO "
            "ZONE max of $225,000 in Section 179 Expense</FONT><BR><FONT SIZE=2>AR, GA - Allow $112,000 in "
            "Section 179 Expense</FONT></H2></TD></TR><TR><TD>\r\n";
        m_out += "<FONT SIZE=2>\r\n<TABLE BORDER=1 CELLPADDING=2 COLS=11>\r\n";
        m_out += "<TR></TH><TH><a href=\"sort:1\">Asset Name</a></TH><TH><a href=\"sort:2\">Date "
                 "Acquired</a></TH><TH>Life</TH><TH>Convention</TH><TH>Method</TH><TH>Business Use "
                 "Percentage</TH><TH>Cost or Basis</TH><TH>Prior Section 179</TH><TH>State Prior Depreciation When "
                 "Different</TH><TH>Current Section 179</TH><TH>Current Depreciation</TH></TR>\r\n";
    }
}

void DepreciationPage::Row(CFormCopy* asset, CFormCopy* source)
{
    char formName[kModuleNameSize] = {};
    m_forms->GetFormName(formName, asset->GetFormId());
    // An asset under the older system with depreciation of its own shows those fields.
    const bool other =
        m_page != kState && CompareTextNoCase(formName, "USWACRS") == 0 && ReportMoney(asset, "OTHDEPR") > 0;
    // Falls back to the plain name when a column has no counterpart, so one row can mix OTHPRIOR
    // with PRIORSEC179.
    const auto pick = [&](const char* plain, const char* otherName) { return other && otherName ? otherName : plain; };
    m_out +=
        "<TR><TD>" + CopyLink(asset) + TextOrBlank(EscapeReportText(ReportText(source, "ASSETNAME"))) + "</A></TD>";
    m_out += ReportCell("CENTER", TextOrBlank(ReportText(source, "DPIS")));
    // A federal asset's period and method as its depreciation goes by them (listed
    // property used 50% or less: straight line over its ADS period), where it says.
    const bool shown = m_page != kState && HasReportField(source, "VIEWMETHOD");
    // The presence of VIEWMETHOD decides for life and method together, so the two cells follow the
    // same rule. It outranks the older-system fields, and the state page stays with LIFE.
    const char* lifeField = m_page == kState ? "LIFE" : shown ? "VIEWLIFE" : pick("LIFE", "OTHLIFE");
    const std::string life = ReportText(source, lifeField);
    m_out += ReportCell("RIGHT", life.empty() ? "&nbsp;" : ReportInteger(source, lifeField));
    m_out += ReportCell("CENTER", TextOrBlank(EscapeReportText(ReportText(source, pick("CONV", "OTHCONV")))));
    const char* methodField = shown ? "VIEWMETHOD" : pick("METHOD", "OTHMETH");
    m_out += ReportCell("CENTER", TextOrBlank(EscapeReportText(ReportText(source, methodField))));
    if (m_page != kFutureYears) {
        // A form without the field prints as 100 percent; a field that exists but is empty prints
        // blank.
        if (!HasReportField(source, "VIEWPER")) {
            m_out += ReportCell("CENTER", "100.000000%");
        } else {
            const std::string percent = ReportText(source, "VIEWPER");
            m_out += ReportCell("CENTER", percent.empty() ? "&nbsp;" : EscapeReportText(percent) + "%");
        }
    }
    const int64_t basis = ReportMoney(source, "BASIS");
    m_out += ReportCell("RIGHT", ReportWholeMoneyText(basis));
    m_basis += basis;
    if (m_page != kFutureYears)
        for (size_t i = 0; i < ColumnCount(); ++i) {
            const char* field = pick(Column(i).field, Column(i).otherField);
            // A column the form lacks prints 0 and adds nothing, which keeps the row at full
            // width.
            if (!HasReportField(source, field)) {
                m_out += "<TD ALIGN=RIGHT>0</TD>";
                continue;
            }
            const int64_t amount = ReportMoney(source, field);
            m_columns[i] += amount;
            m_out += ReportMoneyCell(amount);
        }
    // Lives for one row, so the years of an asset share it and assets don't affect each other.
    BasisLimit limit{basis};
    if (m_page == kFutureYears) {
        for (int k = 0; k < kYears; ++k) {
            // The years go through the limit in order, since each uses up basis the next can't
            // have. The sums take the limited amount, so the column adds up to its subtotal.
            const int64_t amount = limit.Apply(ReportMoney(source, "NYDEPR", YearRow(k)));
            m_amounts[size_t(k)] += amount;
            m_out += ReportMoneyCell(amount);
        }
        m_out += ReportCell("RIGHT", ReportInteger(source, "YRSREMAIN"));
    } else {
        // A single call caps the amount at the basis: a basis of 300 with a depreciation of 450
        // prints 300.
        const int64_t amount =
            limit.Apply(ReportMoney(source, m_page == kState ? "STATEDEPR" : pick("DEPR", "OTHDEPR")));
        m_amounts[0] += amount;
        m_out += ReportMoneyCell(amount);
    }
    m_out += "</TR>\r\n";
}

void DepreciationPage::Subtotals(bool last)
{
    // The label covers the columns ahead of the basis: five on the future-years page, six
    // elsewhere because of the percentage column.
    m_out += m_page == kFutureYears ? "<TR><TD COLSPAN=5 ALIGN=RIGHT><I><b>SUBTOTALS &nbsp;</b></I></TD>"
                                    : "<TR><TD COLSPAN=6 ALIGN=RIGHT><I><b>SUBTOTALS &nbsp;</b></I></TD>";
    m_out += ReportMoneyCell(m_basis);
    m_totalBasis += m_basis;
    if (m_page == kFutureYears) {
        for (size_t k = 0; k < kYears; ++k) {
            m_out += ReportMoneyCell(m_amounts[k]);
            m_totalAmounts[k] += m_amounts[k];
        }
        m_out += last ? "<TD>&nbsp</TD>" : "<TD ALIGN=RIGHT>&nbsp</TD>";
    } else {
        for (size_t i = 0; i < ColumnCount(); ++i) {
            m_out += ReportMoneyCell(m_columns[i]);
            m_totalColumns[i] += m_columns[i];
        }
        m_out += ReportMoneyCell(m_amounts[0]);
        m_totalAmounts[0] += m_amounts[0];
    }
    m_out += "</TR>\r\n";
    m_basis = 0;
    m_columns = {};
    m_amounts = {};
}

// Closes both the asset table and the layout table around it. Without assets it still prints a row
// of zeros.
void DepreciationPage::Totals()
{
    m_out += m_page == kFutureYears ? "<TR><TD COLSPAN=5 ALIGN=RIGHT><I><b>TOTALS &nbsp;</b></I></TD>"
                                    : "<TR><TD COLSPAN=6 ALIGN=RIGHT><I><b>TOTALS &nbsp;</b></I></TD>";
    m_out += ReportMoneyCell(m_totalBasis);
    if (m_page == kFutureYears) {
        for (size_t k = 0; k < kYears; ++k)
            m_out += ReportMoneyCell(m_totalAmounts[k]);
        m_out += "<TD>&nbsp</TD>";
    } else {
        for (size_t i = 0; i < ColumnCount(); ++i)
            m_out += ReportMoneyCell(m_totalColumns[i]);
        m_out += ReportMoneyCell(m_totalAmounts[0]);
    }
    m_out += "</TR></TABLE>\r\n</FONT>\r\n</TD>\r\n</TR>\r\n</TABLE>\r\n";
}

// The amortized assets: the same grouping and order, amounts not limited to the basis.
void DepreciationPage::Amortization(int sortColumn)
{
    std::vector<CFormCopy*> copies;
    AppendCopies(m_forms, "USWAMORT", copies);
    SortAssets(copies, sortColumn);
    if (copies.empty())
        return;
    const bool future = m_page == kFutureYears;
    m_out += "<br><CENTER><TABLE BORDER=0><TR><TD ALIGN=CENTER><H2><b>";
    m_out += future ? "Future Years" : "2007";
    m_out += " Amortization Summary</b></H2></TD></TR><TR><TD>\r\n<FONT SIZE=2>\r\n";
    if (!future) {
        m_out +=
            "<TABLE BORDER=1 CELLPADDING=2 COLS=11>\r\n<TR><TH>Asset Name</TH><TH>Date "
            "Acquired</TH><TH>Life(Years)</TH><TH>Convention</TH><TH>Method</TH><TH>Business Use "
            "Percentage</TH><TH>Cost or Basis</TH><TH>Prior Expenditure</TH><TH>Prior Amortization</TH><TH>Current "
            "Expenditure</TH><TH>Current Amortization</TH></TR>\r\n";
    } else {
        m_out += "<TABLE BORDER=1 CELLPADDING=2 COLS=8>\r\n<TR><TH>Asset Name</TH><TH>Date "
                 "Acquired</TH><TH>Life(Years)</TH><TH>Convention</TH><TH>Method</TH><TH>Cost or Basis</TH>";
        m_out += YearHeadings("&nbsp;&nbsp;&nbsp;</TH>");
        m_out += "<TH>Remaining Life</TH></TR>\r\n";
    }
    constexpr const char* kAmortColumns[] = {"AMORTPRIOREXP", "PRIOR", "AMORTCYEXP", "AMORT"};
    // basis, then four money columns (current year) or five years (future years)
    std::array<int64_t, 6> sums{}, totals{};
    const size_t columns = future ? kYears : std::size(kAmortColumns);
    const char* subtotalLabel = future ? "<TR><TD COLSPAN=5 ALIGN=RIGHT><I><b>SUBTOTALS &nbsp;</b></I></TD>"
                                       : "<TR><TD COLSPAN=6 ALIGN=RIGHT><I><b>SUBTOTALS &nbsp;</b></I></TD>";
    // Does for this table what Subtotals does for the other: write, carry into totals, clear. Its
    // sums are local, so amortized amounts stay out of the depreciation totals.
    const auto subtotals = [&] {
        m_out += subtotalLabel;
        // Slot 0 is the basis, so the loop runs one past the column count: 0 to 5 for five years,
        // 0 to 4 for the four money columns.
        for (size_t i = 0; i <= columns; ++i) {
            m_out += ReportMoneyCell(sums[i]);
            totals[i] += sums[i];
        }
        if (future)
            m_out += "<TD>&nbsp</TD>";
        m_out += "</TR>\r\n";
        sums = {};
    };
    CFormCopy* business = nullptr;
    for (CFormCopy* copy : copies) {
        CFormCopy* owner = GrandParent(copy);
        if (!owner)
            continue;
        if (owner != business) {
            if (business)
                subtotals();
            business = owner;
            m_out += future ? "<TR><TD COLSPAN=14 ALIGN=CENTER>" : "<TR><TD COLSPAN=11 ALIGN=CENTER>";
            m_out += CopyLink(owner) + EscapeReportText(ReportText(copy, "BUSNAME")) + "</A></TD></TR>\r\n";
        }
        m_out +=
            "<TR><TD>" + CopyLink(copy) + TextOrBlank(EscapeReportText(ReportText(copy, "ASSETNAME"))) + "</A></TD>";
        m_out += ReportCell("CENTER", TextOrBlank(ReportText(copy, "DPIS")));
        m_out += ReportCell("RIGHT", ReportText(copy, "LIFE").empty() ? "&nbsp;" : ReportInteger(copy, "LIFE"));
        // Convention and method are fixed text here, as is the full business use below; the form
        // isn't asked for them.
        m_out += "<TD ALIGN=CENTER>Month</TD><TD ALIGN=CENTER>SL</TD>";
        if (!future)
            m_out += "<TD ALIGN=CENTER>100.000000%</TD>";
        const int64_t basis = ReportMoney(copy, "BASIS");
        m_out += ReportMoneyCell(basis);
        sums[0] += basis;
        for (size_t i = 0; i < columns; ++i) {
            // Every row has its five year cells, whatever its remaining life.
            const int64_t amount =
                future ? ReportMoney(copy, "NYAMORT", YearRow(int(i))) : ReportMoney(copy, kAmortColumns[i]);
            sums[i + 1] += amount;
            m_out += ReportMoneyCell(amount);
        }
        if (future)
            m_out += ReportCell("RIGHT", ReportInteger(copy, "YRSREMAIN"));
        m_out += "</TR>\r\n";
    }
    // business is still null when no copy had an owner; the subtotal row is then left out and the
    // totals show zero.
    if (business)
        subtotals();
    m_out += future ? "<TR><TD COLSPAN=5 ALIGN=RIGHT><I><b>TOTALS &nbsp;</b></I></TD>"
                    : "<TR><TD COLSPAN=6 ALIGN=RIGHT><I><b>TOTALS &nbsp;</b></I></TD>";
    for (size_t i = 0; i <= columns; ++i)
        m_out += ReportMoneyCell(totals[i]);
    if (future)
        m_out += "<TD>&nbsp</TD>";
    m_out += "</TR>\r\n</TABLE>\r\n</FONT>\r\n</TD>\r\n</TR>\r\n</TABLE>\r\n</CENTER>\r\n";
}

} // namespace

int CompareAssetsByName(CFormCopy* a, CFormCopy* b)
{
    int result = 0;
    if (CompareBusinesses(a, b, result))
        return result;
    return CompareTextNoCase(ReportText(a, "ASSETNAME"), ReportText(b, "ASSETNAME"));
}

int CompareAssetsByDate(CFormCopy* a, CFormCopy* b)
{
    int result = 0;
    if (CompareBusinesses(a, b, result))
        return result;
    // Equal dates answer -1 in both directions, so neither copy is told to go behind the other.
    // That suits a sort that exchanges on a positive answer; std::sort needs a strict order and
    // could not use this rule.
    return ReportDate(b, "DPIS") < ReportDate(a, "DPIS") ? 1 : -1;
}

int CompareAssetsByCopy(CFormCopy* a, CFormCopy* b)
{
    int result = 0;
    if (CompareBusinesses(a, b, result))
        return result;
    // The arguments are swapped: if b comes ahead of a, then a belongs after it and the answer is
    // 1.
    return CompareFormAndCopy(b, a) < 0 ? 1 : -1;
}

std::string BuildDepreciationReport(CModuleManager* modules, int page, int sortColumn)
{
    // An unknown page number yields an empty string, not a page without rows.
    if (page != kCurrentYear && page != kFutureYears && page != kState)
        return {};
    CTaxModule* federal = modules ? modules->GetFederal() : nullptr;
    // Without a module manager or a federal return the builder gets a null form manager, which
    // Build checks before its own direct uses.
    DepreciationPage builder(federal ? federal->GetFormManager() : nullptr, page);
    return builder.Build(sortColumn);
}
