#pragma once
// What a module's print manager queues: print items (a form copy's pages, a page file,
// a shown window, or a page the module draws) and the drawing elements of drawn pages.

#include "core/TaxModuleInterface.h"

#include <memory>
#include <string>
#include <vector>

class CModulePrintElement final : public CPrintElement
{
public:
    CModulePrintElement(WORD type, DWORD style, int32_t page, int32_t top, int32_t left, int32_t width,
                        std::string text);

    WORD GetType() override { return m_type; }
    BOOL TestStyle(DWORD mask) override { return (m_style & mask) != 0; }
    int32_t GetPage() override { return m_page; }
    int32_t GetTop() override { return m_top; }
    int32_t GetLeft() override { return m_left; }
    int32_t GetWidth() override { return m_width; }
    const char* GetText() override { return m_text.c_str(); }

private:
    WORD m_type;
    DWORD m_style;
    int32_t m_page;
    int32_t m_top;
    int32_t m_left;
    int32_t m_width;
    std::string m_text;
};

class CModulePrintItem final : public CPrintItem
{
public:
    CModulePrintItem(CPrintManager& manager, int32_t type, DWORD flags);

    CPrintManager* GetPrintManager() override { return &m_manager; }
    int32_t GetType() override { return m_type; }
    BOOL TestFlag(DWORD mask) override { return (m_flags & mask) != 0; }
    int32_t GetPageCount() override { return m_pages; }
    int32_t GetElementCount() override { return int32_t(m_elements.size()); }
    CPrintElement* GetElement(int32_t index) override;
    CFormCopy* GetFormCopy() override { return m_copy; }
    HWND GetWindow() override { return m_window; }
    void SetWindow(HWND window) override { m_window = window; }
    void SetPageCount(int32_t pages) override { m_pages = pages; }
    void GetPagePath(char* buffer260) override;

    void SetFormCopy(CFormCopy* copy) { m_copy = copy; }
    void SetPagePath(const std::string& path) { m_path = path; }
    void AddElement(WORD type, DWORD style, int32_t page, int32_t top, int32_t left, int32_t width,
                    const std::string& text);

private:
    CPrintManager& m_manager;
    int32_t m_type;
    DWORD m_flags;
    int32_t m_pages = 0;
    CFormCopy* m_copy = nullptr;
    HWND m_window = nullptr;
    std::string m_path;
    std::vector<std::unique_ptr<CModulePrintElement>> m_elements;
};

// Lays out lines of text on the character grid of a letter page (85 columns, 66 rows),
// starting a new page when one is full.
class CPageBuilder
{
public:
    explicit CPageBuilder(CModulePrintItem& item) : m_item(item) {}
    // A heading line in the larger free text, centred across the page.
    void Heading(const std::string& text);
    void Line(const std::string& text, WORD type = PE_TEXTREGULAR, DWORD style = 0);
    // Two columns on one line: a label at the left and an amount right-aligned.
    void Amount(const std::string& label, const std::string& amount);
    void Blank() { Advance(); }
    void NewPage();
    int32_t Page() const { return m_page; }
    int32_t Row() const { return m_row; }
    // Places an element on the current row.
    void Place(WORD type, DWORD style, int32_t column, int32_t width, const std::string& text);
    // Ends the item: its page count is the last page that holds an element.
    void Finish();

private:
    void Advance();

    CModulePrintItem& m_item;
    int32_t m_page = 1;
    int32_t m_row = kFirstRow;
    int32_t m_stampedPage = 0;
    static constexpr int32_t kFirstRow = 4;
    static constexpr int32_t kLastRow = 60;
};
