#include "print/PaymentSchedule.h"

#include "core/Helpers.h"
#include "core/TaxDate.h"
#include "print/CalculatorMath.h"
#include "print/ReportCells.h"

#include <cstring>
#include <fmt/format.h>

namespace {

std::string Money(int64_t cents)
{
    return FormatMoney(0, cents);
}

// The interest of one period on a balance, rounded half away from zero to the cent.
int64_t PeriodInterest(long double rate, int64_t balance)
{
    return ClampCalculatorResult(RoundHalfAway(static_cast<double>(rate * balance)));
}

// The date of the next row: the next month (or the same month of the next year), on
// the wanted day or the last day of a shorter month.
CTaxDate NextDate(const CTaxDate& date, bool monthly, int wantedDay)
{
    int month = date.GetMonth();
    int year = date.GetYear();
    if (monthly) {
        if (++month > 12) {
            month = 1;
            ++year;
        }
    } else {
        ++year;
    }
    return CTaxDate(std::min(wantedDay, DaysInMonth(month, year)), month, year);
}

struct Totals
{
    int64_t amount = 0;
    int64_t interest = 0;
    int64_t third = 0;

    void Add(int64_t a, int64_t i, int64_t c)
    {
        amount += a;
        interest += i;
        third += c;
    }
    std::string Cells() const
    {
        return "<TD>$" + Money(amount) + "<TD>$" + Money(interest) + "<TD>$" + Money(third) + "<TD>&nbsp;</TR>\r\n";
    }
};

std::string SubtotalRow(int year, Totals& subtotal)
{
    std::string row = fmt::format("<TR ALIGN=RIGHT><TD COLSPAN=2><I>{} Subtotals &nbsp;</I>", year) + subtotal.Cells();
    subtotal = Totals();
    return row;
}

std::string Description(const CalculatorRecord& record)
{
    return std::string(record.description, strnlen(record.description, sizeof record.description));
}

} // namespace

std::string ScheduleTitle(const CalculatorRecord& record, int page)
{
    return (page == kPaymentSchedulePage ? "Payment Schedule for " : "Deposit Schedule for ") + Description(record);
}

std::string BuildScheduleText(const CalculatorRecord& record, int page)
{
    const bool loan = page == kPaymentSchedulePage;
    const bool monthly = record.frequency == 1;
    CTaxDate date(record.firstDate > 0 ? record.firstDate : 0);
    const bool dated = date.IsDate();
    const int wantedDay = dated ? date.GetDay() : 0;
    int64_t payment = loan ? ComputeLoanPayment(record) : record.amount;
    int64_t balance = loan ? record.amount : record.beginningBalance;
    int periods = 0;
    const long double rate = CalculatorPeriodRate(record, periods);
    const int rows = loan ? periods : periods + 1;
    const std::string title = EscapeReportText(ScheduleTitle(record, page));
    const std::string rateText = fmt::format("{:.4f}", record.rate * 100);

    std::string out = "<HTML><HEAD><TITLE>" + title +
                      "</TITLE></HEAD>\r\n<BODY><CENTER>\r\n<P><H2><FONT COLOR=\"#000000\">" + title +
                      "</FONT></H2><P>\r\n<TABLE BORDER=1 CELLPADDING=4>\r\n<TR><TH>No.";
    if (dated)
        out += "<TH>Date";
    if (loan)
        out += "<TH>Payment<TH>Interest<BR><FONT SIZE=-1>(" + rateText + "%)</FONT><TH>Principal<TH>Balance</TR>\r\n";
    else
        out += "<TH>Deposit<TH>Interest<BR><FONT SIZE=-1>(" + rateText +
               "%)</FONT><TH>Deposit +<BR>Interest<TH>Balance</TR>\r\n";
    out += dated ? "<TR ALIGN=RIGHT><TD COLSPAN=5>" : "<TR ALIGN=RIGHT><TD COLSPAN=4>";
    out += "<I>Beginning Balance &nbsp;</I><TD>$" + Money(balance) + "</TR>\r\n";

    const int64_t futureValue = loan ? 0 : ComputeFutureValue(record);
    Totals subtotal, total;
    for (int k = 1; k <= rows; ++k) {
        const bool last = k == rows;
        int64_t amount = 0, interest = 0, third = 0;
        if (!loan) {
            // Deposits come at the start of each period; the last row brings the
            // interest that makes the balance the future value the calculator shows.
            if (last) {
                interest = futureValue - balance;
            } else {
                interest = k == 1 ? 0 : PeriodInterest(rate, balance);
                amount = payment;
            }
            third = amount + interest;
            balance += third;
        } else {
            if (balance < payment)
                payment = balance;
            interest = PeriodInterest(rate, balance);
            if (last) {
                // The last payment clears what is left, so the loan ends at 0.
                third = balance;
                amount = balance + interest;
            } else {
                amount = payment;
                third = payment - interest;
            }
            balance = std::max<int64_t>(balance - third, 0);
        }
        subtotal.Add(amount, interest, third);
        total.Add(amount, interest, third);
        out += "<TR ALIGN=RIGHT><TD ALIGN=LEFT>" + (!loan && last ? std::string("&nbsp;") : std::to_string(k));
        if (dated) {
            out += "<TD ALIGN=CENTER>" + date.GetText();
            date = NextDate(date, monthly, wantedDay);
        }
        out += "<TD>$" + Money(amount) + "<TD>$" + Money(interest) + "<TD>$" + Money(third) + "<TD>$" + Money(balance) +
               "</TR>\r\n";
        if (dated && monthly && date.GetMonth() == 1)
            out += SubtotalRow(date.GetYear() - 1, subtotal);
    }
    if (dated && monthly && date.GetMonth() != 1)
        out += SubtotalRow(date.GetYear(), subtotal);
    out += dated ? "<TR ALIGN=RIGHT><TD COLSPAN=2>" : "<TR ALIGN=RIGHT><TD>";
    out += "<I>Totals &nbsp;</I>" + total.Cells() + "</TABLE></CENTER></BODY></HTML>";
    return out;
}
