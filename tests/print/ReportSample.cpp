#include "tests/print/ReportSample.h"

#include "tests/modules/ModuleHarness.h"

#include <gtest/gtest.h>

namespace {

CFormCopy* Child(CFormManager* forms, const char* form, CFormCopy* parent)
{
    CFormCopy* copy = NewCopy(forms, form);
    EXPECT_NE(copy, nullptr) << form;
    if (copy && parent)
        copy->SetParent(parent, 1);
    return copy;
}

CFormCopy* Asset(CFormManager* forms, CFormCopy* form4562, const std::string& name, const std::string& placed,
                 const std::string& basis, const char* life, const char* method = "200DB",
                 const char* convention = "HY")
{
    CFormCopy* asset = Child(forms, "USWDEPR", form4562);
    Enter(FieldOf(asset, "ASSETNAME"), name);
    Enter(FieldOf(asset, "DPIS"), placed);
    Enter(FieldOf(asset, "BASIS"), basis);
    Enter(FieldOf(asset, "LIFE"), life);
    Enter(FieldOf(asset, "METHOD"), method);
    Enter(FieldOf(asset, "CONV"), convention);
    return asset;
}

CFormCopy* Gain(CFormManager* forms, const std::string& what, const std::string& acquired, const std::string& sold,
                const std::string& sales, const std::string& basis, bool wash = false)
{
    CFormCopy* gain = Child(forms, "USDCAPGAIN", nullptr);
    Enter(FieldOf(gain, "PROPERTY"), what);
    Enter(FieldOf(gain, "ACQUIRED"), acquired);
    Enter(FieldOf(gain, "SOLD"), sold);
    Enter(FieldOf(gain, "SALES"), sales);
    Enter(FieldOf(gain, "BASIS"), basis);
    if (wash) {
        // Ticked by the user, which the module's own mark (the broker's) does not undo.
        FieldOf(gain, "YESWASHSALE")->SetCheck(1);
        FieldOf(gain, "YESWASHSALE")->SetFlag(FLD_ENTRYMARK, TRUE);
        FieldOf(gain, "YESWASHSALE")->Changed();
    }
    return gain;
}

} // namespace

ReportSample EnterReportSample(CFormManager* forms)
{
    ReportSample sample;
    sample.design = Child(forms, "USSCHC", nullptr);
    Enter(FieldOf(sample.design, "BUSNAME"), "Reyes Design");
    CFormCopy* designAssets = Child(forms, "USF4562", sample.design);
    sample.rentals = Child(forms, "USSCHC", nullptr);
    Enter(FieldOf(sample.rentals, "BUSNAME"), "Reyes Rentals");
    CFormCopy* rentalAssets = Child(forms, "USF4562", sample.rentals);

    // 5-year, 200% DB, half-year, first year: 20% of 3,000 = 600.
    Asset(forms, designAssets, "Laptop", "3/15/2007", "3,000.00", "5");
    // 7-year straight line, mid-quarter, placed in the fourth quarter: 1,200 / 7 x 1.5/12
    // = 21.43 this year, then 1,178.57 / 6.875 = 171.43 a year.
    Asset(forms, designAssets, "Desk", "11/10/2007", "1,200.00", "7", "SL", "MQ");
    // 3-year, third year: 14.81% of 900 = 133.29 after 700.02 (33.33% + 44.45%).
    sample.printer = Asset(forms, designAssets, "Printer", "6/1/2005", "900.00", "3");
    Enter(FieldOf(sample.printer, "PRIOR"), "700.02");
    // Section 179 of 1,000 leaves 1,500 to depreciate: 20% = 300.
    CFormCopy* camera = Asset(forms, designAssets, "Camera", "2/1/2007", "2,500.00", "5");
    Enter(FieldOf(camera, "CYSEC179REP"), "1,000.00");
    // Second year of 5-year property: 32% of 20,000 = 6,400 after 4,000.
    sample.van = Asset(forms, rentalAssets, "Van", "1/10/2006", "20,000.00", "5");
    Enter(FieldOf(sample.van, "PRIOR"), "4,000.00");

    // 9,000 over 15 years from July 2006: 50 a month; 6 months before 2007.
    CFormCopy* startup = Child(forms, "USWAMORT", designAssets);
    Enter(FieldOf(startup, "ASSETNAME"), "Start-up costs");
    Enter(FieldOf(startup, "DPIS"), "7/1/2006");
    Enter(FieldOf(startup, "LIFE"), "15");
    Enter(FieldOf(startup, "BASIS"), "9,000.00");
    Enter(FieldOf(startup, "AMORTCYEXP"), "1,234.99");

    // The van sold for 12,000: basis 20,000 less 10,400 depreciated, a gain of 2,400.
    CFormCopy* vanSale = Child(forms, "USDBUSASSDEPR", sample.van);
    Enter(FieldOf(vanSale, "SOLD"), "12/1/2007");
    Enter(FieldOf(vanSale, "SALES"), "12,000.00");
    // The printer sold for 150: 900 less 833.31 depreciated, a gain of 83.31.
    CFormCopy* printerSale = Child(forms, "USDBUSASSDEPR", sample.printer);
    Enter(FieldOf(printerSale, "SOLD"), "8/15/2007");
    Enter(FieldOf(printerSale, "SALES"), "150.00");
    // A forklift on no worksheet: fully depreciated, sold for 3,000.
    CFormCopy* forklift = Child(forms, "USDBUSASS", nullptr);
    Enter(FieldOf(forklift, "PROPERTY"), "Old forklift");
    Enter(FieldOf(forklift, "ACQUIRED"), "4/1/2001");
    Enter(FieldOf(forklift, "SOLD"), "5/5/2007");
    Enter(FieldOf(forklift, "SALES"), "3,000.00");
    Enter(FieldOf(forklift, "BASIS"), "8,000.00");
    Enter(FieldOf(forklift, "DEPR"), "8,000.00");

    Gain(forms, "100 sh Acme", "2/1/2007", "9/1/2007", "5,000.00", "4,000.00");                // short, +1,000
    Gain(forms, "50 sh Birch <Class A> & Co", "3/1/2005", "6/1/2007", "2,000.00", "2,500.00"); // long, -500
    Gain(forms, "20 sh Cedar", "5/1/2007", "7/1/2007", "500.00", "800.00", true);              // wash sale: 0
    Gain(forms, "Bond fund", "3/15/2006", "3/15/2007", "1,000.00", "900.00"); // one year exactly: short
    return sample;
}
