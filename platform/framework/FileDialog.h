#pragma once
// The open and save file dialogs. The filter is in the framework's form: pairs of a
// description and its patterns, separated by '|' and ended by "||" ("Returns
// (*.bx7)|*.bx7;*.bk7|All Files (*.*)|*.*||"). Flags are the OFN_ values: must the
// file or its folder exist, ask before replacing a file, allow several files. A
// default extension is added to a name typed without one; the OK button can carry a
// text of the caller's (SetControlText(IDOK, ...) in OnInitDone).
//
// DoModal passes RunModal (ModalKind::FileOpen or FileSave) with the title, filter,
// initial folder, file name and default extension; a handler answers with the file
// (request.fileName or request.files). The dialog's own checks apply to the answer as
// they would to a person's choice: a missing file (OFN_FILEMUSTEXIST) or folder
// (OFN_PATHMUSTEXIST) is refused with the platform's message, and an existing file
// with OFN_OVERWRITEPROMPT is asked about (Yes replaces it); the dialog then asks again.
// Where the dialog takes one file, a name typed with a double quote (other than one
// whole name in quotes) is refused with a message rather than read as a list of names.

#include "platform/system/Constants.h"

#include <map>
#include <string>
#include <vector>

class CWnd;

class CFileDialog
{
public:
    // The platform's OPENFILENAME fields the system sets.
    struct OpenFileName
    {
        DWORD Flags = 0;
        std::string lpstrInitialDir;
        std::string lpstrTitle;
        unsigned nMaxFile = 260; // the longest path the caller's buffer takes
        int nFilterIndex = 1;    // 1-based, in and out
    };

    CFileDialog(bool openFileDialog, const char* defaultExtension = nullptr, const char* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                CWnd* parent = nullptr);
    virtual ~CFileDialog() = default;

    // IDOK or IDCANCEL.
    virtual INT_PTR DoModal();

    // The chosen file: whole path, name, extension (without the dot), name without extension.
    std::string GetPathName() const;
    std::string GetFileName() const;
    std::string GetFileExt() const;
    std::string GetFileTitle() const;
    std::string GetFolderPath() const;
    // With OFN_ALLOWMULTISELECT: every chosen file.
    const std::vector<std::string>& GetPathNames() const { return m_files; }
    bool GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }

    // A control's text (IDOK: the OK button); call it from OnInitDone.
    void SetControlText(int id, const std::string& text);
    // The dialog has been made, before it shows.
    virtual void OnInitDone() {}

    // The filter turned into (description, patterns) pairs.
    static std::vector<std::pair<std::string, std::string>> ParseFilter(const std::string& filter);

    OpenFileName m_ofn;

protected:
    bool m_bOpenFileDialog;
    std::string m_defaultExtension;
    std::string m_fileName;
    std::string m_filter;
    CWnd* m_pParentWnd;
    std::map<int, std::string> m_controlTexts;
    std::vector<std::string> m_files;

private:
    // The choice checked as the dialog checks a person's; false (and a message) when
    // the dialog would stay open.
    bool Accept(std::string& path);
};
