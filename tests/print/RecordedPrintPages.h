#pragma once
// The print list's pages recorded one by one on letter pages of 300 dots an inch, as the
// pages of a PDF file are drawn: what the toolkit's own PDF writer is handed to write
// the same file (the reference of bench/print.cpp, and of the test that compares the
// two files). The list's pages must have been counted (BuildPrintPages) first.

#include "platform/draw/PdfDocument.h"
#include "platform/draw/RecordedPage.h"
#include "print/PdfPageWriter.h"
#include "print/PrintList.h"

#include <vector>

inline std::vector<CRecordedPage> RecordPrintPages()
{
    std::vector<CRecordedPage> recorded;
    const int pages = CountPrintPages();
    for (int n = 1; n <= pages; ++n) {
        CRecordDC page(CPdfDocument::kPageWidth, CPdfDocument::kPageHeight, CPdfDocument::kDpi, true);
        CPdfPageWriter::SetLetterMapping(page);
        RenderPrintPage(&page, n, FALSE);
        recorded.push_back(page.Close());
    }
    return recorded;
}
