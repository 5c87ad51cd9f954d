#pragma once
// A printer's drawing context. Device units are the printer's dots; (0, 0) is the
// corner of the printable area, as on the platform (PHYSICALOFFSETX/Y give its place
// on the paper). StartDoc, StartPage, EndPage and EndDoc run the job.

#include "platform/draw/DC.h"

#include <memory>
#include <string>

struct PrinterSetup
{
    std::string printerName; // empty: the default printer
    std::string outputFile;  // not empty: print into this PDF file instead (tests, previews)
    bool landscape = false;
    int copies = 1;
    int dpi = 0; // 0: the printer's own resolution
};

class CPrinterDC : public CDC
{
public:
    CPrinterDC();
    ~CPrinterDC() override;
    // False when there is no such printer (or no printer at all).
    bool CreatePrinterDC(const PrinterSetup& setup = {});

    struct Impl;
    Impl* GetPrinterImpl() const { return m_printer.get(); }

private:
    std::unique_ptr<Impl> m_printer;
};
