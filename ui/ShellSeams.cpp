/*
 * Holds one replaceable callback for each service the shell borrows, with a setter that fills the
 * slot and a caller that runs it. A caller tests its slot at each call, so a handler installed
 * later takes effect at once, and installing again replaces the earlier one. Handing a setter an
 * empty function brings the fallback back: doing nothing, a neutral value, or, for the module
 * reset and printing, the code written here.
 */
#include "ui/ShellSeams.h"

#include "core/HostShell.h"
#include "core/LogFile.h"
#include "core/ReturnDataFile.h"
#include "core/TaxModule.h"

#include <cstdio>

namespace {

// The static is built on first use, so a setter called during another source's static
// initialisation still finds a constructed slot. The reference lets setter and caller work on the
// same object.
std::function<void(const std::string&)>& HelpHandler()
{
    static std::function<void(const std::string&)> handler;
    return handler;
}

std::function<void()>& BrowserHandler()
{
    static std::function<void()> handler;
    return handler;
}

std::function<UpperPaneState()>& PaneQuery()
{
    static std::function<UpperPaneState()> query;
    return query;
}

std::function<BOOL(CTaxModule&)>& ResetHandler()
{
    static std::function<BOOL(CTaxModule&)> handler;
    return handler;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    // A text shorter than the prefix never matches, since compare clips the range to the text:
    // "DL" against "DL_CA_" gives false.
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

void SetProgramHelpHandler(std::function<void(const std::string&)> handler)
{
    HelpHandler() = std::move(handler);
}

void ShowProgramHelpAt(const std::string& topic)
{
    if (HelpHandler())
        HelpHandler()(topic);
}

void SetBrowserDialogHandler(std::function<void()> handler)
{
    BrowserHandler() = std::move(handler);
}

void ShowBrowserDialog()
{
    if (BrowserHandler())
        BrowserHandler()();
}

void SetUpperPaneQuery(std::function<UpperPaneState()> query)
{
    PaneQuery() = std::move(query);
}

UpperPaneState QueryUpperPane()
{
    // The fallback state has kind Other, a null view and both module indexes 0, so it reports
    // nothing that would hold back a removal.
    return PaneQuery() ? PaneQuery()() : UpperPaneState{};
}

void SetResetModuleDataHandler(std::function<BOOL(CTaxModule&)> handler)
{
    ResetHandler() = std::move(handler);
}

BOOL ResetModuleData(CTaxModule& module)
{
    // An installed handler replaces the whole reset: neither the deletion nor the fresh start
    // below runs after it.
    if (ResetHandler())
        return ResetHandler()(module);
    // Entry names are upper case, so a plain comparison of the prefixes finds them. The
    // prefixes end with the separator, so that one module's name never takes the
    // details of another whose name begins with it.
    const std::string details = "DL_" + module.GetName() + "_";
    const std::string notes = "DN_" + module.GetName() + "_";
    // For a module named "CA", "DL_CA_1" and "DN_CA_1" go, while "DL_CAX_1" stays.
    theReturnFile.DeleteEntries(
        [&](const std::string& name) { return StartsWith(name, details) || StartsWith(name, notes); });
    // A module without a form manager only loses its detail entries.
    if (CFormManager* forms = module.GetFormManager())
        forms->NewReturnData();
    return TRUE;
}

namespace {

std::function<void(const std::string&)>& SummaryHandler()
{
    static std::function<void(const std::string&)> handler;
    return handler;
}

std::function<void(const std::string&)>& UpdateHandler()
{
    static std::function<void(const std::string&)> handler;
    return handler;
}

struct DownloadHandlers
{
    std::function<BOOL()> w2Import;
    std::function<int()> gainsDownload;
};

DownloadHandlers& Downloads()
{
    static DownloadHandlers handlers;
    return handlers;
}

std::function<void()>& ReminderHandler()
{
    static std::function<void()> handler;
    return handler;
}

std::function<bool()>& PrintHandler()
{
    static std::function<bool()> handler;
    return handler;
}

} // namespace

void SetTaxSummaryHandler(std::function<void(const std::string&)> handler)
{
    SummaryHandler() = std::move(handler);
}

void ShowTaxSummaryFor(const std::string& stateName)
{
    if (SummaryHandler())
        SummaryHandler()(stateName);
}

void SetAutoUpdateHandler(std::function<void(const std::string&)> handler)
{
    UpdateHandler() = std::move(handler);
}

void RunAutoUpdate(const std::string& argument)
{
    if (UpdateHandler())
        UpdateHandler()(argument);
}

void SetDownloadHandlers(std::function<BOOL()> w2Import, std::function<int()> gainsDownload)
{
    // Both slots are assigned together, so an empty argument clears that download's earlier
    // handler.
    Downloads() = {std::move(w2Import), std::move(gainsDownload)};
}

BOOL RunElectronicW2Import()
{
    return Downloads().w2Import ? Downloads().w2Import() : FALSE;
}

int RunGainsKeeperDownload()
{
    return Downloads().gainsDownload ? Downloads().gainsDownload() : 0;
}

void SetUpdateReminderHandler(std::function<void()> handler)
{
    ReminderHandler() = std::move(handler);
}

void ShowUpdateReminder()
{
    if (ReminderHandler())
        ReminderHandler()();
}

void SetPrintReturnHandler(std::function<bool()> handler)
{
    PrintHandler() = std::move(handler);
}

bool PrintReturnDirect()
{
    // The handler's answer is final: a false from it does not lead to the message below.
    if (PrintHandler())
        return PrintHandler()();
    constexpr char kCannotPrint[] = "Unable to print the return: this version of Brelix cannot print yet.";
    HostShell().Log(kLogError, kCannotPrint);
    std::fprintf(stderr, "%s\n", kCannotPrint);
    return false;
}
