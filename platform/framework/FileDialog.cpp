#include "platform/framework/FileDialog.h"

#include "platform/framework/Resources.h"
#include "platform/system/Modal.h"
#include "platform/system/Path.h"
#include "platform/system/Platform.h"
#include "platform/system/QtPath.h"
#include "platform/system/Text.h"
#include "platform/window/Wnd.h"
#include "platform/window/WndInternal.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QLineEdit>
#include <cstdio>
#include <filesystem>

namespace {

// The toolkit's icons and type names for the files a dialog lists come from guessing
// each file's kind, which opens and reads the file. A dialog needs only the names: on a
// network file system a file opened and closed again by this process loses the lock the
// process holds on it by flock (the open return's, where the lock of its open file
// description is refused). Icons and types here come from what the file is (a folder, a
// file) and its name alone.
class CNameOnlyIconProvider : public QFileIconProvider
{
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isRoot())
            return icon(Drive);
        return icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QFileDialog::tr("Folder");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QFileDialog::tr("File")
                                : suffix.toUpper() + QLatin1Char(' ') + QFileDialog::tr("File");
    }
};

// The toolkit reads a name box holding a double quote as a list of quoted names, even
// where the dialog takes one file: 'Smith "2007" return' would be saved as "2007". In
// such a dialog one name in quotes is that name, as the toolkit reads it; any other
// text with a double quote is refused with a message (file names never hold one where
// returns go) and the dialog stays up, so that no file is named other than typed.
class COneFileDialog : public QFileDialog
{
public:
    COneFileDialog(QWidget* parent, const QString& title, bool oneFile) : QFileDialog(parent, title), m_oneFile(oneFile)
    {}

    void accept() override
    {
        const auto* box = findChild<QLineEdit*>("fileNameEdit");
        if (m_oneFile && box && !IsOneName(box->text())) {
            std::string message;
            AfxFormatString1(message, AFX_IDS_QUOTE_IN_FILE_NAME, FromQt(box->text()));
            MessageBox(message, FromQt(windowTitle()), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        QFileDialog::accept();
    }

private:
    static bool IsOneName(const QString& text)
    {
        const QString name = text.trimmed();
        const auto quotes = name.count(QLatin1Char('"'));
        return quotes == 0 ||
               (quotes == 2 && name.size() > 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')));
    }

    bool m_oneFile;
};

// The filter pairs in the toolkit's form: "description (pattern pattern)". The system
// names its files in any case, so each pattern is offered in upper case too.
QStringList ToolkitFilters(const std::vector<std::pair<std::string, std::string>>& filters)
{
    QStringList out;
    for (const auto& [description, patterns] : filters) {
        QStringList list;
        for (const QString& pattern : ToQt(patterns).split(';', Qt::SkipEmptyParts)) {
            list << pattern.trimmed();
            if (pattern.trimmed().toUpper() != pattern.trimmed())
                list << pattern.trimmed().toUpper();
        }
        out << ToQt(description) + " (" + list.join(' ') + ")";
    }
    return out;
}

} // namespace

CFileDialog::CFileDialog(bool openFileDialog, const char* defaultExtension, const char* fileName, DWORD flags,
                         const char* filter, CWnd* parent)
    : m_bOpenFileDialog(openFileDialog), m_defaultExtension(defaultExtension ? defaultExtension : ""),
      m_fileName(fileName ? fileName : ""), m_filter(filter ? filter : ""), m_pParentWnd(parent)
{
    m_ofn.Flags = flags;
}

std::vector<std::pair<std::string, std::string>> CFileDialog::ParseFilter(const std::string& filter)
{
    std::vector<std::pair<std::string, std::string>> out;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= filter.size()) {
        size_t bar = filter.find('|', start);
        if (bar == std::string::npos)
            bar = filter.size();
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty())
            break; // "||" ends the filter
        out.emplace_back(parts[i], parts[i + 1]);
    }
    return out;
}

void CFileDialog::SetControlText(int id, const std::string& text)
{
    m_controlTexts[id] = text;
}

std::string CFileDialog::GetPathName() const
{
    return m_files.empty() ? m_fileName : m_files.front();
}

std::string CFileDialog::GetFileName() const
{
    return PathFileName(GetPathName());
}

std::string CFileDialog::GetFileExt() const
{
    const std::string ext = PathExtension(GetPathName());
    return ext.empty() ? ext : ext.substr(1);
}

std::string CFileDialog::GetFileTitle() const
{
    return PathStem(GetPathName());
}

std::string CFileDialog::GetFolderPath() const
{
    return PathFolder(GetPathName());
}

bool CFileDialog::Accept(std::string& path)
{
    const std::string title = m_ofn.lpstrTitle.empty()
                                  ? LoadString(m_bOpenFileDialog ? AFX_IDS_OPENFILE : AFX_IDS_SAVEFILE)
                                  : m_ofn.lpstrTitle;
    path = NativePath(path);
    if (!path.empty() && path[0] != '/') {
        const std::string folder = m_ofn.lpstrInitialDir.empty() ? std::filesystem::current_path().string()
                                                                 : NativePath(m_ofn.lpstrInitialDir);
        path = PathJoin(folder, path);
    }
    // A name typed without an extension gets the default one.
    if (!m_defaultExtension.empty() && PathExtension(path).empty() && !FileExists(path))
        path += (m_defaultExtension[0] == '.' ? "" : ".") + m_defaultExtension;
    std::string message;
    if ((m_ofn.Flags & OFN_PATHMUSTEXIST) || (m_ofn.Flags & OFN_FILEMUSTEXIST)) {
        if (!FolderExists(PathFolder(path))) {
            AfxFormatString1(message, AFX_IDS_PATH_NOT_FOUND, PathToText(PathFolder(path)));
            MessageBox(message, title, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    }
    if ((m_ofn.Flags & OFN_FILEMUSTEXIST) && !FileExists(path)) {
        AfxFormatString1(message, AFX_IDS_FILE_NOT_FOUND, PathToText(PathFileName(path)));
        MessageBox(message, title, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!m_bOpenFileDialog && (m_ofn.Flags & OFN_OVERWRITEPROMPT) && FileExists(path)) {
        AfxFormatString1(message, AFX_IDS_FILE_EXISTS, PathToText(PathFileName(path)));
        return MessageBox(message, title, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
    }
    return true;
}

INT_PTR CFileDialog::DoModal()
{
    m_controlTexts.clear();
    OnInitDone();
    const auto filters = ParseFilter(m_filter);
    // Each answer is checked as the dialog checks a person's choice; a refused one
    // leaves the dialog up and it is asked again.
    for (int round = 0; round < 20; ++round) {
        ModalRequest request;
        request.kind = m_bOpenFileDialog ? ModalKind::FileOpen : ModalKind::FileSave;
        request.title = m_ofn.lpstrTitle.empty() ? LoadString(m_bOpenFileDialog ? AFX_IDS_OPENFILE : AFX_IDS_SAVEFILE)
                                                 : m_ofn.lpstrTitle;
        request.text = request.title;
        request.style = m_ofn.Flags;
        request.filter = m_filter;
        request.initialFolder = m_ofn.lpstrInitialDir;
        request.fileName = m_fileName;
        request.defaultExtension = m_defaultExtension;
        request.controlTexts = m_controlTexts;
        request.window = m_pParentWnd;
        bool real = false;
        const int result = RunModal(request, [&] {
            real = true;
            if (!HasGui()) {
                std::fprintf(stderr, "%s: no screen to choose a file on\n", request.title.c_str());
                return IDCANCEL;
            }
            QWidget* parent = m_pParentWnd ? FrameWidget(m_pParentWnd->GetTopLevelParent()) : nullptr;
            CNameOnlyIconProvider icons; // outlives the dialog
            COneFileDialog dialog(parent, ToQt(request.title),
                                  !m_bOpenFileDialog || !(m_ofn.Flags & OFN_ALLOWMULTISELECT));
            dialog.setOption(QFileDialog::DontUseNativeDialog, true);
            dialog.setIconProvider(&icons);
            dialog.setAcceptMode(m_bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
            if (m_bOpenFileDialog)
                dialog.setFileMode((m_ofn.Flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                   : (m_ofn.Flags & OFN_FILEMUSTEXIST)  ? QFileDialog::ExistingFile
                                                                        : QFileDialog::AnyFile);
            else
                dialog.setFileMode(QFileDialog::AnyFile);
            dialog.setOption(QFileDialog::DontConfirmOverwrite, !(m_ofn.Flags & OFN_OVERWRITEPROMPT));
            if (!filters.empty()) {
                dialog.setNameFilters(ToolkitFilters(filters));
                dialog.setOption(QFileDialog::HideNameFilterDetails, true);
                const int index = std::clamp(m_ofn.nFilterIndex, 1, static_cast<int>(filters.size())) - 1;
                dialog.selectNameFilter(ToolkitFilters(filters).at(index));
            }
            if (!m_defaultExtension.empty())
                dialog.setDefaultSuffix(ToQt(m_defaultExtension));
            // Paths cross as the file system's bytes (a folder named with é or in
            // Cyrillic letters stays the same folder).
            if (!m_ofn.lpstrInitialDir.empty())
                dialog.setDirectory(PathToQt(NativePath(m_ofn.lpstrInitialDir)));
            if (!m_fileName.empty())
                dialog.selectFile(PathToQt(m_fileName));
            if (auto it = m_controlTexts.find(IDOK); it != m_controlTexts.end())
                dialog.setLabelText(QFileDialog::Accept, ToQt(it->second));
            if (dialog.exec() != QDialog::Accepted)
                return IDCANCEL;
            request.files.clear();
            for (const QString& f : dialog.selectedFiles())
                request.files.push_back(PathFromQt(f));
            const int chosen = static_cast<int>(ToolkitFilters(filters).indexOf(dialog.selectedNameFilter()));
            if (chosen >= 0)
                m_ofn.nFilterIndex = chosen + 1;
            return IDOK;
        });
        if (result != IDOK)
            return IDCANCEL;
        std::vector<std::string> files = request.files;
        if (files.empty() && !request.fileName.empty())
            files.push_back(request.fileName);
        if (files.empty())
            return IDCANCEL;
        bool accepted = true;
        for (auto& f : files) {
            if (!real && !Accept(f)) {
                accepted = false;
                break;
            }
        }
        if (!accepted)
            continue;
        // The caller's buffer holds nMaxFile characters: a longer path does not fit.
        if (files.front().size() >= m_ofn.nMaxFile)
            continue;
        m_files = files;
        m_fileName = files.front();
        return IDOK;
    }
    return IDCANCEL;
}
