// The page command table: every command name and what runs it, compared without regard
// to case, and the families of later parts that say they are not available until their
// part is installed.

#include "interview/PageCommands.h"
#include "tests/support/ModalScript.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using A = PageCommandAction;
using F = PageCommandFamily;

// Holds a hand-written copy of the page command table and checks the real one against it. The
// first test walks both by index, comparing name, action and family, then looks each name up again
// to prove that the search lands on that same row. The second test covers the search alone: letter
// case is ignored, but a partial or unknown name finds nothing. A command added, removed or moved
// in the real table needs the same change at the same position in the expected rows.
struct Row
{
    // Points at a string literal, so nothing is owned or freed. The name is the key of a row and
    // must be unique even when case is ignored.
    const char* name;
    // Not unique: IDC_STATEPLANNER and IDC_CHECKIFFILED share Continue with IDC_CONTINUE.
    A action;
    // Tells apart the rows whose action is Family; rows with another action hold View here.
    F family;
};

// The whole table, in the order of comparison.
const Row kExpected[] = {
    {"IDC_CONTINUE", A::Continue, F::View},
    {"IDC_GETEFSTATUS", A::Family, F::EFile},
    {"IDC_LEFTOFF", A::LeftOff, F::View},
    {"IDC_COMPARE", A::CompareChart, F::View},
    {"IDC_CANCELPIGGYBACK", A::Family, F::EFile},
    {"IDC_DELETEFORM", A::DeleteForm, F::View},
    {"IDC_IMPORTOFX", A::Family, F::Downloads},
    {"IDC_IMPORT_W2", A::Family, F::Downloads},
    {"IDC_ASPUPLOAD", A::Family, F::EFile},
    {"IDC_ASPUPLOAD2", A::Family, F::EFile},
    {"IDC_CREATETRANSEFFILE", A::Family, F::EFile},
    {"IDC_CREATEEFFILE", A::Family, F::EFile},
    {"IDC_TRANSEFFILELATER", A::Family, F::EFile},
    {"IDC_TESTFOREFMAX", A::Family, F::EFile},
    {"IDC_ENTEREFIN", A::Family, F::EFile},
    {"IDC_VIEWNYDEPR", A::Family, F::Reports},
    {"IDC_VIEWSTATEDEPR", A::Family, F::Reports},
    {"IDC_VIEWDEPRSUM", A::Family, F::Reports},
    {"IDC_VIEWDISPSUM", A::Family, F::Reports},
    {"IDC_VIEWSTCAPGAINS", A::Family, F::Reports},
    {"IDC_VIEWLTCAPGAINS", A::Family, F::Reports},
    {"IDC_VIEWPARTNERLIST", A::Family, F::Reports},
    {"IDC_VIEWPARTNERDETAILS", A::Family, F::Reports},
    {"IDC_VIEWLOANCALC", A::Family, F::Calculators},
    {"IDC_VIEWSAVINGSCALC", A::Family, F::Calculators},
    {"IDC_UPDATES", A::Family, F::Updates},
    {"IDC_SAVERETURN", A::SaveReturn, F::View},
    {"IDC_STEP6", A::Step6, F::View},
    {"ID_BACK", A::Back, F::View},
    {"IDC_BACKUP", A::Backup, F::View},
    {"IDC_PRINT8453", A::Family, F::Print},
    {"IDC_PRINTUSWRALAPP", A::Family, F::Print},
    {"IDC_PRINTTRENDORA", A::Family, F::Reports},
    {"IDC_EFQUALIFY", A::Family, F::EFile},
    {"IDC_PRINTSTATERETURN", A::Family, F::PrintCenter},
    {"IDC_EFPRINTSTATERETURN", A::Family, F::PrintCenter},
    {"IDC_PRINTW4", A::Family, F::Print},
    {"IDC_PRINTFORM", A::Family, F::Print},
    {"IDC_FAFSA", A::Family, F::Print},
    {"IDC_STATEPLANNER", A::Continue, F::View},
    {"IDC_LIFEEVENTSINFO", A::Nothing, F::View},
    {"IDC_NATIONALAVERAGE", A::Family, F::Reports},
    {"IDC_PRIORYRCOMP", A::Family, F::Reports},
    {"IDC_JTVSSEP", A::Family, F::Reports},
    {"IDC_PRINTPRIORYRCOMP", A::Family, F::Print},
    {"IDC_PRINTJTVSSEP", A::Family, F::Print},
    {"IDC_PRINTTAXCALC", A::Family, F::Print},
    {"IDC_PRINTFILINGINST", A::Family, F::Reports},
    {"IDC_PRINTEFFILINGINST", A::Family, F::Reports},
    {"IDC_PRINTNYAMENDED", A::Family, F::Print},
    {"IDC_PRINTNYFEDFORMS", A::Family, F::Print},
    {"ID_BACKOUTOFIV", A::BackOutOfInterview, F::View},
    {"IDC_CHECKEFSTATES", A::Continue, F::View},
    {"IDC_EFOPTIONS", A::Family, F::EFile},
    {"IDC_STARTTAXSAVINGAUDITS", A::Family, F::Review},
    {"IDC_STARTEFAUDITS", A::Family, F::Review},
    {"IDC_STARTHSBCAUDITS", A::Family, F::Review},
    {"IDC_STARTEXTENSIONAUDITS", A::Family, F::Review},
    {"IDC_STARTAUDITS", A::Family, F::Review},
    {"IDC_STARTSTATEQNA", A::Family, F::EFile},
    {"IDC_FILESTATE", A::Family, F::EFile},
    {"IDC_FORMS", A::Forms, F::View},
    {"IDC_GAINSKEEPER", A::Family, F::WebPages},
    {"IDC_INSTALLSTATE", A::InstallState, F::View},
    {"IDC_IMPORT", A::Family, F::Downloads},
    {"RunScript", A::GoToTarget, F::View},
    {"NewForm", A::GoToTarget, F::View},
    {"ReviewForm", A::GoToTarget, F::View},
    {"ReviewFormFromForm", A::ReviewFormFromForm, F::View},
    {"ID_HOMEPAGE", A::HomePage, F::View},
    {"IDC_EXIT", A::Exit, F::View},
    {"IDC_NEW", A::NewReturn, F::View},
    {"IDC_OPEN", A::OpenReturn, F::View},
    {"IDC_PRINTRETURN", A::Family, F::PrintCenter},
    {"IDC_CHECKIFFILED", A::Continue, F::View},
    {"IDC_PRINTPIGGYBACKRETURN", A::Family, F::PrintCenter},
    {"IDC_EFPRINTRETURN", A::Family, F::PrintCenter},
    {"IDC_SSPIAGREE", A::Family, F::EFile},
    {"IDC_SSPINYES", A::Family, F::EFile},
    {"IDC_SSPINNO", A::Family, F::EFile},
    {"IDC_SIGAUTH", A::Family, F::Print},
    {"IDC_4868SIGAUTH", A::Family, F::Print},
    {"IDC_HSBCAPP", A::Family, F::Print},
    {"IDC_HSBCTILA", A::Family, F::Print},
    {"ID_CLEAR_OVERRIDE", A::ClearOverride, F::View},
    {"ID_CLEAR_ESTIMATE", A::ClearEstimate, F::View},
    {"ID_OVERRIDE_FIELD", A::Continue, F::View},
    {"IDC_TUTORIAL", A::Tutorial, F::View},
    {"IDC_CHARGERETURN", A::Continue, F::View},
    {"IDC_CHARGEAMENDEDRETURN", A::Continue, F::View},
    {"IV_USINVOICE_BILLINGADDRESS", A::Continue, F::View},
    {"IV_1040X_BILLINGADDRESS", A::Continue, F::View},
    {"IDC_NO_PREPARESTATE", A::Continue, F::View},
    {"IDC_NO_ADDDAS", A::Continue, F::View},
    {"IDC_HSBCPITCH1", A::Family, F::WebPages},
    {"IDC_HSBCPITCH2", A::Family, F::WebPages},
    {"IDC_HSBCPITCH2_LEARNMORE", A::Family, F::WebPages},
};

} // namespace

// Position is part of what is checked, so swapping two rows fails even though both names could
// still be found.
TEST(PageCommands, EveryRowOfTheTableRunsItsCommandInOrder)
{
    // The lookup's pointers are compared with addresses inside this object, so it must refer to
    // the same rows the lookup searches. A table returned as a fresh copy would fail every address
    // check below.
    const auto table = PageCommandTable();
    // Stops the test on a mismatch, because the loop is bounded by the real table and would read
    // past the end of the expected rows if that table were longer. A shorter one would otherwise
    // pass with its last rows missing.
    ASSERT_EQ(table.size(), std::size(kExpected));
    for (size_t i = 0; i < table.size(); ++i) {
        // Compares the characters with case, so the table's own spelling is fixed too. The message
        // counts rows from 1, since the name itself may be what differs.
        EXPECT_STREQ(table[i].name, kExpected[i].name) << "row " << i + 1;
        EXPECT_EQ(table[i].action, kExpected[i].action) << kExpected[i].name;
        // IDC_GETEFSTATUS and IDC_IMPORTOFX both have the action Family; only this check separates
        // EFile from Downloads.
        EXPECT_EQ(table[i].family, kExpected[i].family) << kExpected[i].name;
        // Each name finds its own row: no earlier row shadows it.
        EXPECT_EQ(FindPageCommand(kExpected[i].name), &table[i]) << kExpected[i].name;
    }
}

// The hits are dereferenced directly, so a name that stopped matching would crash the test rather
// than report a failure.
TEST(PageCommands, NamesAreComparedWithoutRegardToCase)
{
    EXPECT_STREQ(FindPageCommand("idc_continue")->name, "IDC_CONTINUE");
    // The stored name is itself in mixed case, so raising only the typed name to capitals would
    // not match; case has to be ignored on both sides.
    EXPECT_STREQ(FindPageCommand("RUNSCRIPT")->name, "RunScript");
    // IDC_IMPORT is a row of its own, so the match must run through the "_W2" ending.
    EXPECT_STREQ(FindPageCommand("iDc_ImPoRt_W2")->name, "IDC_IMPORT_W2");
    // Whole names only.
    EXPECT_EQ(FindPageCommand("IDC_CONTINUE "), nullptr);
    // A comparison limited to the length of the typed name would wrongly accept this as the first
    // row, IDC_CONTINUE.
    EXPECT_EQ(FindPageCommand("IDC_CONTIN"), nullptr);
    EXPECT_EQ(FindPageCommand(""), nullptr);
    // A well-formed name that is in no row gives null, not a default row, so callers have to test
    // the result before using it.
    EXPECT_EQ(FindPageCommand("IDC_NOSUCHCOMMAND"), nullptr);
}
