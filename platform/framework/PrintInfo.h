#pragma once
// What the print loop knows about a print job: the print dialog (its pages and
// printer), the page being printed, the area to draw into and whether the job goes
// on. A view sets the page range in OnPreparePrinting and may stop the loop by
// clearing m_bContinuePrinting in OnPrepareDC.

#include "platform/system/Geometry.h"

#include <memory>
#include <string>

class CPrintDialog;

class CPrintInfo
{
public:
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(unsigned page);
    void SetMaxPage(unsigned page);
    unsigned GetMinPage() const;
    unsigned GetMaxPage() const; // 0xFFFF: not known (the loop prints page 1 only, unless told)
    unsigned GetFromPage() const;
    unsigned GetToPage() const;

    std::unique_ptr<CPrintDialog> m_pPD; // the print dialog (its m_pd holds the pages)
    bool m_bDirect = false;              // print without asking (the /p and /pt command lines)
    bool m_bPreview = false;
    bool m_bContinuePrinting = true;
    // The preview is ending through its Print button: the print command follows on the
    // same view (OnEndPrintPreview reads it).
    bool m_bPrintFromPreview = false;
    unsigned m_nCurPage = 1;
    unsigned m_nNumPreviewPages = 1;
    std::string m_strPageDesc;
    void* m_lpUserData = nullptr;
    CRect m_rectDraw; // the page's printable area, in the context's logical units
};
