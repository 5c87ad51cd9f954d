#pragma once
// A recorded page: what was drawn on a recording context, kept as drawing operations in
// device units and replayed into any other context at any scale (a printer, a PDF page,
// an image, a preview). The system's stand-in for a picture file of a page.

#include "platform/draw/DC.h"

#include <memory>

class CRecordedPage
{
public:
    CRecordedPage();
    ~CRecordedPage();
    CRecordedPage(const CRecordedPage&);
    CRecordedPage& operator=(const CRecordedPage&);

    bool IsEmpty() const;
    // The recorded area in device units, and its resolution.
    CSize GetSize() const;
    int GetDpi() const;
    // Draws the page so that its area fills rect (logical units of dc), within dc's
    // clipping. False when nothing was recorded.
    bool Play(CDC& dc, const CRect& rect) const;

    struct Impl;
    Impl* GetImpl() const { return m_impl.get(); }

private:
    std::shared_ptr<Impl> m_impl;
    friend class CRecordDC;
};

// Records a page of width x height device units at dpi dots per inch; measures as a
// device of that resolution does (real fonts).
class CRecordDC : public CDC
{
public:
    CRecordDC(int width, int height, int dpi = 96, bool printing = false);
    ~CRecordDC() override;
    // Ends the recording and hands the page over; the context records nothing more.
    CRecordedPage Close();
};
