#include "tests/modules/SampleReturns.h"

#include "tests/modules/ModuleHarness.h"

void SingleWithOneW2(CFormManager* f)
{
    Select(f, "USF1040", "FS1");
    EnterW2(f, "45,000.00", "5,800.00");
}

void HeadOfHouseholdOwing(CFormManager* f)
{
    Select(f, "USF1040", "FS4");
    EnterW2(f, "40,000.00", "2,000.00");
    EnterDependent(f, 1, "Cara Jones", true);
}

void JointWithTwoChildren(CFormManager* f)
{
    Select(f, "USF1040", "FS2");
    EnterW2(f, "52,000.00", "6,100.00");
    EnterW2(f, "38,500.00", "4,200.00", true);
    NewCopy(f, "USSchB");
    Enter(f, "USSchB", "INTAMT", "600.00", 1);
    EnterDependent(f, 1, "Anna Smith", true);
    EnterDependent(f, 2, "Ben Smith", true);
}

void SelfEmployed(CFormManager* f)
{
    Select(f, "USF1040", "FS1");
    CFormCopy* business = NewCopy(f, "USSCHC");
    Enter(FieldOf(business, "L1"), "60,000.00");
    Enter(FieldOf(business, "L22"), "5,000.00");
    Enter(FieldOf(business, "L25"), "1,000.00");
}
