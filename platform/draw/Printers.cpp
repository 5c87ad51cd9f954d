/*
 * Turns the toolkit's printer information into plain records for the dialogs and answers whether a
 * printer's default paper is US letter. Both queries read the system anew on each call and keep no
 * state. Without an application object they give an empty list or -1 instead of asking the
 * toolkit.
 */
#include "platform/draw/Printers.h"

#include "platform/system/QtPath.h"
#include "platform/system/Text.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QPrinterInfo>

namespace {

// Printer names and descriptions are text shown to the user: Windows-1252 like all of it.
std::string FromToolkit(const QString& text)
{
    return Utf8ToCp1252(text.toStdString());
}

std::string StateText(QPrinter::PrinterState state)
{
    switch (state) {
    case QPrinter::Idle:
        return "Ready";
    case QPrinter::Active:
        return "Printing";
    case QPrinter::Aborted:
        return "Stopped";
    case QPrinter::Error:
        return "Error";
    }
    return {};
}

} // namespace

std::vector<PrinterInfo> ListPrinters()
{
    std::vector<PrinterInfo> printers;
    if (!QCoreApplication::instance())
        return printers;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        PrinterInfo p;
        p.name = FromToolkit(info.printerName());
        // The make and model is preferred; the description stands in when it is empty.
        p.description = FromToolkit(info.makeAndModel().isEmpty() ? info.description() : info.makeAndModel());
        p.location = FromToolkit(info.location());
        p.state = StateText(info.state());
        p.isDefault = info.isDefault();
        // Inserting at the front puts the default printer first wherever the toolkit listed it;
        // the others keep their order.
        if (p.isDefault)
            printers.insert(printers.begin(), std::move(p));
        else
            printers.push_back(std::move(p));
    }
    return printers;
}

int PrinterUsesLetterPaper(const PrinterSetup& setup)
{
    // A PDF printer's pages are letter pages.
    if (!setup.outputFile.empty())
        return 1;
    if (!QCoreApplication::instance())
        return -1;
    // An empty name means the system's default printer. If there is none, the info is null and the
    // answer is -1.
    const QPrinterInfo info = setup.printerName.empty() ? QPrinterInfo::defaultPrinter()
                                                        : QPrinterInfo::printerInfo(TextToQt(setup.printerName));
    if (info.isNull())
        return -1;
    const QPageSize size = info.defaultPageSize();
    if (!size.isValid())
        return -1;
    // Compares the default page size's identity, so A4, for instance, gives 0.
    return size.id() == QPageSize::Letter ? 1 : 0;
}
