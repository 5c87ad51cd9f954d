#pragma once
// The printers the system knows: their names and descriptions for the print dialogs,
// and the paper a printer is set up for (the print flows warn about paper that is not
// US letter).

#include "platform/draw/PrinterDC.h"

#include <string>
#include <vector>

struct PrinterInfo
{
    std::string name;
    std::string description; // the printer's own model or description
    std::string location;
    std::string state; // "Ready", "Printing", "Stopped" ...
    bool isDefault = false;
};

// Every printer installed, the default one first; empty when there are none.
std::vector<PrinterInfo> ListPrinters();

// Whether the printer of setup prints on US letter paper: 1 letter, 0 another size, -1
// not known (no such printer, or a printer that does not say).
int PrinterUsesLetterPaper(const PrinterSetup& setup);
