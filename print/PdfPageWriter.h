#pragma once
// CPdfPageWriter: draws the pages that the tax modules describe element by element
// (text on a character grid, pictures, the print time, the two-dimensional barcode and
// the "not for filing" watermark) on any context, and collects pages into one PDF file
// of US letter pages. Its one instance is thePdfPageWriter.
//
// Pages are drawn in one logical space of 2550 x 3300 units (300 per inch, origin at
// the top left). A PDF page's context (BeginPage) carries that mapping; a printer's is
// given the page body's fit (ComputePageMapping) by the print view.

#include "platform/draw/GdiObjects.h"
#include "print/BarcodeEncoder.h"
#include "print/PageWriter.h"

#include <memory>
#include <string>
#include <string_view>

class CMetafile;
class CPdfDocument;
struct MetafileRecord;

class CPdfPageWriter : public CPageWriter
{
public:
    CPdfPageWriter();
    ~CPdfPageWriter() override;
    CPdfPageWriter(const CPdfPageWriter&) = delete;
    CPdfPageWriter& operator=(const CPdfPageWriter&) = delete;

    BOOL StampPrintTime() override;
    void DiscardPdf() override;
    void SetHostServices(CHostInterface* services) override { m_host = services; }
    BOOL RenderPage(CDC* dc, CPrintItem* item, int page, BOOL preview, BOOL watermark) override;
    void ComputePageMapping(int dpiX, int dpiY, int horzRes, int vertRes, int* orgX, int* orgY, int* extX,
                            int* extY) override;

    // ---- The PDF file ----
    // Starts a document written to path; a document already open is discarded first.
    // FALSE when the file cannot be created there.
    BOOL OpenPdf(const std::string& path, const std::string& title);
    void DeletePdf();
    bool IsPdfOpen() const;
    // A new page's context with the letter mapping (of the page turned when landscape);
    // null without an open document.
    CDC* BeginPage(bool landscape = false);
    // Ends the page begun; FALSE without an open document or page.
    BOOL EndPage(CDC* page);
    // Writes the file; FALSE when it could not be written (reason: why, in the user's
    // words, where the file system refused it). The document is gone afterwards either way.
    BOOL ClosePdf(std::string* reason = nullptr);

    // The print date and time text of the current job ("07/04/2007 02:05:09PM").
    const std::string& GetTimeStamp() const { return m_timeStamp; }
    // The barcode data collected so far (tests and benchmarks read what a page encodes).
    const CBarcodeEncoder& GetBarcode() const { return m_barcode; }

    // The mapping that makes 2550 x 3300 logical units (3300 x 2550 when landscape) fill
    // a letter page on dc.
    static void SetLetterMapping(CDC& dc, bool landscape = false);
    // The time stamp of a local time (the format of every printed page).
    static std::string FormatTimeStamp(int month, int day, int year, int hour, int minute, int second);

    // ---- Drawing on the page (public for the tests of each rule) ----
    void SetPageFont(std::string_view face, int points, bool bold, bool italic);
    int FitPageFont(std::string_view face, int points, std::string& text, int boxColumns, bool bold, bool italic);
    void ReleasePageFont();
    BOOL DrawGridText(int column, int row, std::string_view text, int points, int offset);
    void DrawTextRun(int x, int y, std::string_view text, const int* advances);
    BOOL DrawTextAsBitmap(CFont* font, int x, int y, std::string_view text, const int* advances, int points);
    BOOL DrawMetafileResource(const std::string& block);
    void SetContext(CDC* dc) { m_dc = dc; }

private:
    // How a page's text and pictures go to the device drawn on: into a file (a PDF page,
    // or a page recorded to be replayed at any scale) text goes in whole runs and
    // pictures as they are, ANDed in black; on a picture (the screen, an image, or a
    // preview) pictures are copied; on paper the text goes in short pieces and the
    // barcode is drawn in the printer's own dots. Chosen by the context, never by
    // whether a PDF file happens to be open.
    enum class Surface
    {
        File,
        Picture,
        Paper,
    };
    static Surface SurfaceOf(CDC* dc, BOOL preview);

    void DrawWatermark(CPrintItem* item);
    BOOL DrawElement(CPrintItem* item, int& index, BOOL preview);
    BOOL DrawTextCell(CPrintElement* element, WORD type);
    void DrawFootStamp();
    void DrawFreeText(CPrintElement* element, WORD type);
    BOOL DrawPicture(CPrintItem* item, CPrintElement* element);
    void DrawGridPicture(CPrintItem* item, CPrintElement* element);
    BOOL DrawBarcode(CPrintItem* item, CPrintElement* element, BOOL preview);
    void ReplayMetafileRecord(CMetafile& picture, const MetafileRecord& record);
    std::string ReadResource(CPrintItem* item, const char* name);

    CDC* m_dc = nullptr;
    std::unique_ptr<CFont> m_currentFont;
    CFont* m_previousFont = nullptr;
    std::string m_timeStamp;
    CHostInterface* m_host = nullptr;
    std::unique_ptr<CPdfDocument> m_pdf;
    CBarcodeEncoder m_barcode;
};

extern CPdfPageWriter thePdfPageWriter;
