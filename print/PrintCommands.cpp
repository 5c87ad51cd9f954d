#include "print/PrintCommands.h"

#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "forms/DetailedInfoDlg.h"
#include "forms/FormsNavigation.h"
#include "platform/window/CmdTarget.h"
#include "print/PrintCenter.h"
#include "print/PrintEntryPoints.h"
#include "shell/Messages.h"
#include "shell/ShellSeams.h"

void InstallPrintCommands(CCmdTarget& app)
{
    // Each command opens the Print Center on its page (0: the sheet's first page).
    const struct
    {
        UINT id;
        int page;
        int mode;
    } commands[] = {
        {ID_FILE_PRINTRETURN, 1, kPrintCenterNormal},  {ID_FILE_PREVIEWRETURN, 1, kPrintCenterNormal},
        {ID_FILE_CUSTOMPRINT, 3, kPrintCenterNormal},  {ID_FILE_PRINTBLANKFORMS, 7, kPrintCenterNormal},
        {ID_FILE_PRINTCENTER2, 0, kPrintCenterNormal}, {ID_FILE_SAVEASPDF, 0, kPrintCenterSaveAsPdf},
    };
    for (const auto& command : commands)
        app.MapCommand(command.id, [command] {
            // Printing the return from the menu marks the federal return as printed on
            // paper before the Print Center opens.
            CTaxModule* federal = theModuleManager.GetFederal();
            if (command.id == ID_FILE_PRINTRETURN && federal) {
                SetFlagField(federal, "EFN", 1);
                SetFlagField(federal, "PiggyBackN", 1);
            }
            RunPrintCenter(command.page, command.mode, FALSE, nullptr);
        });
    SetPrintReturnHandler([] { return PrintOpenReturn(); });
    // The forms view's Print and the line-item details' Print.
    SetFormCopyPrinter([](CFormCopy* copy) { PrintFormCopy(copy, TRUE); });
    SetDetailsPrinter([](CFormField* field, const std::string& rows, const std::string& note) {
        PrintLineItemDetails(field, rows.data(), static_cast<int>(rows.size()), note.c_str());
    });
}
