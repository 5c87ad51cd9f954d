/*
 * Routes a page button's command name to what runs it. FindPageCommand turns the name into a table
 * row, and the row's action says whether the interview view acts itself or a family does. For a
 * family row, RunFamilyCommand calls the handler that SetPageCommandHandler stored for that
 * family, or shows the message from NotAvailableMessage. The table is constant, while the handlers
 * are shared state that can be installed, replaced or removed at run time.
 */
#include "interview/PageCommands.h"

#include "platform/system/Modal.h"

#include <array>
#include <cctype>

namespace {

using A = PageCommandAction;
using F = PageCommandFamily;

// A row the view runs itself. The family is fixed to View, so the action alone decides what
// happens.
constexpr PageCommandRow Own(const char* name, PageCommandAction action)
{
    return {name, action, F::View};
}
// A row that another part runs. The action is fixed to Family, which tells the caller to go by the
// family instead.
constexpr PageCommandRow Of(const char* name, PageCommandFamily family)
{
    return {name, A::Family, family};
}

// The order is the order of comparison; the first name that matches runs.
constexpr PageCommandRow kRows[] = {
    Own("IDC_CONTINUE", A::Continue),
    Of("IDC_GETEFSTATUS", F::EFile),
    Own("IDC_LEFTOFF", A::LeftOff),
    Own("IDC_COMPARE", A::CompareChart),
    Of("IDC_CANCELPIGGYBACK", F::EFile),
    Own("IDC_DELETEFORM", A::DeleteForm),
    Of("IDC_IMPORTOFX", F::Downloads),
    Of("IDC_IMPORT_W2", F::Downloads),
    Of("IDC_ASPUPLOAD", F::EFile),
    Of("IDC_ASPUPLOAD2", F::EFile),
    Of("IDC_CREATETRANSEFFILE", F::EFile),
    Of("IDC_CREATEEFFILE", F::EFile),
    Of("IDC_TRANSEFFILELATER", F::EFile),
    Of("IDC_TESTFOREFMAX", F::EFile),
    Of("IDC_ENTEREFIN", F::EFile),
    Of("IDC_VIEWNYDEPR", F::Reports),
    Of("IDC_VIEWSTATEDEPR", F::Reports),
    Of("IDC_VIEWDEPRSUM", F::Reports),
    Of("IDC_VIEWDISPSUM", F::Reports),
    Of("IDC_VIEWSTCAPGAINS", F::Reports),
    Of("IDC_VIEWLTCAPGAINS", F::Reports),
    Of("IDC_VIEWPARTNERLIST", F::Reports),
    Of("IDC_VIEWPARTNERDETAILS", F::Reports),
    Of("IDC_VIEWLOANCALC", F::Calculators),
    Of("IDC_VIEWSAVINGSCALC", F::Calculators),
    Of("IDC_UPDATES", F::Updates),
    Own("IDC_SAVERETURN", A::SaveReturn),
    Own("IDC_STEP6", A::Step6),
    Own("ID_BACK", A::Back),
    Own("IDC_BACKUP", A::Backup),
    Of("IDC_PRINT8453", F::Print),
    Of("IDC_PRINTUSWRALAPP", F::Print),
    Of("IDC_PRINTTRENDORA", F::Reports),
    Of("IDC_EFQUALIFY", F::EFile),
    Of("IDC_PRINTSTATERETURN", F::PrintCenter),
    Of("IDC_EFPRINTSTATERETURN", F::PrintCenter),
    Of("IDC_PRINTW4", F::Print),
    Of("IDC_PRINTFORM", F::Print),
    Of("IDC_FAFSA", F::Print),
    Own("IDC_STATEPLANNER", A::Continue),
    Own("IDC_LIFEEVENTSINFO", A::Nothing),
    Of("IDC_NATIONALAVERAGE", F::Reports),
    Of("IDC_PRIORYRCOMP", F::Reports),
    Of("IDC_JTVSSEP", F::Reports),
    Of("IDC_PRINTPRIORYRCOMP", F::Print),
    Of("IDC_PRINTJTVSSEP", F::Print),
    Of("IDC_PRINTTAXCALC", F::Print),
    Of("IDC_PRINTFILINGINST", F::Reports),
    Of("IDC_PRINTEFFILINGINST", F::Reports),
    Of("IDC_PRINTNYAMENDED", F::Print),
    Of("IDC_PRINTNYFEDFORMS", F::Print),
    Own("ID_BACKOUTOFIV", A::BackOutOfInterview),
    Own("IDC_CHECKEFSTATES", A::Continue),
    Of("IDC_EFOPTIONS", F::EFile),
    Of("IDC_STARTTAXSAVINGAUDITS", F::Review),
    Of("IDC_STARTEFAUDITS", F::Review),
    Of("IDC_STARTHSBCAUDITS", F::Review),
    Of("IDC_STARTEXTENSIONAUDITS", F::Review),
    Of("IDC_STARTAUDITS", F::Review),
    Of("IDC_STARTSTATEQNA", F::EFile),
    Of("IDC_FILESTATE", F::EFile),
    Own("IDC_FORMS", A::Forms),
    Of("IDC_GAINSKEEPER", F::WebPages),
    Own("IDC_INSTALLSTATE", A::InstallState),
    Of("IDC_IMPORT", F::Downloads),
    Own("RunScript", A::GoToTarget),
    Own("NewForm", A::GoToTarget),
    Own("ReviewForm", A::GoToTarget),
    Own("ReviewFormFromForm", A::ReviewFormFromForm),
    Own("ID_HOMEPAGE", A::HomePage),
    Own("IDC_EXIT", A::Exit),
    Own("IDC_NEW", A::NewReturn),
    Own("IDC_OPEN", A::OpenReturn),
    Of("IDC_PRINTRETURN", F::PrintCenter),
    // Checking whether the return was filed asks nothing more of the user: it continues.
    Own("IDC_CHECKIFFILED", A::Continue),
    Of("IDC_PRINTPIGGYBACKRETURN", F::PrintCenter),
    Of("IDC_EFPRINTRETURN", F::PrintCenter),
    Of("IDC_SSPIAGREE", F::EFile),
    Of("IDC_SSPINYES", F::EFile),
    Of("IDC_SSPINNO", F::EFile),
    Of("IDC_SIGAUTH", F::Print),
    Of("IDC_4868SIGAUTH", F::Print),
    Of("IDC_HSBCAPP", F::Print),
    Of("IDC_HSBCTILA", F::Print),
    Own("ID_CLEAR_OVERRIDE", A::ClearOverride),
    Own("ID_CLEAR_ESTIMATE", A::ClearEstimate),
    Own("ID_OVERRIDE_FIELD", A::Continue),
    Own("IDC_TUTORIAL", A::Tutorial),
    Own("IDC_CHARGERETURN", A::Continue),
    Own("IDC_CHARGEAMENDEDRETURN", A::Continue),
    Own("IV_USINVOICE_BILLINGADDRESS", A::Continue),
    Own("IV_1040X_BILLINGADDRESS", A::Continue),
    Own("IDC_NO_PREPARESTATE", A::Continue),
    Own("IDC_NO_ADDDAS", A::Continue),
    Of("IDC_HSBCPITCH1", F::WebPages),
    Of("IDC_HSBCPITCH2", F::WebPages),
    Of("IDC_HSBCPITCH2_LEARNMORE", F::WebPages),
};

// Review must stay the last enumerator: its value 9 gives ten slots, one of them for View. A
// family added after it would index past the end of the handler array.
constexpr size_t kFamilyCount = static_cast<size_t>(F::Review) + 1;

// The array is built on the first call, so a handler can be installed from another file's static
// initialization without depending on the order in which files are initialized.
std::array<PageCommandHandler, kFamilyCount>& Handlers()
{
    static std::array<PageCommandHandler, kFamilyCount> handlers;
    return handlers;
}

// Lengths must agree first, so a name never matches a longer one that merely begins with it.
bool EqualsAsciiNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The casts matter because tolower is undefined for negative values, which a plain char above
    // 127 can give.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

// The span views a constant static array, so it stays valid for the whole run and nobody frees it.
std::span<const PageCommandRow> PageCommandTable()
{
    return kRows;
}

// Scans from the top and gives a pointer into the static table, which the caller does not own. For
// "idc_import" it passes IDC_IMPORTOFX and IDC_IMPORT_W2, whose 13 characters differ from its 10,
// and stops at IDC_IMPORT.
const PageCommandRow* FindPageCommand(std::string_view command)
{
    for (const PageCommandRow& row : kRows)
        if (EqualsAsciiNoCase(command, row.name))
            return &row;
    return nullptr;
}

// Each family has one handler, so a second install replaces the first. An empty handler puts the
// family back to showing its message.
void SetPageCommandHandler(PageCommandFamily family, PageCommandHandler handler)
{
    Handlers()[static_cast<size_t>(family)] = std::move(handler);
}

// Gives an empty text for View, whose commands the view runs itself and which therefore has no
// missing part to report.
std::string NotAvailableMessage(PageCommandFamily family)
{
    // There is no default case, so compilers that warn about unhandled enumerators can point out a
    // new family that has no message.
    switch (family) {
    case F::EFile:
        return "Electronic filing is not available yet.";
    case F::Print:
        return "Printing from the interview is not available yet.";
    case F::PrintCenter:
        return "The Print Center is not available yet.";
    case F::Reports:
        return "Reports are not available yet.";
    case F::Calculators:
        return "The loan and savings calculators are not available yet.";
    case F::Downloads:
        return "Downloads and imports are not available yet.";
    case F::Updates:
        return "The check for program updates is not available yet.";
    case F::WebPages:
        return "Opening web pages is not available yet.";
    case F::Review:
        return "The review of your return is not available yet.";
    case F::View:
        break;
    }
    return {};
}

// Meant for rows whose action is Family. With View and no handler installed, the message box would
// have no text.
LRESULT RunFamilyCommand(PageCommandFamily family, CTaxView& view, const std::string& command,
                         const std::string& argument)
{
    // This refers to the stored handler and does not copy it, so a handler must not replace or
    // remove its own family's handler while it is running.
    const PageCommandHandler& handler = Handlers()[static_cast<size_t>(family)];
    if (handler)
        return handler(view, command, argument);
    // The box is modal, so the call returns once the user has closed it. The result 1 is also what
    // handlers usually give, so a caller cannot tell from it that nothing ran.
    AfxMessageBox(NotAvailableMessage(family), MB_OK | MB_ICONINFORMATION);
    return 1;
}
