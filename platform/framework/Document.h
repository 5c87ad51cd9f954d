#pragma once
// The document: what a program's views show and what its File commands open and save.
// It has a path name and a title, a modified flag, its views (UpdateAllViews tells
// them of a change with a hint) and the framework's New, Open, Save, Save As and
// close-with-changes flows, in the framework's order of calls:
//
//   New:   template OpenDocumentFile(null) -> SetDefaultTitle -> OnNewDocument
//          (DeleteContents, path cleared, not modified)
//   Open:  template OpenDocumentFile(path) -> SaveModified of the open document ->
//          OnOpenDocument (DeleteContents, Serialize from the file, not modified) ->
//          SetPathName (title, recent-file list)
//   Save:  DoFileSave -> DoSave(path) -> OnSaveDocument (Serialize into the file,
//          written atomically, not modified); an untitled document (or Save As) asks
//          for a name first (the application's DoPromptFileName)
//   Close: SaveModified ("Save changes to %1?" with Yes, No and Cancel) ->
//          OnCloseDocument (frames destroyed, DeleteContents)

#include "platform/window/CmdTarget.h"

#include <string>
#include <vector>

class CDocTemplate;
class CFile;
class CFrameWnd;
class CView;

// The stream a document's Serialize reads or writes.
class CArchive
{
public:
    enum Mode
    {
        store = 0,
        load = 1
    };
    CArchive(CFile* file, UINT mode) : m_file(file), m_mode(mode) {}
    bool IsLoading() const { return (m_mode & load) != 0; }
    bool IsStoring() const { return !IsLoading(); }
    CFile* GetFile() const { return m_file; }
    // Bytes read (0 at the end); writing fails the archive when the file refuses.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    bool Failed() const { return m_failed; }

    CDocTemplate* m_pDocTemplate = nullptr;

private:
    CFile* m_file;
    UINT m_mode;
    bool m_failed = false;
};

class CDocument : public CCmdTarget
{
public:
    CDocument();
    ~CDocument() override;

    // ---- Name and title ----
    const std::string& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const std::string& title);
    const std::string& GetPathName() const { return m_strPathName; }
    // Stores the full path, makes the file's name the title and, with addToMRU, puts
    // the path on the application's recent-file list.
    virtual void SetPathName(const std::string& path, bool addToMRU = true);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    // ---- Modified flag ----
    virtual bool IsModified();
    virtual void SetModifiedFlag(bool modified = true);

    // ---- Views ----
    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& GetViews() const { return m_views; }
    CView* GetFirstView() const { return m_views.empty() ? nullptr : m_views.front(); }
    // Tells every view but sender (OnUpdate) that the document changed.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, void* hintObject = nullptr);
    // The frames' titles follow the document's title.
    virtual void UpdateFrameCounts();
    // Every view's frame is asked; the document can close when SaveModified agrees.
    virtual bool CanCloseFrame(CFrameWnd* frame);
    virtual void PreCloseFrame(CFrameWnd* frame);

    // ---- File flows ----
    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const std::string& path);
    virtual bool OnSaveDocument(const std::string& path);
    virtual void OnCloseDocument();
    virtual void DeleteContents();
    virtual void Serialize(CArchive& ar);
    // Asks whether to save a modified document: false when the user cancelled or the
    // save failed.
    virtual bool SaveModified();
    // Save As (path empty) or Save (path given); replace: the document takes the new
    // name (Save As), else it is a copy.
    virtual bool DoSave(const std::string& path, bool replace = true);
    virtual bool DoFileSave();

    // Commands: ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_CLOSE; the template sees the rest.
    bool OnCmdMsg(UINT id, int code, void* extra, CmdHandlerQuery* query) override;

    bool m_bAutoDelete = true; // deleted when its last view's frame closes
    bool m_bEmbedded = false;

protected:
    friend class CDocTemplate;
    friend class CSingleDocTemplate;
    std::string m_strTitle;
    std::string m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_views;
    bool m_bModified = false;
};
