/*
 * Gives the printing tests a fixture that isolates each test, a sample return to print, and
 * readers for the PDFs that come out. The fixture swaps in a settings store held in memory and
 * loads the modules, and teardown undoes both. The application and its window are made only when a
 * test asks for them. The PDF readers run poppler's command-line tools through the shell, let them
 * write a file beside the PDF, and parse that file into counts, text, words or picture rows.
 */
#include "tests/print/PrintTesting.h"

#include "core/HostServices.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxModule.h"
#include "platform/draw/PrinterDC.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/WinApp.h"
#include "platform/system/File.h"
#include "print/PdfPageWriter.h"
#include "print/PrintList.h"
#include "print/PrintOptions.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>

int MemorySettings::GetSettingInt(const char* section, const char* key, int defaultValue)
{
    const auto found = values.find(std::string(section) + "/" + key);
    // The default serves only an absent key. Stored text that is no number reads as 0, as atoi
    // gives it.
    return found == values.end() ? defaultValue : std::atoi(found->second.c_str());
}

std::string MemorySettings::GetSettingString(const char* section, const char* key, const char* defaultValue)
{
    const auto found = values.find(std::string(section) + "/" + key);
    // A std::string must not be built from a null pointer, so a null default becomes "".
    return found == values.end() ? std::string(defaultValue ? defaultValue : "") : found->second;
}

bool MemorySettings::WriteSettingInt(const char* section, const char* key, int value)
{
    // Numbers are stored as decimal text, so both getters read the same entry: writing 1 under
    // "Print" and "Preview" gives "Print/Preview" -> "1".
    values[std::string(section) + "/" + key] = std::to_string(value);
    return true;
}

bool MemorySettings::WriteSettingString(const char* section, const char* key, const char* value)
{
    // A null value stores an empty string and keeps the key, so later reads give "" or 0 instead
    // of their default.
    values[std::string(section) + "/" + key] = value ? value : "";
    return true;
}

bool MemorySettings::DeleteSetting(const char* section, const char* key)
{
    return values.erase(std::string(section) + "/" + key) > 0;
}

void PrintTest::SetUp()
{
    // Replaced before the modules load, so settings asked for from here on come from the test's
    // own map.
    m_previousSettings = SetSettingsStore(&settings);
    ResetPrintOptions();
    theModuleManager.UnloadAll();
    theReturnFile.Close();
    ASSERT_TRUE(theModuleManager.LoadModules());
    ASSERT_NE(Federal(), nullptr);
}

// Defaulted here because the header only forward-declares CWinApp, and the unique_ptr member needs
// the complete type to destroy it.
PrintTest::PrintTest() = default;
PrintTest::~PrintTest() = default;

CWinApp* PrintTest::App()
{
    // The printer is chosen once, with the application. A test that selects another printer keeps
    // it through later calls, and printerFile stays empty until the first one.
    if (!m_app) {
        m_app = std::make_unique<CWinApp>("Brelix Test");
        printerFile = TestPath("printer.pdf");
        PrinterSetup printer;
        printer.printerName = "PDF";
        printer.outputFile = printerFile;
        m_app->SelectPrinter(printer);
    }
    return m_app.get();
}

CFrameWnd* PrintTest::MainFrame()
{
    CWinApp* app = App();
    if (!app->m_pMainWnd) {
        auto* frame = new CFrameWnd;
        frame->m_bAutoDelete = true;
        // EXPECT, since ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(frame->Create(nullptr, "Brelix", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
        app->m_pMainWnd = frame;
    }
    return dynamic_cast<CFrameWnd*>(app->m_pMainWnd);
}

void PrintTest::TearDown()
{
    // The order matters: the list is emptied while the modules that queued items are still loaded,
    // the window goes before its application, and the settings store is put back last.
    EmptyPrintList();
    if (m_app && m_app->m_pMainWnd) {
        m_app->m_pMainWnd->DestroyWindow();
        // Cleared so that the application's end doesn't meet a pointer to a destroyed window.
        m_app->m_pMainWnd = nullptr;
    }
    m_app.reset();
    thePdfPageWriter.DiscardPdf();
    ResetPrintOptions();
    theModuleManager.UnloadAll();
    theReturnFile.Close();
    SetSettingsStore(m_previousSettings);
}

void PrintTest::ResetPrintOptions()
{
    PrintOptions::Preview = 0;
    PrintOptions::Details = 0;
    PrintOptions::Watermark = 0;
    PrintOptions::Copies = 0;
    PrintOptions::StateCopies = 0;
    PrintOptions::PdfOutput = 0;
    PrintOptions::PdfPath.clear();
    PrintOptions::ChosenModule = nullptr;
    PrintOptions::Cancelled = 0;
    // The resting value is -1, not 0; the landscape test expects it again once the printer is
    // turned back.
    PrintOptions::SavedOrientation = -1;
}

CTaxModule* PrintTest::Federal()
{
    return theModuleManager.GetFederal();
}

CFormManager* PrintTest::Forms()
{
    return Federal()->GetFormManager();
}

CTaxModule* PrintTest::State()
{
    // Null when no "CA" module is loaded, which EnterSampleReturn checks before using it.
    return theModuleManager.FindModule("CA");
}

void PrintTest::EnterSampleReturn()
{
    CFormManager* f = Forms();
    Enter(f, "USF1040", "TPFName", "Dana");
    Enter(f, "USF1040", "TPLName", "Reyes");
    Enter(f, "USF1040", "SSN", "123-45-6789");
    Enter(f, "USF1040", "SPFName", "Kim");
    Enter(f, "USF1040", "SPLName", "Reyes");
    Enter(f, "USF1040", "SPSSN", "987-65-4321");
    Enter(f, "USF1040", "Address", "1200 Harbor Street");
    Enter(f, "USF1040", "City", "Sacramento");
    Enter(f, "USF1040", "State", "CA");
    Enter(f, "USF1040", "Zip", "95814");
    Select(f, "USF1040", "FS2");
    CFormCopy* w2 = NewCopy(f, "USDW2");
    // A failed ASSERT leaves only this function; the calling test carries on.
    ASSERT_NE(w2, nullptr);
    Enter(FieldOf(w2, "EmpName"), "Acme Tools");
    Enter(FieldOf(w2, "EIN"), "12-3456789");
    Enter(FieldOf(w2, "wages"), "52,000.00");
    Enter(FieldOf(w2, "wh"), "6,100.00");
    Enter(FieldOf(w2, "St1"), "CA");
    Enter(FieldOf(w2, "STWages1"), "52,000.00");
    Enter(FieldOf(w2, "STWH1"), "1,900.00");
    ASSERT_NE(State(), nullptr);
    State()->SetAttached(TRUE);
}

void CTestPrintItem::GetPagePath(char* buffer260)
{
    std::strncpy(buffer260, path.c_str(), kPagePathSize - 1);
    // strncpy writes no terminator when the path fills the space, so the last byte is set by hand.
    buffer260[kPagePathSize - 1] = '\0';
}

namespace {

std::string RunAndRead(const std::string& command, const std::string& output)
{
    // A failed command comes back as text naming it, so it shows up in the calling test's failure
    // message.
    if (std::system(command.c_str()) != 0)
        return "(" + command + " failed)";
    std::string text;
    ReadWholeFile(output, text);
    return text;
}

std::string Quoted(const std::string& path)
{
    // Single quotes carry blanks through the shell unchanged. The path itself must contain no
    // single quote.
    return "'" + path + "'";
}

} // namespace

int PdfPageCount(const std::string& pdf)
{
    std::istringstream lines(PdfInfo(pdf, "Pages"));
    // Stays 0 when pdfinfo fails or has no "Pages" line.
    int pages = 0;
    lines >> pages;
    return pages;
}

std::string PdfInfo(const std::string& pdf, const std::string& key)
{
    const std::string out = pdf + ".info";
    std::istringstream lines(RunAndRead("pdfinfo " + Quoted(pdf) + " > " + Quoted(out) + " 2>/dev/null", out));
    for (std::string line; std::getline(lines, line);) {
        // Matches only at the line's start and with the colon, so "Pages" doesn't take "Page
        // size:". From "Pages:   7" the search for the value starts at index 6 and yields "7".
        if (line.rfind(key + ":", 0) != 0)
            continue;
        const size_t value = line.find_first_not_of(' ', key.size() + 1);
        return value == std::string::npos ? std::string() : line.substr(value);
    }
    return {};
}

std::string PdfMetadata(const std::string& pdf)
{
    const std::string out = pdf + ".xmp";
    return RunAndRead("pdfinfo -meta " + Quoted(pdf) + " > " + Quoted(out) + " 2>/dev/null", out);
}

std::string PdfPageText(const std::string& pdf, int page)
{
    // The page number in the name keeps the outputs of different pages apart.
    const std::string out = pdf + "." + std::to_string(page) + ".txt";
    const std::string n = std::to_string(page);
    return RunAndRead("pdftotext -layout -f " + n + " -l " + n + " " + Quoted(pdf) + " " + Quoted(out) + " 2>/dev/null",
                      out);
}

std::vector<std::string> PdfImages(const std::string& pdf)
{
    const std::string out = pdf + ".images";
    std::istringstream lines(RunAndRead("pdfimages -list " + Quoted(pdf) + " > " + Quoted(out) + " 2>/dev/null", out));
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    std::vector<std::string> images;
    std::string line;
    std::getline(lines, line); // the heading
    std::getline(lines, line); // its rule
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> w{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
        // Fewer than 14 words means no y-ppi column. A row "1 0 image 640 480 rgb 3 8 jpeg no 12 0
        // 150 150 40K 4.5%" becomes "page 1 image 640x480 rgb 3 8 jpeg 150x150".
        if (w.size() < 14)
            continue;
        images.push_back("page " + w[0] + " " + w[2] + " " + w[3] + "x" + w[4] + " " + w[5] + " " + w[6] + " " + w[7] +
                         " " + w[8] + " " + w[12] + "x" + w[13]);
    }
    return images;
}

std::vector<PdfWord> PdfPageWords(const std::string& pdf, int page, double* width, double* height)
{
    const std::string out = pdf + "." + std::to_string(page) + ".html";
    const std::string n = std::to_string(page);
    const std::string html = RunAndRead(
        "pdftotext -bbox -f " + n + " -l " + n + " " + Quoted(pdf) + " " + Quoted(out) + " 2>/dev/null", out);
    // pdftotext -bbox writes <page width="W" height="H"> and one
    // <word xMin="" yMin="" xMax="" yMax="">text</word> a word.
    const auto attribute = [](const std::string& tag, const std::string& name) {
        // The leading blank stops a match inside a longer attribute name. The 3 added below skips
        // that blank, the equals sign and the opening quote; atof then stops at the closing quote.
        const size_t at = tag.find(" " + name + "=\"");
        return at == std::string::npos ? 0.0 : std::atof(tag.c_str() + at + name.size() + 3);
    };
    const size_t pageTag = html.find("<page ");
    // Without a page tag, width and height keep the caller's values.
    if (pageTag != std::string::npos) {
        const std::string tag = html.substr(pageTag, html.find('>', pageTag) - pageTag);
        if (width)
            *width = attribute(tag, "width");
        if (height)
            *height = attribute(tag, "height");
    }
    std::vector<PdfWord> words;
    for (size_t at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1)) {
        const size_t close = html.find('>', at);
        const size_t end = html.find("</word>", close);
        // A tag cut short ends the scan, keeping the words found so far.
        if (close == std::string::npos || end == std::string::npos)
            break;
        const std::string tag = html.substr(at, close - at);
        // The text is taken as written, so an entity such as &amp; stays encoded.
        words.push_back({attribute(tag, "xMin"), attribute(tag, "yMin"), attribute(tag, "xMax"), attribute(tag, "yMax"),
                         html.substr(close + 1, end - close - 1)});
    }
    return words;
}

std::string RenderPdfPage(const std::string& pdf, int page, int dpi, const std::string& pngBase)
{
    const std::string n = std::to_string(page);
    // With -singlefile the tool adds no page number to the name, so the result is exactly pngBase
    // plus ".png".
    const std::string command = "pdftoppm -png -singlefile -r " + std::to_string(dpi) + " -f " + n + " -l " + n + " " +
                                Quoted(pdf) + " " + Quoted(pngBase) + " 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return {};
    return pngBase + ".png";
}

std::string Squeeze(const std::string& text)
{
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\f';
        if (blank) {
            // Leading blanks vanish, but a trailing run leaves one: "\n Tips   0.50\n" becomes
            // "Tips 0.50 ".
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}
