#pragma once
// The federal tax law the stand-in module figures with, by tax year (2007 for the
// return, 2008 for the forms that look ahead: the tax calculator and Form W-4), and the
// readings of the return that several of the module's forms share.

#include "modules/kit/Calc.h"
#include "modules/kit/TaxSchedule.h"

#include <string>

namespace federal {

// Filing statuses: 1 single, 2 married filing jointly, 3 married filing separately,
// 4 head of household, 5 qualifying widow(er). Tables by status keep index 0 unused.
struct TaxYearFigures
{
    int year;
    const modulekit::TaxBracket* schedules[6];
    int64_t standardDeduction[6];
    // The additional standard deduction for each box of line 39a (age 65, blind).
    int64_t additionalMarried;   // married and qualifying widow(er)
    int64_t additionalUnmarried; // single and head of household
    // A filer someone else can claim: the larger of the minimum and earned income plus
    // the addition, at most the basic standard deduction.
    int64_t dependentMinimum;
    int64_t dependentEarnedAddition;
    int64_t exemption;
    int64_t exemptionThreshold[6];
    int64_t itemizedThreshold;         // AGI above which itemized deductions shrink
    int64_t itemizedThresholdSeparate; // the same, married filing separately
    // The part of the exemption phase-out and of the itemized-deduction limit that
    // applies this year: two thirds in 2006 and 2007, one third in 2008 and 2009.
    int64_t phaseOutNumerator;
    int64_t phaseOutDenominator;
    int64_t socialSecurityWageBase;
    // The child tax credit for each qualifying child, cut by $50 for each $1,000 or part
    // of $1,000 of modified AGI above the status's threshold; the additional (refundable)
    // credit reaches 15% of the earned income above the floor.
    int64_t childCredit;
    int64_t childCreditThreshold[6];
    int64_t additionalChildCreditFloor;
};

extern const TaxYearFigures k2007;
extern const TaxYearFigures k2008;

// Below this taxable income the 2007 return takes its tax from the Tax Table.
inline constexpr int64_t kTaxTableLimit = 100'000'00;
// Net earnings from self-employment below this owe no self-employment tax.
inline constexpr int64_t kSelfEmploymentMinimum = 400'00;

int64_t Positive(int64_t cents);

// ---- The law, for any year ----

// The rate schedule's tax on the whole taxable income, rounded to whole dollars.
int64_t ScheduleIncomeTax(const TaxYearFigures& year, int status, int64_t taxable);
// The tax of the 2007 return: the Tax Table (the middle of its $50 line, $25 below
// $3,000) below $100,000, the rate schedule from there on.
int64_t IncomeTax2007(int status, int64_t taxable);
// The 2007 Qualified Dividends and Capital Gain Tax Worksheet (Form 1040 line 44), in
// whole dollars as the worksheet is filled in. The return has no qualified dividends (the
// stand-in's Form 1040 has no line 9b) and no investment interest expense of Form 4952,
// so lines 2, 4, 5 and 6 add nothing to line 3, the net capital gain: line 6 is line 3.
// A gain's part that ordinary income leaves below the top of the status's 15% bracket is
// taxed at 5%, the rest at 15%; the other income (line 7) as the Tax Table or the Tax
// Computation Worksheet taxes it. Line 19, Form 1040 line 44, is the smaller of that
// total and the regular tax on all taxable income.
struct CapitalGainTaxLines
{
    int64_t taxable = 0;       // 1: Form 1040 line 43
    int64_t gain = 0;          // 3: the net capital gain
    int64_t ordinary = 0;      // 7: line 1 less line 6
    int64_t lowRateTop = 0;    // 8: the smaller of line 1 and the status's top of the 5% rate
    int64_t ordinaryBelow = 0; // 9: the smaller of lines 7 and 8
    int64_t lowRatePart = 0;   // 10: line 8 less line 9, taxed at the low rate (11)
    int64_t lowRateTax = 0;    // 11
    int64_t gainTaxed = 0;     // 12: the smaller of lines 1 and 6
    int64_t highRatePart = 0;  // 14: line 12 less line 13 (line 10), taxed at 15% (15)
    int64_t highRateTax = 0;   // 15
    int64_t ordinaryTax = 0;   // 16: the tax on line 7
    int64_t total = 0;         // 17: lines 11, 15 and 16
    int64_t regularTax = 0;    // 18: the tax on line 1
    int64_t tax = 0;           // 19: the smaller of lines 17 and 18
};
// The top of the 5% rate by status (index 0 unused): the top of the 15% bracket.
inline constexpr int64_t kCapitalGainLowRateTop2007[6] = {0, 31'850'00, 63'700'00, 31'850'00, 42'650'00, 63'700'00};
CapitalGainTaxLines CapitalGainTax2007(int status, int64_t taxable, int64_t netCapitalGain);
// The same worksheet by the 2008 law, for the tax calculator: the low rate is 0% up to
// the top of the status's 2008 15% bracket, and the rest of the taxable income is taxed
// by the 2008 rate schedules.
inline constexpr int64_t kCapitalGainLowRateTop2008[6] = {0, 32'550'00, 65'100'00, 32'550'00, 43'650'00, 65'100'00};
CapitalGainTaxLines CapitalGainTax2008(int status, int64_t taxable, int64_t netCapitalGain);
// The tax of Form 1040 line 44: the worksheet's with a net capital gain, otherwise the
// Tax Table's or the Tax Computation Worksheet's.
int64_t Line44Tax2007(int status, int64_t taxable, int64_t netCapitalGain);
// The rate (in percent) of the schedule's bracket that the last dollar falls in.
double MarginalRate(const TaxYearFigures& year, int status, int64_t taxable);
int64_t StandardDeduction(const TaxYearFigures& year, int status, int boxes, bool claimedAsDependent,
                          int64_t earnedIncome);
// count exemptions, less the phase-out above the status's threshold: 2% for each
// $2,500 ($1,250 married filing separately) or part of it, of which the year's share
// applies.
int64_t ExemptionAmount(const TaxYearFigures& year, int status, int64_t count, int64_t agi);
// What the itemized-deduction limit takes from total: the smaller of 3% of the AGI
// above the threshold and 80% of the deductions it reaches (all but notLimited:
// medical, investment interest, casualty losses), of which the year's share applies.
int64_t ItemizedReduction(const TaxYearFigures& year, int status, int64_t agi, int64_t total, int64_t notLimited);
// Schedule A line 13 (2007 Mortgage Insurance Premiums Deduction Worksheet): the qualified
// mortgage insurance premiums paid, in full up to an AGI of $100,000 ($50,000 married
// filing separately), above it less 10% for each $1,000 ($500) or part of it, so nothing
// above $109,000 ($54,500).
inline constexpr int64_t kMortgageInsuranceThreshold = 100'000'00;
inline constexpr int64_t kMortgageInsuranceThresholdSeparate = 50'000'00;
int64_t MortgageInsuranceDeduction(int status, int64_t premiums, int64_t agi);
// 92.35% of the net profit; nothing below $400.
int64_t NetEarnings(int64_t profit);
// 12.4% up to the wage base less social security wages already taxed, 2.9% of all.
// Form 1040 line 13 from the net of Schedule D line 16 (2007 Schedule D, line 21): a gain
// as it stands; a loss allowed up to $3,000, $1,500 married filing separately.
inline constexpr int64_t kCapitalLossLimit = 3'000'00;
inline constexpr int64_t kCapitalLossLimitSeparate = 1'500'00;
int64_t CapitalGainOrAllowedLoss(int status, int64_t net);

int64_t SelfEmploymentTax(const TaxYearFigures& year, int64_t netEarnings, int64_t socialSecurityWages);
// Schedule SE, one for each person who owes the tax: line 5, the tax in whole dollars as
// the schedule shows it (Form 1040 line 58 adds the schedules' line 5), and line 6, the
// deduction for one-half of it (Form 1040 line 27): half of line 5 as shown, rounded to
// whole dollars, halves up (a tax of 10,315 deducts 5,158).
int64_t ScheduleSETax(int64_t tax);
int64_t ScheduleSEDeduction(int64_t tax);

// The Child Tax Credit Worksheet up to its line 6, before the tax limits it: the credit
// for the qualifying children less the phase-out over the modified AGI.
int64_t ChildTaxCreditBeforeLimit(const TaxYearFigures& year, int status, int64_t children, int64_t modifiedAgi);
// Form 8812: of unused, the credit the tax left unused, the part that 15% of earned
// income above the floor reaches, or with three or more children the larger of that and
// the social security and Medicare taxes paid (withheld, and half the self-employment
// tax) less the earned income credit and excess social security tax (none here).
int64_t AdditionalChildTaxCredit(const TaxYearFigures& year, int64_t unused, int64_t children,
                                 int64_t earnedIncome, int64_t socialSecurityTaxes);

// ---- Readings of this year's return ----

int FilingStatus(CCalc& c); // a return without a status is figured as single
// Schedule D from the return's sales themselves, so that they are right whether or not
// the schedule's copy has been worked out yet in a pass: line 15 (the long-term sales'
// net), line 16 (all sales' net), and the net capital gain the tax worksheet taxes at the
// capital gain rates, the smaller of lines 15 and 16 when both are gains.
int64_t ScheduleDLine15(CCalc& c);
int64_t ScheduleDLine16(CCalc& c);
int64_t NetCapitalGain(CCalc& c);
int BoxesChecked(CCalc& c); // line 39a
int64_t EarnedIncome(CCalc& c);
int64_t ExemptionCount(CCalc& c); // line 6d
int64_t DependentCount(CCalc& c); // the dependents listed on line 6c
// A row of line 6c holds a dependent when it names one (the rows line 6d counts).
bool IsListedDependent(CCalc& c, WORD row);
// What keeps a dependent from being a qualifying child for the child tax credit of the
// year: being 17 or older at its end (born before the first of January sixteen years
// before it: 1991 for 2007), or a relationship that never qualifies (a parent). A date
// of birth or relationship not given rules nobody out (the alerts ask for them), nor
// does "Other relative", who may be a niece, a nephew, a half or step brother or sister.
bool TooOldForChildCredit(CCalc& c, WORD row, int year);
bool RelationshipRulesOutChildCredit(CCalc& c, WORD row);
// The qualifying children of the 2007 child tax credit: the dependents of line 6c whose
// column (4) box is checked and who are not ruled out by age or relationship.
bool IsQualifyingChild(CCalc& c, WORD row);
int64_t QualifyingChildCount(CCalc& c);
// The social security and Medicare taxes withheld on a W-2 (boxes 4 and 6).
int64_t W2SocialSecurityAndMedicareTax(CCalc& w);
// A W-2's figures (a W-2c under it corrects them) and whose they are.
int64_t W2Wages(CCalc& w);
int64_t W2Withholding(CCalc& w);
int64_t W2SocialSecurityWages(CCalc& w);
int64_t TaxpayerW2Wages(CCalc& w);
int64_t SpouseW2Wages(CCalc& w);
int64_t TaxpayerW2Withholding(CCalc& w);
int64_t SpouseW2Withholding(CCalc& w);
// The state and local income tax withheld (boxes 17 and 19 of every state row).
int64_t W2StateAndLocalTax(CCalc& w);
// Box 17 of the W-2's rows for one state (its postal code, in any case).
int64_t W2StateTaxFor(CCalc& w, const std::string& state);
int64_t TaxpayerW2StateAndLocalTax(CCalc& w);
int64_t SpouseW2StateAndLocalTax(CCalc& w);
int64_t TaxpayerSocialSecurityWages(CCalc& w);
int64_t SpouseSocialSecurityWages(CCalc& w);
int64_t TaxpayerW2SocialSecurityAndMedicareTax(CCalc& w);
int64_t SpouseW2SocialSecurityAndMedicareTax(CCalc& w);
// A Schedule C's net profit and whose it is.
int64_t BusinessProfit(CCalc& b);
int64_t TaxpayerProfit(CCalc& b);
int64_t SpouseProfit(CCalc& b);

// Whether a W-2 or a Schedule C belongs on this return: the taxpayer's always, one marked
// as the spouse's on a joint return only (a separate return holds the taxpayer's own
// income; the alerts name a spouse's one left out).
bool OnThisReturn(CCalc& copy);
bool SpouseCopyLeftOut(CCalc& copy);
// A figure of a W-2 or a Schedule C on this return, none of one left out.
template <NumberRule Figure> int64_t OnReturn(CCalc& copy)
{
    return OnThisReturn(copy) ? Figure(copy) : 0;
}

std::string Upper(std::string text);
std::string JoinNames(const std::string& first, const std::string& middle, const std::string& last);
// The names as the return shows them ("Dana & Sam Lee").
std::string CombinedNames(CCalc& c);
// The filing status in words.
std::string FilingStatusName(int status);

} // namespace federal
