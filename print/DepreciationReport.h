#pragma once
// The depreciation summaries of the federal return as one HTML page each: the current
// year (page 1), the five following years (page 2) and the state amounts (page 18),
// the assets grouped by business with subtotals and totals; pages 1 and 2 end with the
// amortized assets.

#include <string>

class CFormCopy;
class CModuleManager;

// sortColumn: 1 by asset name, 2 by date placed in service, 3 by form and copy; any
// other value keeps the order of collection (the businesses always come first).
std::string BuildDepreciationReport(CModuleManager* modules, int page, int sortColumn);

// Above 0 when asset copy a belongs after b (first by business, then by the rule).
int CompareAssetsByName(CFormCopy* a, CFormCopy* b);
int CompareAssetsByDate(CFormCopy* a, CFormCopy* b);
int CompareAssetsByCopy(CFormCopy* a, CFormCopy* b);
