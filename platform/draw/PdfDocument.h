#pragma once
// A PDF file written page by page: each page is a drawing context of a US letter page,
// 2550 x 3300 device units at 300 dots per inch (8.5 x 11 inches), origin at the top
// left. The file appears, readable by its owner only, when the document is closed; a
// document discarded (or destroyed unclosed) leaves nothing behind.

#include "platform/draw/DC.h"

#include <memory>
#include <string>

class CPdfDocument
{
public:
    CPdfDocument();
    ~CPdfDocument();
    CPdfDocument(const CPdfDocument&) = delete;
    CPdfDocument& operator=(const CPdfDocument&) = delete;

    // Starts a document to be written to path; false when the file cannot be created
    // there. A document already open is discarded first. The title and the author are
    // the system's text (Windows-1252), kept whole in the file's properties.
    bool Open(const std::string& path, const std::string& title, const std::string& author = {});
    bool IsOpen() const;
    // A new page's context (MM_TEXT, device units as above, IsPrinting true); null when
    // no document is open. It stays valid until EndPage. A landscape page is the letter
    // page turned: 3300 x 2550 device units.
    CDC* BeginPage(bool landscape = false);
    // Ends the page begun; false when there is none.
    bool EndPage();
    int GetPageCount() const;
    // Writes the file; false when it could not be written. Where the file system refused
    // it, error says why in the user's words ("The disk is full."). The document is closed
    // either way.
    bool Close(std::string* error = nullptr);
    void Discard();

    // The page size in device units and the resolution.
    static constexpr int kPageWidth = 2550;
    static constexpr int kPageHeight = 3300;
    static constexpr int kDpi = 300;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
