#pragma once
// What the printing tests share: the stand-in modules loaded with a new return for each
// test (a sample return on request), print items and elements made by hand, and the
// PDF files read back with poppler's tools.

#include "core/SettingsStore.h"
#include "core/TaxModuleInterface.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CFrameWnd;
class CTaxModule;
class CWinApp;

// The settings a test's print dialogs read and write, kept in memory.
class MemorySettings : public CSettingsStore
{
public:
    int GetSettingInt(const char* section, const char* key, int defaultValue) override;
    std::string GetSettingString(const char* section, const char* key, const char* defaultValue) override;
    bool WriteSettingInt(const char* section, const char* key, int value) override;
    bool WriteSettingString(const char* section, const char* key, const char* value) override;
    bool DeleteSetting(const char* section, const char* key) override;
    std::map<std::string, std::string> values; // "Print/Preview" -> "1"
};

class PrintTest : public testing::Test
{
protected:
    PrintTest();
    ~PrintTest() override;
    void SetUp() override;
    void TearDown() override;

    CTaxModule* Federal();
    CFormManager* Forms();
    CTaxModule* State();
    // A married couple with a W-2, interest and California attached and filled in.
    void EnterSampleReturn();
    // Puts every print option back to what a fresh program has.
    static void ResetPrintOptions();
    // The application and its main window, hidden, for the print paths that make page
    // windows and print views; made on first use, printing into a PDF printer at
    // printerFile.
    CFrameWnd* MainFrame();
    CWinApp* App();
    std::string printerFile;

    MemorySettings settings;

private:
    CSettingsStore* m_previousSettings = nullptr;
    std::unique_ptr<CWinApp> m_app;
};

// A drawing element made by hand.
struct TestElement
{
    WORD type = 1;
    DWORD style = 0;
    int page = 1;
    int top = 1;
    int left = 1;
    int width = 0;
    std::string text;
};

class CTestElement final : public CPrintElement
{
public:
    explicit CTestElement(TestElement e) : m_e(std::move(e)) {}
    WORD GetType() override { return m_e.type; }
    BOOL TestStyle(DWORD mask) override { return (m_e.style & mask) != 0; }
    int32_t GetPage() override { return m_e.page; }
    int32_t GetTop() override { return m_e.top; }
    int32_t GetLeft() override { return m_e.left; }
    int32_t GetWidth() override { return m_e.width; }
    const char* GetText() override { return m_e.text.c_str(); }

private:
    TestElement m_e;
};

// A print item made by hand: its kind, flags, pages and elements (optionally of a
// module's print manager, whose resources its pictures name).
class CTestPrintItem final : public CPrintItem
{
public:
    CTestPrintItem(int32_t type, int32_t pages, DWORD flags = 0) : m_type(type), m_pages(pages), m_flags(flags) {}
    void Add(TestElement e) { m_elements.emplace_back(std::move(e)); }
    void SetPrintManager(CPrintManager* manager) { m_manager = manager; }
    void SetFormCopy(CFormCopy* copy) { m_copy = copy; }

    CPrintManager* GetPrintManager() override { return m_manager; }
    int32_t GetType() override { return m_type; }
    BOOL TestFlag(DWORD mask) override { return (m_flags & mask) != 0; }
    int32_t GetPageCount() override { return m_pages; }
    int32_t GetElementCount() override { return int32_t(m_elements.size()); }
    CPrintElement* GetElement(int32_t index) override
    {
        return index >= 0 && index < GetElementCount() ? &m_elements[size_t(index)] : nullptr;
    }
    CFormCopy* GetFormCopy() override { return m_copy; }
    HWND GetWindow() override { return m_window; }
    void SetWindow(HWND window) override { m_window = window; }
    void SetPageCount(int32_t pages) override { m_pages = pages; }
    void GetPagePath(char* buffer260) override;
    std::string path;

private:
    int32_t m_type;
    int32_t m_pages;
    DWORD m_flags;
    CPrintManager* m_manager = nullptr;
    CFormCopy* m_copy = nullptr;
    HWND m_window = nullptr;
    std::vector<CTestElement> m_elements;
};

// ---- PDF files read back ----
int PdfPageCount(const std::string& pdf);
// The text of one page (from 1), laid out as on the page.
std::string PdfPageText(const std::string& pdf, int page);
// The words of one page (from 1) with their boxes in points from the top left, and
// the page's size in points.
struct PdfWord
{
    double left = 0, top = 0, right = 0, bottom = 0;
    std::string text;
};
std::vector<PdfWord> PdfPageWords(const std::string& pdf, int page, double* width = nullptr, double* height = nullptr);
// A PNG of one page at dpi dots per inch; the PNG's path, or "" when it failed.
std::string RenderPdfPage(const std::string& pdf, int page, int dpi, const std::string& pngBase);
// The pictures of a PDF file as poppler's pdfimages lists them, one line a picture in
// the order of the pages: its page, kind, size in pixels, colour, components, bits a
// component, encoding and resolution on the page (object numbers and compressed sizes
// left out).
std::vector<std::string> PdfImages(const std::string& pdf);
// A line of the PDF's document information ("Title", "Pages").
std::string PdfInfo(const std::string& pdf, const std::string& key);
// The PDF's XMP metadata packet.
std::string PdfMetadata(const std::string& pdf);
// Runs of blanks become one blank, so that texts compare whatever the columns.
std::string Squeeze(const std::string& text);
