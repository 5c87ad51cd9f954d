#include "tests/print/PrintTesting.h"

#include "core/HostServices.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxModule.h"
#include "platform/system/File.h"
#include "print/PdfPageWriter.h"
#include "print/PrintList.h"
#include "print/PrintOptions.h"
#include "tests/modules/ModuleHarness.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

void PrintTest::SetUp()
{
    ResetPrintOptions();
    theModuleManager.UnloadAll();
    theReturnFile.Close();
    ASSERT_TRUE(theModuleManager.LoadModules());
    ASSERT_NE(Federal(), nullptr);
}

void PrintTest::TearDown()
{
    EmptyPrintList();
    thePdfPageWriter.DiscardPdf();
    ResetPrintOptions();
    theModuleManager.UnloadAll();
    theReturnFile.Close();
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
    buffer260[kPagePathSize - 1] = '\0';
}

namespace {

std::string RunAndRead(const std::string& command, const std::string& output)
{
    if (std::system(command.c_str()) != 0)
        return "(" + command + " failed)";
    std::string text;
    ReadWholeFile(output, text);
    return text;
}

std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

} // namespace

int PdfPageCount(const std::string& pdf)
{
    std::istringstream lines(PdfInfo(pdf, "Pages"));
    int pages = 0;
    lines >> pages;
    return pages;
}

std::string PdfInfo(const std::string& pdf, const std::string& key)
{
    const std::string out = pdf + ".info";
    std::istringstream lines(RunAndRead("pdfinfo " + Quoted(pdf) + " > " + Quoted(out) + " 2>/dev/null", out));
    for (std::string line; std::getline(lines, line);) {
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
    const std::string out = pdf + "." + std::to_string(page) + ".txt";
    const std::string n = std::to_string(page);
    return RunAndRead("pdftotext -layout -f " + n + " -l " + n + " " + Quoted(pdf) + " " + Quoted(out) + " 2>/dev/null",
                      out);
}

std::string RenderPdfPage(const std::string& pdf, int page, int dpi, const std::string& pngBase)
{
    const std::string n = std::to_string(page);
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
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

void KeepPicture(const std::string& path, const std::string& fileName)
{
    if (const char* dir = std::getenv("TAX_SCREENSHOT_DIR")) {
        std::error_code error;
        std::filesystem::copy_file(path, std::filesystem::path(dir) / fileName,
                                   std::filesystem::copy_options::overwrite_existing, error);
        EXPECT_FALSE(error) << error.message();
    }
}
