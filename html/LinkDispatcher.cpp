#include "html/LinkDispatcher.h"

#include "core/Helpers.h"
#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "html/HTMLWnd.h"
#include "html/HelpArchive.h"
#include "html/HelpDialog.h"
#include "html/HelpTopics.h"
#include "html/LinkTargets.h"
#include "html/PageViewSeams.h"
#include "platform/framework/DesktopOpen.h"
#include "platform/system/Modal.h"
#include "platform/system/Path.h"
#include "platform/system/Text.h"
#include "platform/window/Cursor.h"

#include <cstdlib>

namespace {

// The report pages that "prepfeature:" links name.
struct ReportFeature
{
    const char* name;
    int page;
};
constexpr ReportFeature kReportFeatures[] = {
    {"report_agi", 8},      {"report_mailing", 12}, {"report_fees", 14},    {"report_summary", 15},
    {"report_billing", 13}, {"report_se", 9},       {"report_contact", 11}, {"report_estpay", 10},
};

// The kinds of document an "irspub:" link may open: the disc's publications are these.
constexpr const char* kPublicationExtensions[] = {".pdf", ".htm", ".html", ".txt", ".rtf"};

bool HasControlOrBlank(std::string_view text)
{
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7F)
            return true;
    return false;
}

// A mail link names one address ("mailto:someone@host", optionally "?subject=..."),
// written without blanks or control characters.
bool IsMailLink(std::string_view link)
{
    const std::string_view rest = link.substr(7);
    const std::string_view address = rest.substr(0, rest.find('?'));
    return address.size() >= 3 && address.find('@') != std::string_view::npos && !HasControlOrBlank(rest);
}

// A publication is a bare document name: no folder, no way up, no program.
bool IsPublicationName(std::string_view name)
{
    if (name.empty() || name.front() == '.' || name.find_first_of("/\\") != std::string_view::npos ||
        name.find("..") != std::string_view::npos || HasControlOrBlank(name))
        return false;
    const std::string extension = MakeLower(PathExtension(name));
    for (const char* allowed : kPublicationExtensions)
        if (extension == allowed)
            return true;
    return false;
}

// Where a publication lies: in the folder the setting names when it is a full path,
// else in the setting's folder part (after the drive, "D:\IRSPUBS\" gives IRSPUBS) on
// each mounted disc. Names are matched without regard to case.
std::string FindPublication(const std::string& location, const std::string& name)
{
    std::vector<std::string> folders;
    const std::string native = NativePath(location);
    if (!native.empty() && native.front() == kPathSeparator) {
        folders.push_back(native);
    } else {
        const size_t separator = native.find(kPathSeparator);
        std::string relative = separator == std::string::npos ? native : native.substr(separator + 1);
        while (!relative.empty() && relative.back() == kPathSeparator)
            relative.pop_back();
        for (const std::string& root : LinkDiscRoots())
            folders.push_back(ResolvePathNoCase(root, relative));
    }
    for (const std::string& folder : folders) {
        const std::string path = FindFileNoCase(folder, name);
        if (!path.empty() && FileExists(path))
            return path;
    }
    return {};
}

// The file an address names ("file://" and the path after it, or a path), else "".
std::string FileOfAddress(const std::string& address)
{
    constexpr std::string_view kFileScheme = "file://";
    if (StartsWithNoCase(address, kFileScheme))
        return address.substr(kFileScheme.size());
    return !address.empty() && address[0] == '/' ? address : std::string();
}

void OpenPublication(const std::string& name, CWnd* from)
{
    const std::string location = Settings().GetSettingString("IRS Pubs", "Location", "");
    if (location.empty())
        return;
    if (!IsPublicationName(name)) {
        AfxMessageBox("Unable to open the IRS publication \"" + name +
                          "\".\n\nThe link does not name a publication document.",
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    for (;;) {
        const std::string path = FindPublication(location, name);
        if (!path.empty()) {
            OpenDocumentOrTell(path, NothingOpensMessage(path), from);
            return;
        }
        if (AfxMessageBox("Please insert CD-ROM for " + GetAppTitle() + ".", MB_RETRYCANCEL | MB_ICONEXCLAMATION) !=
            IDRETRY)
            return;
    }
}

// "taxform:USF1040,1": copy 1 of the form, in the module its first two letters name;
// "taxform:USDW2,2,EIN" goes to a field of the copy, "taxform:USF1040,1,DepSSN(2)" to
// a row of a repeated field.
void GoToTaxForm(const std::string& link)
{
    const std::string spec = MakeUpper(GetToken(link, 2, ':'));
    const std::string formName = GetToken(spec, 1, ',');
    const std::string code = formName.substr(0, 2);
    CTaxModule* module = code == "US" ? theModuleManager.GetFederal() : theModuleManager.FindModule(code);
    if (!module || !module->GetFormManager())
        return;
    const WORD form = module->GetFormManager()->FindForm(formName.c_str());
    if (form == 0)
        return;
    const WORD copy = static_cast<WORD>(std::strtoul(GetToken(spec, 2, ',').c_str(), nullptr, 10));
    if (copy == 0)
        return;
    FormLocator locator{};
    locator.moduleIndex =
        static_cast<BYTE>(module->GetFormManager()->IsFederal() ? 1 : theModuleManager.GetModuleIndex(code));
    locator.formId = form;
    locator.copyNumber = copy;
    if (std::string field = GetToken(spec, 3, ','); !field.empty()) {
        WORD row = 0; // "DEPSSN(2)": the second row of a repeated field
        if (const size_t open = field.find('('); open != std::string::npos) {
            row = static_cast<WORD>(std::strtoul(field.c_str() + open + 1, nullptr, 10));
            field.erase(open);
        }
        locator.fieldId = module->GetFormManager()->FindField(form, field.c_str(), row);
    }
    GoToLinkForm(locator);
}

void ShowReportFeature(const std::string& name)
{
    for (const ReportFeature& feature : kReportFeatures)
        if (EqualsNoCase(name, feature.name)) {
            ShowLinkReportPage(feature.page);
            return;
        }
}

void ShowTopicLink(const std::string& link, CHTMLWnd* view)
{
    std::string target = GetToken(link, 2, ':');
    ReplaceAll(target, "%20", " ");
    char separator = 0;
    if (target.find('/') != std::string::npos)
        separator = '/';
    else if (target.find('\\') != std::string::npos)
        separator = '\\';
    else
        return;
    ShowHelpTopic(GetToken(target, 1, separator), GetToken(target, 2, separator), view);
}

// "#NAME" without a view: the Help Center's page goes to the anchor, and its history
// records the page with that anchor.
void GoToHelpCenterAnchor(const std::string& link)
{
    CHelpDialog* center = HelpCenterIfOpen();
    if (!center)
        return;
    if (const std::string* current = center->GetCurrentEntry()) {
        const std::string page = GetToken(*current, 1, '#');
        if (!page.empty())
            center->AddToHistory(page + link);
    }
    center->GetTopicView().GoToAnchor(link.substr(1));
}

void ShowArchivePage(const std::string& link, CHTMLWnd* view)
{
    const std::string upper = MakeUpper(link);
    std::string archive;
    std::string page;
    char separator = 0;
    if (upper.find('/') != std::string::npos)
        separator = '/';
    else if (upper.find('\\') != std::string::npos)
        separator = '\\';
    if (separator) {
        archive = HelpArchivePath(GetToken(upper, 1, separator));
        page = GetToken(upper, 2, separator);
    } else {
        if (view)
            archive = view->m_strArchivePath;
        else if (CHelpDialog* center = HelpCenterIfOpen())
            archive = center->GetTopicView().m_strArchivePath;
        page = upper;
    }
    if (archive.empty() || page.empty())
        return;
    if (view) {
        CWaitCursor wait;
        view->LoadHelpPage(archive, page, nullptr);
    } else {
        OpenHelpCenter(archive.c_str(), page);
    }
}

} // namespace

void FollowLink(const std::string& link, int* kind, CHTMLWnd* view)
{
    int ignored = 0;
    int& result = kind ? *kind : ignored;
    const auto is = [&](std::string_view prefix) { return StartsWithNoCase(link, prefix); };

    if (is("http:") || is("https:")) {
        result = kLinkWeb;
        OpenLinkWebPage(link);
    } else if (is("mailto:")) {
        result = kLinkMail;
        if (IsMailLink(link))
            OpenUrlOrTell(link, NothingOpensMessage(link), view);
        else
            AfxMessageBox("Unable to write to \"" + link.substr(7) + "\".\n\nThe link does not name a mail address.",
                          MB_OK | MB_ICONEXCLAMATION);
    } else if (is("irspub:")) {
        result = kLinkPublication;
        OpenPublication(link.substr(7), view);
    } else if (is("taxform:")) {
        result = kLinkForm;
        GoToTaxForm(link);
    } else if (is("prepfeature:")) {
        ShowReportFeature(link.substr(12));
    } else if (is("topic:")) {
        result = kLinkPage;
        ShowTopicLink(link, view);
    } else if (is("update:")) {
        result = kLinkWeb;
        RunLinkUpdateCheck("");
    } else if (is("file:")) {
        result = kLinkPage;
        if (view) {
            CWaitCursor wait;
            view->LoadFile(link.substr(5));
        } else {
            OpenHelpCenter(nullptr, link);
        }
    } else if (is("string:")) {
        result = kLinkPage;
        if (view) {
            CWaitCursor wait;
            view->LoadHTML(std::string_view(link).substr(7), FALSE);
        } else {
            OpenHelpCenter(nullptr, link);
        }
    } else if (!link.empty() && link.front() == '#') {
        result = kLinkPage;
        if (view)
            view->GoToAnchor(link.substr(1));
        else
            GoToHelpCenterAnchor(link);
    } else {
        result = kLinkPage;
        ShowArchivePage(link, view);
    }
}

std::string NothingOpensMessage(const std::string& address)
{
    // The address stands on a line of its own, to be copied as it is.
    if (StartsWithNoCase(address, "mailto:")) {
        const std::string to = address.substr(7);
        return "No e-mail program was found on this computer to write to this address:\n\n" +
               to.substr(0, to.find('?')) + "\n\nWrite to it with an e-mail program of your choice.";
    }
    if (const std::string file = FileOfAddress(address); !file.empty())
        return "No program was found on this computer to open this file:\n\n" + file +
               "\n\nOpen it with a program of your choice.";
    return "No web browser was found on this computer to open this address:\n\n" + address +
           "\n\nOpen it in a web browser of your choice.";
}

void InstallLinkDispatcher()
{
    SetFollowLinkHandler([](const std::string& text, CHTMLWnd* view) {
        int kind = 0;
        FollowLink(text, &kind, view);
        return kind;
    });
}
