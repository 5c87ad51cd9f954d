// Filing electronically: Form 8453 (the declaration a filer who does not sign with a
// PIN signs and mails), the direct deposit of Form 1040, lines 73b to 73d, and the
// checks the filing step's pages make of the bank account and of the self-select PIN
// signature. Line numbers are those of the 2007 forms.

#include "modules/federal/Federal.h"
#include "modules/federal/FederalFields.h"
#include "modules/federal/FederalTax.h"

#include "modules/kit/DayNumber.h"
#include "modules/kit/TaxSchedule.h"

#include <cctype>

using namespace modulekit;
using namespace federal;

namespace {

bool AllDigits(const std::string& text)
{
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool HasRefund(CCalc& c)
{
    return c.FormMoney("USF1040", "RefundOwe") > 0;
}

bool Joint(CCalc& c)
{
    return FilingStatus(c) == 2;
}

// A self-select PIN is any five digits but 00000.
bool GoodPin(const std::string& pin)
{
    return pin.size() == 5 && AllDigits(pin) && pin != "00000";
}

// A date of birth the IRS can match: a real date, typed as month, day and year, of a
// person born by the end of the tax year.
bool GoodBirthDate(const std::string& text)
{
    int32_t day = 0;
    return ParseDateText(text.c_str(), 0, day) && day >= DayNumberOf(1, 1, 1890) && day <= DayNumberOf(31, 12, 2007);
}

// The direct deposit shown on Form 1040: only a refund goes to the account.
bool DepositsRefund(CCalc& c)
{
    return HasRefund(c) && c.FormCheck("USFInterview", "DirectDeposit");
}

bool UsesAccount(CCalc& i)
{
    return (i.Check("DirectDeposit") && HasRefund(i)) ||
           (i.Check("DebitYes") && i.FormMoney("USF1040", "RefundOwe") < 0);
}

// A routing number is nine digits, the first two 01 to 12 or 21 to 32, whose digits
// weighted 3, 7, 1 in turn add up to a multiple of ten. The first rule it breaks is the
// one the bank account's page names.
enum class RoutingProblem
{
    None,
    NotNineDigits,
    FirstTwoDigits,
    CheckDigit,
};

RoutingProblem RoutingNumberProblem(const std::string& number)
{
    if (number.size() != 9 || !AllDigits(number))
        return RoutingProblem::NotNineDigits;
    const int prefix = (number[0] - '0') * 10 + (number[1] - '0');
    if (!((prefix >= 1 && prefix <= 12) || (prefix >= 21 && prefix <= 32)))
        return RoutingProblem::FirstTwoDigits;
    constexpr int kWeights[] = {3, 7, 1};
    int sum = 0;
    for (size_t i = 0; i < number.size(); ++i)
        sum += (number[i] - '0') * kWeights[i % 3];
    return sum % 10 == 0 ? RoutingProblem::None : RoutingProblem::CheckDigit;
}

// The account is used and its routing number breaks the rule.
bool RoutingBreaks(CCalc& i, RoutingProblem rule)
{
    return UsesAccount(i) && RoutingNumberProblem(i.Text("BankRouting")) == rule;
}

// An account number is up to 17 letters and digits, without blanks or hyphens.
bool IsValidAccountNumber(const std::string& number)
{
    if (number.empty() || number.size() > 17)
        return false;
    for (const char c : number)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace

// ---- Form 8453 (2007), U.S. Individual Income Tax Transmittal for an IRS e-file Return ----

const FieldDef k8453Fields[] = {
    {.name = "Names", .type = FIELD_TEXT, .flags = kShown, .caption = "Your name(s)"},
    {.name = "SSN", .type = FIELD_SSN, .flags = kShown, .caption = "Your social security number"},
    {.name = "SPSSN", .type = FIELD_SSN, .flags = kShown, .caption = "Spouse's social security number"},
    Amount("L1", kShown | FLD_WHOLEDOLLARS, "1 Total income (Form 1040, line 22)"),
    Amount("L2", kShown | FLD_WHOLEDOLLARS, "2 Adjusted gross income (Form 1040, line 37)"),
    Amount("L3", kShown | FLD_WHOLEDOLLARS, "3 Total tax (Form 1040, line 63)"),
    Amount("L4", kShown | FLD_WHOLEDOLLARS, "4 Federal income tax withheld (Form 1040, line 64)"),
    Amount("L5", kShown | FLD_WHOLEDOLLARS, "5 Refund (Form 1040, line 73a) or amount you owe (line 75)"),
    {.name = "L6a", .type = FIELD_CHECK, .flags = kShown, .caption = "6a The refund is deposited directly"},
    {.name = "L6b", .type = FIELD_CHECK, .flags = kShown, .caption = "6b No direct deposit of the refund"},
    {.name = "L6c", .type = FIELD_CHECK, .flags = kShown, .caption = "6c The amount owed is withdrawn"},
    {},
};

const RuleDef kEFileRules[] = {
    // Form 1040, lines 73b to 73d
    {"USF1040", "L73b", [](CCalc& c) { return DepositsRefund(c) ? c.FormText("USFInterview", "BankRouting") : ""; }},
    {"USF1040", "L73cChecking",
     [](CCalc& c) -> int64_t { return DepositsRefund(c) && c.FormCheck("USFInterview", "BankChecking"); }},
    {"USF1040", "L73cSavings",
     [](CCalc& c) -> int64_t { return DepositsRefund(c) && c.FormCheck("USFInterview", "BankSavings"); }},
    {"USF1040", "L73d", [](CCalc& c) { return DepositsRefund(c) ? c.FormText("USFInterview", "BankAccount") : ""; }},
    // The bank account, checked only when it is used: a refund deposited, or an amount
    // owed withdrawn.
    {"USFInterview", "BankRoutingBad",
     [](CCalc& i) -> int64_t {
         return UsesAccount(i) && RoutingNumberProblem(i.Text("BankRouting")) != RoutingProblem::None;
     }},
    {"USFInterview", "BankRoutingNotNine",
     [](CCalc& i) -> int64_t { return RoutingBreaks(i, RoutingProblem::NotNineDigits); }},
    {"USFInterview", "BankRoutingPrefixBad",
     [](CCalc& i) -> int64_t { return RoutingBreaks(i, RoutingProblem::FirstTwoDigits); }},
    {"USFInterview", "BankRoutingCheckBad",
     [](CCalc& i) -> int64_t { return RoutingBreaks(i, RoutingProblem::CheckDigit); }},
    {"USFInterview", "BankAccountBad",
     [](CCalc& i) -> int64_t { return UsesAccount(i) && !IsValidAccountNumber(i.Text("BankAccount")); }},
    {"USFInterview", "BankTypeMissing",
     [](CCalc& i) -> int64_t { return UsesAccount(i) && !i.Check("BankChecking") && !i.Check("BankSavings"); }},
    {"USFInterview", "DebitDateMissing",
     [](CCalc& i) -> int64_t { return UsesAccount(i) && !HasRefund(i) && i.Number("DebitDate") == 0; }},
    {"USFInterview", "BankIncomplete",
     [](CCalc& i) -> int64_t {
         return i.Check("BankRoutingBad") || i.Check("BankAccountBad") || i.Check("BankTypeMissing") ||
                i.Check("DebitDateMissing");
     }},
    {"USFInterview", "BankFixRouting",
     [](CCalc& i) -> int64_t { return i.Check("BankRoutingBad") && !i.Check("DebitDateMissing"); }},
    {"USFInterview", "BankFixAccount",
     [](CCalc& i) -> int64_t {
         return i.Check("BankAccountBad") && !i.Check("DebitDateMissing") && !i.Check("BankRoutingBad");
     }},
    {"USFInterview", "BankFixType",
     [](CCalc& i) -> int64_t {
         return i.Check("BankTypeMissing") && !i.Check("DebitDateMissing") && !i.Check("BankRoutingBad") &&
                !i.Check("BankAccountBad");
     }},
    // The self-select PINs: the taxpayer's, and the spouse's on a joint return.
    {"USFInterview", "PINTPBad", [](CCalc& i) -> int64_t { return !GoodPin(i.Text("eftpsspin")); }},
    {"USFInterview", "PINSPBad", [](CCalc& i) -> int64_t { return Joint(i) && !GoodPin(i.Text("efspsspin")); }},
    {"USFInterview", "PINTPBirthMissing", [](CCalc& i) -> int64_t { return !GoodBirthDate(i.Text("eftpbdate")); }},
    {"USFInterview", "PINSPBirthMissing",
     [](CCalc& i) -> int64_t { return Joint(i) && !GoodBirthDate(i.Text("efspbdate")); }},
    // The date signed is the signer's to give; a date given is a real one, month/day/year.
    {"USFInterview", "PINDateBad",
     [](CCalc& i) -> int64_t {
         const std::string date = i.Text("efdate");
         int32_t day = 0;
         return !date.empty() && !ParseDateText(date.c_str(), 0, day);
     }},
    {"USFInterview", "PINReady",
     [](CCalc& i) -> int64_t {
         return !i.Check("PINTPBad") && !i.Check("PINSPBad") && !i.Check("PINTPBirthMissing") &&
                !i.Check("PINSPBirthMissing") && !i.Check("PINDateBad");
     }},
    {"USFInterview", "FeeFromRefundOK",
     [](CCalc& i) -> int64_t { return i.FormMoney("USF1040", "RefundOwe") > 75'00; }},
    // Form 8453
    {"USF8453", "Names", CombinedNames},
    {"USF8453", "SSN", [](CCalc& f) { return f.FormText("USF1040", "SSN"); }},
    {"USF8453", "SPSSN",
     [](CCalc& f) { return FilingStatus(f) == 2 || FilingStatus(f) == 3 ? f.FormText("USF1040", "SPSSN") : ""; }},
    {"USF8453", "L1", [](CCalc& f) { return RoundCentsToDollars(f.FormMoney("USF1040", "L22")); }},
    {"USF8453", "L2", [](CCalc& f) { return RoundCentsToDollars(f.FormMoney("USF1040", "L37")); }},
    {"USF8453", "L3", [](CCalc& f) { return RoundCentsToDollars(f.FormMoney("USF1040", "L63")); }},
    {"USF8453", "L4", [](CCalc& f) { return RoundCentsToDollars(f.FormMoney("USF1040", "L64")); }},
    {"USF8453", "L5",
     [](CCalc& f) { return RoundCentsToDollars(f.FormMoney("USF1040", HasRefund(f) ? "L73a" : "L75")); }},
    {"USF8453", "L6a", [](CCalc& f) -> int64_t { return DepositsRefund(f); }},
    {"USF8453", "L6b", [](CCalc& f) -> int64_t { return HasRefund(f) && !DepositsRefund(f); }},
    {"USF8453", "L6c",
     [](CCalc& f) -> int64_t {
         return f.FormMoney("USF1040", "RefundOwe") < 0 && f.FormCheck("USFInterview", "DebitYes");
     }},
    {},
};
