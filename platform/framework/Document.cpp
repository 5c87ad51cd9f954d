#include "platform/framework/Document.h"

#include "platform/framework/DocTemplate.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/Resources.h"
#include "platform/framework/View.h"
#include "platform/framework/WinApp.h"
#include "platform/system/File.h"
#include "platform/system/Modal.h"
#include "platform/system/Path.h"
#include "platform/window/Cursor.h"

#include <algorithm>
#include <cstdio>

// ---- CArchive ----

UINT CArchive::Read(void* buffer, UINT count)
{
    if (!m_file || !IsLoading())
        return 0;
    const int64_t n = m_file->Read(buffer, count);
    if (n < 0) {
        m_failed = true;
        return 0;
    }
    return static_cast<UINT>(n);
}

void CArchive::Write(const void* buffer, UINT count)
{
    if (!m_file || !IsStoring() || m_failed)
        return;
    if (!m_file->Write(buffer, count))
        m_failed = true;
}

// ---- CDocument ----

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // The views outlive a document only when it is deleted by hand.
    for (CView* view : m_views)
        view->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(const std::string& title)
{
    m_strTitle = title;
    UpdateFrameCounts();
}

void CDocument::SetPathName(const std::string& path, bool addToMRU)
{
    m_strPathName = path.empty() ? path : AbsolutePath(NativePath(path));
    m_bEmbedded = false;
    SetTitle(PathToText(PathFileName(m_strPathName))); // the title is text shown
    if (addToMRU) {
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName);
    }
}

bool CDocument::IsModified()
{
    return m_bModified;
}

void CDocument::SetModifiedFlag(bool modified)
{
    m_bModified = modified;
}

void CDocument::AddView(CView* view)
{
    if (!view || std::find(m_views.begin(), m_views.end(), view) != m_views.end())
        return;
    if (view->m_pDocument && view->m_pDocument != this)
        view->m_pDocument->RemoveView(view);
    m_views.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view)
{
    auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end())
        return;
    m_views.erase(it);
    view->m_pDocument = nullptr;
    // The last view of a document that deletes itself closes it.
    if (m_views.empty() && m_bAutoDelete)
        OnCloseDocument();
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, void* hintObject)
{
    // A view's update may add or remove views: walk a copy, skipping the ones gone.
    const std::vector<CView*> views = m_views;
    for (CView* view : views) {
        if (view == sender || std::find(m_views.begin(), m_views.end(), view) == m_views.end())
            continue;
        view->OnUpdate(sender, hint, hintObject);
    }
}

void CDocument::UpdateFrameCounts()
{
    std::vector<CFrameWnd*> frames;
    for (CView* view : m_views) {
        CFrameWnd* frame = view->GetParentFrame();
        if (frame && std::find(frames.begin(), frames.end(), frame) == frames.end())
            frames.push_back(frame);
    }
    for (CFrameWnd* frame : frames)
        frame->OnUpdateFrameTitle(true);
}

bool CDocument::CanCloseFrame(CFrameWnd* frame)
{
    // Another frame still shows the document: this one can close without asking.
    for (CView* view : m_views) {
        if (view->GetParentFrame() != frame)
            return true;
    }
    return SaveModified();
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

bool CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const std::string& path)
{
    CFile file;
    if (!file.Open(NativePath(path), CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) {
        std::fprintf(stderr, "Unable to open %s: %s\n", path.c_str(), file.GetErrorText().c_str());
        AfxMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC, MB_ICONEXCLAMATION);
        return false;
    }
    DeleteContents();
    SetModifiedFlag(true); // changed while it is read
    CArchive ar(&file, CArchive::load);
    ar.m_pDocTemplate = m_pDocTemplate;
    Serialize(ar);
    if (ar.Failed()) {
        DeleteContents();
        AfxMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC, MB_ICONEXCLAMATION);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const std::string& path)
{
    // Written beside the file and renamed over it, so the old file stays whole until
    // the new one is.
    CAtomicFile file;
    bool ok = file.Open(NativePath(path));
    if (ok) {
        CArchive ar(&file.File(), CArchive::store);
        ar.m_pDocTemplate = m_pDocTemplate;
        Serialize(ar);
        ok = !ar.Failed() && file.Commit();
    }
    if (!ok) {
        std::fprintf(stderr, "Unable to save %s: %s\n", path.c_str(), file.GetErrorText().c_str());
        AfxMessageBox(AFX_IDP_FAILED_TO_SAVE_DOC, MB_ICONEXCLAMATION);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

void CDocument::OnCloseDocument()
{
    // The frames go first; the document must not delete itself while its views go.
    const bool autoDelete = m_bAutoDelete;
    m_bAutoDelete = false;
    while (!m_views.empty()) {
        CView* view = m_views.front();
        CFrameWnd* frame = view->GetParentFrame();
        if (frame) {
            PreCloseFrame(frame);
            frame->DestroyWindow();
        }
        // A view without a frame, or one that outlived it, is let go.
        if (!m_views.empty() && m_views.front() == view)
            RemoveView(view);
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

void CDocument::DeleteContents() {}

void CDocument::Serialize(CArchive&) {}

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    std::string name;
    if (m_strPathName.empty()) {
        name = m_strTitle.empty() ? LoadString(AFX_IDS_UNTITLED) : m_strTitle;
    } else {
        name = PathToText(PathFileName(m_strPathName));
    }
    std::string prompt;
    AfxFormatString1(prompt, AFX_IDP_ASK_TO_SAVE, name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL:
        return false;
    case IDYES:
        return DoFileSave();
    default:
        return true;
    }
}

bool CDocument::DoFileSave()
{
    // A document never saved, or whose file became read-only, asks for a name.
    if (m_strPathName.empty() || (FileExists(m_strPathName) && IsReadOnly(m_strPathName)))
        return DoSave({});
    return DoSave(m_strPathName);
}

bool CDocument::DoSave(const std::string& path, bool replace)
{
    std::string newName = path;
    if (newName.empty()) {
        newName = m_strPathName;
        if (replace && newName.empty()) {
            newName = TextToPath(m_strTitle);
            // The title as a file name: what a file name cannot hold goes, and the
            // template's extension is added.
            newName.erase(
                std::remove_if(newName.begin(), newName.end(),
                               [](char c) { return std::string_view(" #%;/\\").find(c) != std::string_view::npos; }),
                newName.end());
            std::string ext;
            if (m_pDocTemplate && m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.empty())
                newName += ext.substr(0, ext.find(';'));
        }
        CWinApp* app = AfxGetApp();
        if (!app || !app->DoPromptFileName(newName, replace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                                           OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, false, m_pDocTemplate))
            return false;
    }
    {
        CWaitCursor wait;
        const bool existed = PathExists(newName);
        if (!OnSaveDocument(newName)) {
            // A new file that did not save is not left behind; a file that was there
            // before (the user chose to replace it) is never deleted for a failed save.
            if (path.empty() && !existed)
                DeleteFile(newName);
            return false;
        }
    }
    if (replace)
        SetPathName(newName);
    return true;
}

bool CDocument::OnCmdMsg(UINT id, int code, void* extra, CmdHandlerQuery* query)
{
    // The program's own handlers first; then the framework's File commands; then the template.
    if (CCmdTarget::OnCmdMsg(id, code, extra, query))
        return true;
    if (code == CN_COMMAND && (id == ID_FILE_SAVE || id == ID_FILE_SAVE_AS || id == ID_FILE_CLOSE)) {
        if (query) {
            query->target = this;
            return true;
        }
        if (id == ID_FILE_SAVE) {
            DoFileSave();
        } else if (id == ID_FILE_SAVE_AS) {
            DoSave({});
        } else if (SaveModified()) {
            OnCloseDocument();
        }
        return true;
    }
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(id, code, extra, query);
}
