#pragma once
// The commands that push buttons on interview pages send to the interview view
// (UWM_PAGECOMMAND): the table of their names, in the order they are compared, each
// with what runs it. The interview view runs its own (continuing, going to a question,
// deleting the page's copy, the application's menu commands, clearing an override);
// the rest belong to families of the program's other parts (electronic filing,
// printing, the Print Center, reports, calculators, downloads and imports, updates,
// web pages, the review), which install their handler here. Until a family's part is
// installed, its commands tell the user that the feature is not available yet.

#include "platform/system/Constants.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

class CTaxView;

enum class PageCommandFamily
{
    View, // the interview view's own command
    EFile,
    Print,
    PrintCenter,
    Reports,
    Calculators,
    Downloads,
    Updates,
    WebPages,
    Review,
};

// What the interview view does for one of its own commands.
enum class PageCommandAction
{
    Family, // the family's handler
    Continue,
    LeftOff,
    CompareChart,
    DeleteForm,
    SaveReturn,
    Step6,
    Back,
    Backup,
    Nothing,
    BackOutOfInterview,
    Forms,
    InstallState,
    GoToTarget, // RunScript, NewForm, ReviewForm
    ReviewFormFromForm,
    HomePage,
    Exit,
    NewReturn,
    OpenReturn,
    ClearOverride,
    ClearEstimate,
    Tutorial,
};

struct PageCommandRow
{
    const char* name;
    PageCommandAction action;
    PageCommandFamily family;
};

// Every row, in the order of comparison.
std::span<const PageCommandRow> PageCommandTable();
// The first row whose name equals the command without regard to the case of ASCII
// letters; null for a name no row has.
const PageCommandRow* FindPageCommand(std::string_view command);

// A family's handler: runs the row's command (command is the row's name as the table
// spells it) and gives the handler's result (1 as a rule).
using PageCommandHandler =
    std::function<LRESULT(CTaxView& view, const std::string& command, const std::string& argument)>;
// Installs (or, with an empty handler, removes) the handler of a family.
void SetPageCommandHandler(PageCommandFamily family, PageCommandHandler handler);
// Runs a family's command: its handler, or the message that the feature is not
// available yet (result 1).
LRESULT RunFamilyCommand(PageCommandFamily family, CTaxView& view, const std::string& command,
                         const std::string& argument);
// The message shown for a family whose part is not installed.
std::string NotAvailableMessage(PageCommandFamily family);
