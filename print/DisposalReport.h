#pragma once
// The disposal summary (page 7: business assets sold during the year, grouped by the
// records they belong to, then those attached to none) and the capital-gains summaries
// (page 16 short term, 17 long term), as HTML pages built from the federal return.

#include <string>

class CFormCopy;
class CModuleManager;

// sortColumn 2 by date sold, 3 by copy, any other value by asset name.
std::string BuildDisposalReport(CModuleManager* modules, int page, int sortColumn);
// sortColumn 1 by description, 2 by date sold, any other value the copies' order.
std::string BuildCapitalGainsReport(CModuleManager* modules, int page, int sortColumn);

int CompareGainsByProperty(CFormCopy* a, CFormCopy* b);
int CompareGainsByDate(CFormCopy* a, CFormCopy* b);
int CompareDisposalsByProperty(CFormCopy* a, CFormCopy* b);
int CompareDisposalsByDate(CFormCopy* a, CFormCopy* b);
int CompareDisposalsByCopy(CFormCopy* a, CFormCopy* b);
