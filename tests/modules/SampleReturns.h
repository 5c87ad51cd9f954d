#pragma once
// Returns worked by hand that the tests of several federal forms start from; their 2007
// figures are worked in FederalCalcTest's table.

class CFormManager;

// Single, one W-2 of 45,000 with 5,800 withheld: AGI 45,000, taxable 36,250, total tax
// 5,493, a refund of 307.
void SingleWithOneW2(CFormManager* federal);
// Head of household, one child who qualifies for the child tax credit, a W-2 of 40,000
// with 2,000 withheld: taxable 25,350, tax 3,246 less the child tax credit of 1,000, total
// tax 2,246, 246 owed.
void HeadOfHouseholdOwing(CFormManager* federal);
// Married filing jointly: wages 52,000 (6,100 withheld) and the spouse's 38,500 (4,200
// withheld), 600 of interest on Schedule B, two children who qualify for the child tax
// credit. AGI 91,100, taxable 66,800, tax 9,554 less the child tax credit of 2,000 (AGI
// below 110,000), total tax 7,554, payments 10,300, a refund of 2,746.
void JointWithTwoChildren(CFormManager* federal);
// Single, a business with a net profit of 54,000 (Schedule C: 60,000 less 5,000 of
// supplies and 1,000 of utilities): self-employment tax 7,630 (7,629.96 in whole
// dollars), AGI 50,185, tax 6,780, total tax 14,410.
void SelfEmployed(CFormManager* federal);
