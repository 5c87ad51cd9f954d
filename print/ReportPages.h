#pragma once
// The report pages: one numbering of the summaries generated from the return (1, 2, 7,
// 16, 17, 18), the pages read from the program's page archives (22, 25-28, and the
// filing instructions of a module, 30 and 31) and the pages with nothing to show
// (3-6, 8-15). The report pane, the page dialog and the Print Center's report
// printing all get their text here.

#include "platform/system/Constants.h"

#include <string>

class CModuleManager;

// The page text; moduleIndex (1 the federal module) is used by pages 30 and 31 only,
// sortColumn by the summaries. A number without a page gives an empty text.
std::string BuildReportPage(CModuleManager* modules, int page, BYTE moduleIndex, int sortColumn);
// A summary (1, 2, 7, 16, 17, 18) sorted by a column of its heading (the "sort:N" links);
// an empty text for any other page.
std::string BuildSortedReportPage(CModuleManager* modules, int page, int sortColumn);
// The title of a report of the report pane (1-7, 16-18), or "".
const char* ReportTitle(int report);
// One page of a page archive, run through the page preprocessor: "Archive Name/Page.htm"
// (or "\"), "%20" for blanks, an optional "#anchor". Empty when anything is missing.
std::string LoadArchivePage(const char* link);
