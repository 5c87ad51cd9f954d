/*
 * Keeps one replaceable handler per seam and passes calls on to it, or gives a fallback answer
 * while none is installed. The handlers sit in function-local statics, so they are ready at the
 * first call, whatever order other files initialise in. Installing again replaces the former
 * handler, and installing an empty one brings the fallback back.
 */
#include "print/PrintSeams.h"

#include "platform/system/Modal.h"

namespace {

PrintCenterSheetHandler& SheetHandler()
{
    static PrintCenterSheetHandler handler;
    return handler;
}

PrintCenterDialogHandler& DialogHandler()
{
    static PrintCenterDialogHandler handler;
    return handler;
}

ReportPageBuilder& ReportBuilder()
{
    static ReportPageBuilder builder;
    return builder;
}

std::function<void(const std::string&)>& UpdateCheckHandler()
{
    static std::function<void(const std::string&)> handler;
    return handler;
}

} // namespace

void SetPrintCenterSheetHandler(PrintCenterSheetHandler handler)
{
    SheetHandler() = std::move(handler);
}

PrintCenterChoice RunPrintCenterSheet(int pageType, int mode)
{
    if (SheetHandler())
        return SheetHandler()(pageType, mode);
    AfxMessageBox("The Print Center is not available in this version of Brelix.", MB_OK | MB_ICONINFORMATION);
    // A default choice carries IDCANCEL, so the caller sees the same result as from a cancelled
    // sheet.
    return {};
}

void SetPrintCenterDialogHandler(PrintCenterDialogHandler handler)
{
    DialogHandler() = std::move(handler);
}

PrintCenterDialogAnswer RunPrintCenterDialog(const PrintCenterDialogRequest& request)
{
    return DialogHandler() ? DialogHandler()(request) : PrintCenterDialogAnswer{};
}

void SetReportPageBuilder(ReportPageBuilder builder)
{
    ReportBuilder() = std::move(builder);
}

std::string BuildReportPageText(int page)
{
    // An empty std::function throws when called, hence the test before the call.
    return ReportBuilder() ? ReportBuilder()(page) : std::string();
}

void SetUpdateCheckHandler(std::function<void(const std::string&)> handler)
{
    UpdateCheckHandler() = std::move(handler);
}

void RunUpdateCheck(const std::string& module)
{
    if (UpdateCheckHandler()) {
        UpdateCheckHandler()(module);
        return;
    }
    AfxMessageBox("Checking for program updates is not available in this version of Brelix.",
                  MB_OK | MB_ICONINFORMATION);
}
