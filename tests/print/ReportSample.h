#pragma once
// A stand-in return for the reports: two businesses with assets under several methods
// and conventions, section 179 and an amortized cost; sales of depreciated and other
// business assets; capital gains short and long term, with a wash sale. The figures the
// reports must show are worked out by hand in ReportSample.cpp.

#include "core/TaxModuleInterface.h"

struct ReportSample
{
    CFormCopy* design = nullptr;  // Schedule C "Reyes Design"
    CFormCopy* rentals = nullptr; // Schedule C "Reyes Rentals"
    CFormCopy* printer = nullptr; // an asset of the design business, sold
    CFormCopy* van = nullptr;     // the rental business's asset, sold
};

ReportSample EnterReportSample(CFormManager* forms);
