/*
 * Turns a report number into HTML text from one of three sources: the builders that compute
 * summaries, the page archives, or a bare page with just a title. BuildReportPage picks the
 * source, and BuildSortedReportPage serves a new sorting of a summary. LoadArchivePage resolves an
 * "archive/page" link, reads the entry and runs it through the preprocessor with the global module
 * manager. Failures in finding a page come back as an empty text, not as a message.
 */
#include "print/ReportPages.h"

#include "core/Helpers.h"
#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "html/HelpArchive.h"
#include "interview/preprocessor/PageContext.h"
#include "platform/system/Text.h"
#include "print/DepreciationReport.h"
#include "print/DisposalReport.h"

#include <cstring>

namespace {

struct ArchivePage
{
    int page;
    const char* link;
};

// The links are written as LoadArchivePage takes them, archive name first; their letter case does
// not matter, since it upper-cases them.
constexpr ArchivePage kArchivePages[] = {
    {22, "Federal Instructions/TRENDORA.htm"}, {25, "Program Help/accuracy.htm"},
    {26, "Federal Instructions/pycomp.htm"},   {27, "Federal Instructions/jtvssep.htm"},
    {28, "Federal Instructions/average.htm"},
};

// Pages that the link dispatcher opens but nothing in the return fills: a whole page
// under its title, with nothing in it.
struct EmptyPage
{
    int page;
    const char* title;
};

constexpr EmptyPage kEmptyPages[] = {
    {3, "Electronic Filing Error Report"},
    {4, "Electronic Filing Error Report"},
    {5, "Partner List"},
    {6, "Partner Distributive Share"},
    {8, "Adjusted Gross Income"},
    {9, "Self-Employment Tax"},
    {10, "Estimated Tax Payments"},
    {11, "Contact Information"},
    {12, "Mailing Instructions"},
    {13, "Billing"},
    {14, "Fees"},
    {15, "Return Summary"},
};

// For a state module named "CA", page 31 gives "CA Instructions/CAFilingInst.htm" and page 30
// gives "CA instructions/CAWEFFilingInst.htm". The module must not be null.
std::string FilingInstructionsLink(CTaxModule* module, int page)
{
    const std::string& name = module->GetName();
    if (page == 31)
        return module->IsStateModule() ? name + " Instructions/" + name + "FilingInst.htm"
                                       : "Federal Instructions/USWFilingInst.htm";
    return name == "FEDERAL" ? "Federal Instructions/USWEFFilingInst.htm"
                             : name + " instructions/" + name + "WEFFilingInst.htm";
}

} // namespace

const char* ReportTitle(int report)
{
    switch (report) {
    case 1:
        return "2007 Depreciation Summary";
    case 2:
        return "Future Years Depreciation Summary";
    case 7:
        return "2007 Disposal Summary";
    case 16:
        return "2007 Short Term Capital Gains Summary";
    case 17:
        return "2007 Long Term Capital Gains Summary";
    case 18:
        return "2007 State Depreciation Summary";
    default:
        // The table also holds pages 8 to 15; the limit of 7 leaves those without a title here.
        for (const EmptyPage& empty : kEmptyPages)
            if (empty.page == report && report <= 7)
                return empty.title;
        return "";
    }
}

std::string BuildReportPage(CModuleManager* modules, int page, BYTE moduleIndex, int sortColumn)
{
    switch (page) {
    case 1:
    case 2:
    case 18:
        return BuildDepreciationReport(modules, page, sortColumn);
    case 7:
        // Disposals start out sorted by column 2 whatever sortColumn holds; another column goes
        // through BuildSortedReportPage.
        return BuildDisposalReport(modules, 7, 2);
    case 16:
    case 17:
        return BuildCapitalGainsReport(modules, page, sortColumn);
    case 30:
    case 31: {
        CTaxModule* module = modules ? modules->GetModule(moduleIndex) : nullptr;
        return module ? LoadArchivePage(FilingInstructionsLink(module, page).c_str()) : std::string();
    }
    default:
        break;
    }
    for (const ArchivePage& archive : kArchivePages)
        if (archive.page == page)
            return LoadArchivePage(archive.link);
    // Pages 3 to 6 are in the table for their titles, but the limit of 8 makes them fall through
    // to the empty text.
    for (const EmptyPage& empty : kEmptyPages)
        if (empty.page == page && page >= 8)
            return std::string("<HTML>\r\n<HEAD><TITLE>") + empty.title +
                   "</TITLE></HEAD>\r\n<BODY>\r\n</BODY>\r\n</HTML>\r\n";
    return {};
}

std::string BuildSortedReportPage(CModuleManager* modules, int page, int sortColumn)
{
    if (page == 7)
        return BuildDisposalReport(modules, 7, sortColumn);
    if (page == 16 || page == 17)
        return BuildCapitalGainsReport(modules, page, sortColumn);
    // Any number other than 7, 16 and 17 goes to the depreciation builder, so the caller must pass
    // a summary's number.
    return BuildDepreciationReport(modules, page, sortColumn);
}

std::string LoadArchivePage(const char* link)
{
    // Entries are looked up in upper case, so links may be written in any case. A null link
    // becomes an empty text, has no separator and ends below.
    const std::string upper = MakeUpper(link ? link : "");
    char separator = 0;
    if (upper.find('/') != std::string::npos)
        separator = '/';
    else if (upper.find('\\') != std::string::npos)
        separator = '\\';
    else
        return {};
    const std::string archiveName = GetToken(upper, 1, separator);
    std::string page = GetToken(upper, 2, separator);
    if (page.empty())
        return {};
    ReplaceAll(page, "%20", " ");
    // Cuts the anchor, then the extension from the first dot on: "Federal
    // Instructions/average.htm#top" ends up as entry "FILE_AVERAGE" of archive "FEDERAL
    // INSTRUCTIONS". When the mark is absent, find gives npos and substr keeps the whole text.
    page = page.substr(0, page.find('#'));
    page = page.substr(0, page.find('.'));
    // The archive is named, never a path: nothing outside the program folder is read.
    CHelpArchive archive;
    std::string text;
    if (!archive.OpenHelpSet(archiveName) || !archive.ReadEntry("FILE_" + page, text) || text.empty())
        return {};
    CPageContext context;
    context.SetModuleManager(&theModuleManager);
    std::string out;
    context.Preprocess(out, text.c_str());
    // Ends the string at its first zero character, so that its size matches the text that C string
    // functions see.
    out.resize(std::strlen(out.c_str()));
    return out;
}
