#include "print/PdfFileName.h"

#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "core/TaxModule.h"
#include "platform/framework/DataExchange.h"
#include "platform/system/Modal.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Text.h"
#include "print/PrintOptions.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace {

std::string TrimSpaces(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string TrimLeft(std::string text)
{
    text.erase(0, std::min(text.size(), text.find_first_not_of(' ')));
    return text;
}

// One blank where a run of them stands (a joint return's "PAT & SAM" loses its "&"
// and would keep both blanks beside it).
std::string SingleBlanks(std::string_view text)
{
    std::string single;
    for (const char c : text)
        if (c != ' ' || single.empty() || single.back() != ' ')
            single += c;
    return single;
}

} // namespace

std::string KeepLettersDigitsBlanks(std::string_view text)
{
    std::string kept;
    for (const char c : text) {
        // A letter of the code page beyond ASCII ("José") has two cases, or is the
        // German sharp s, which has one.
        const bool accented =
            static_cast<unsigned char>(c) >= 0x80 && (ToUpper1252(c) != c || ToLower1252(c) != c || c == '\xDF');
        if (std::isalnum(static_cast<unsigned char>(c)) || accented || c == ' ')
            kept += c;
    }
    return kept;
}

std::string BuildPdfFileName(const std::string& folder, const std::string& what)
{
    std::string names;
    if (CTaxModule* federal = theModuleManager.GetFederal())
        names = TrimSpaces(SingleBlanks(KeepLettersDigitsBlanks(federal->GetFieldText("CombNames"))));
    const std::string middle = TrimLeft(names + " 2007 ");
    // The names and what is printed are text; the file's name is a path.
    return TrimLeft(folder + TextToPath(middle + TrimSpaces(SingleBlanks(KeepLettersDigitsBlanks(what))) + ".pdf"));
}

std::string PrintJobTitle(const std::string& what)
{
    const std::string printed = TrimSpaces(SingleBlanks(what));
    if (printed.empty())
        return {};
    std::string names;
    if (CTaxModule* federal = theModuleManager.GetFederal())
        names = TrimSpaces(SingleBlanks(federal->GetFieldText("CombNames")));
    const std::string year = printed.find("2007") == std::string::npos ? "2007 " : "";
    return TrimLeft(names + " " + year + printed);
}

std::string GetPdfFolder()
{
    std::string folder = Settings().GetSettingString("Print", "PrintPDFDir", "");
    if (folder.empty())
        folder = PathJoin(Places::Data(), "PDF");
    if (folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder;
}

namespace {

// As a dialog reads a signed number: blanks, a sign, then digits up to the first
// character that is not one; 0 for text that is no number. Large numbers stop at
// INT_MAX.
long long TypedNumber(std::string_view text)
{
    size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos)
        return 0;
    bool negative = false;
    if (text[at] == '-' || text[at] == '+')
        negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
        value = std::min<long long>(value * 10 + (text[at] - '0'), INT_MAX);
    return negative ? -value : value;
}

} // namespace

int ParsePrintCopies(std::string_view text)
{
    const long long value = TypedNumber(text);
    if (value < 0)
        return PrintOptions::kMaxCopies; // a negative count read as unsigned is huge
    return static_cast<int>(std::min<long long>(value, PrintOptions::kMaxCopies));
}

void DDV_PrintCopies(CDataExchange* dx, int id, const std::string& typed)
{
    if (!dx->m_bSaveAndValidate)
        return;
    const long long value = TypedNumber(typed);
    if (value >= 0 && value <= PrintOptions::kMaxCopies)
        return;
    dx->PrepareEditCtrl(id);
    AfxMessageBox(kTooManyCopiesMessage, MB_OK | MB_ICONEXCLAMATION);
    dx->Fail();
}
