#pragma once
// The page writer's abstract face: the operations the print code calls on the one
// object that draws the tax modules' own pages (CPdfPageWriter, thePdfPageWriter).

#include "core/TaxModuleInterface.h"

class CDC;

class CPageWriter
{
public:
    virtual ~CPageWriter() = default;
    // Takes the print date and time that every page of the coming print job shows.
    virtual BOOL StampPrintTime() = 0;
    // Drops the PDF document being written, if any; no file is left.
    virtual void DiscardPdf() = 0;
    virtual void SetHostServices(CHostInterface* services) = 0;
    // Draws page `page` (from 1) of a module-drawn item on dc; FALSE when a picture or a
    // text could not be drawn (the page is then incomplete).
    virtual BOOL RenderPage(CDC* dc, CPrintItem* item, int page, BOOL preview, BOOL watermark) = 0;
    // Fits the page body (2400 x 3200 units at (75, 50) of the 2550 x 3300 page) to a
    // device's printable area, keeping its proportions: the window origin and extent for
    // MM_ANISOTROPIC with the viewport (0, 0) to (horzRes, vertRes).
    virtual void ComputePageMapping(int dpiX, int dpiY, int horzRes, int vertRes, int* orgX, int* orgY, int* extX,
                                    int* extY) = 0;
};
