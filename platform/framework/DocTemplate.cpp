/*
 * Ties a document class, a frame class and a view class to one resource id and uses them to open
 * documents. The base template makes documents and frames from their runtime classes and reads its
 * settings from one newline-separated string resource. The single-document template adds a pointer
 * to its one document, which the base reaches through GetOnlyDocument when it saves, closes or
 * matches. OpenDocumentFile drives the whole path: get the document, get a frame, fill the
 * document, then run the frame's initial update.
 */
#include "platform/framework/DocTemplate.h"

#include "platform/framework/Document.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/Resources.h"
#include "platform/framework/RuntimeClass.h"
#include "platform/framework/View.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Path.h"
#include "platform/system/Text.h"
#include "platform/window/Cursor.h"

// ---- CDocTemplate ----

CDocTemplate::CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                           const CRuntimeClass* viewClass)
    : m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass), m_nIDResource(resourceId)
{
    m_strDocStrings = LoadString(resourceId);
}

CDocTemplate::~CDocTemplate() = default;

// Picks one newline-separated part by counting newlines from the start. For "A\nB\nC" and index 2,
// two newlines are skipped, start becomes 4 and text is "C". False means the part is missing or
// empty, and text is then empty.
bool CDocTemplate::GetDocString(std::string& text, DocStringIndex index) const
{
    text.clear();
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const size_t nl = m_strDocStrings.find('\n', start);
        if (nl == std::string::npos)
            return false;
        start = nl + 1;
    }
    const size_t end = m_strDocStrings.find('\n', start);
    text = m_strDocStrings.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return !text.empty();
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (!m_pDocClass)
        return nullptr;
    // The runtime class may name something that is no document, so the result is checked by cast
    // and deleted when it does not fit.
    CCmdTarget* object = m_pDocClass->CreateObject();
    auto* doc = dynamic_cast<CDocument*>(object);
    if (!doc) {
        delete object;
        return nullptr;
    }
    // This virtual call is what makes a single-document template remember the new document.
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other)
{
    if (!m_pFrameClass)
        return nullptr;
    // The context lives on the stack, so it is valid only during the LoadFrame call below.
    CCreateContext context;
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CCmdTarget* object = m_pFrameClass->CreateObject();
    auto* frame = dynamic_cast<CFrameWnd*>(object);
    if (!frame) {
        delete object;
        return nullptr;
    }
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        delete frame;
        return nullptr;
    }
    // From now on the frame deletes itself with its window.
    frame->m_bAutoDelete = true;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, bool makeVisible)
{
    if (frame)
        frame->InitialUpdateFrame(doc, makeVisible);
}

void CDocTemplate::AddDocument(CDocument* doc)
{
    doc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* doc)
{
    // A document that has since been attached to another template keeps that link.
    if (doc->m_pDocTemplate == this)
        doc->m_pDocTemplate = nullptr;
}

bool CDocTemplate::SaveAllModified()
{
    // With no document open there is nothing to save, so the answer is true.
    CDocument* doc = GetOnlyDocument();
    return !doc || doc->SaveModified();
}

void CDocTemplate::CloseAllDocuments(bool)
{
    if (CDocument* doc = GetOnlyDocument())
        doc->OnCloseDocument();
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(const std::string& path, CDocument*& match)
{
    match = nullptr;
    CDocument* doc = GetOnlyDocument();
    // A document without a path never matches, so a new unsaved one is not taken for the file.
    if (doc && !doc->GetPathName().empty() && AbsolutePath(NativePath(path)) == doc->GetPathName()) {
        match = doc;
        return yesAlreadyOpen;
    }
    std::string ext;
    if (GetDocString(ext, filterExt) && !ext.empty()) {
        // The extension part may list several ("*.bx7;*.bk7" or ".bx7").
        size_t start = 0;
        while (start < ext.size()) {
            size_t semi = ext.find(';', start);
            if (semi == std::string::npos)
                semi = ext.size();
            // For "*.bx7;*.bk7" the first pass takes "*.bx7" and drops the star, leaving ".bx7";
            // start then moves to 6 for the second. After the last entry start lies past the end
            // and the loop stops.
            std::string one = ext.substr(start, semi - start);
            if (!one.empty() && one[0] == '*')
                one.erase(0, 1);
            if (!one.empty() && EqualsNoCase(PathExtension(path), one))
                return yesAttemptNative;
            start = semi + 1;
        }
    }
    return yesAttemptForeign;
}

// ---- CSingleDocTemplate ----

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                                       const CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, docClass, frameClass, viewClass)
{}

CSingleDocTemplate::~CSingleDocTemplate()
{
    // The document goes with the program; its frames are gone by now.
    if (CDocument* doc = m_pOnlyDoc) {
        // Both links are cut before the delete, so the document's destructor finds no template to
        // call back. A document with m_bAutoDelete off is left alone.
        m_pOnlyDoc = nullptr;
        doc->m_pDocTemplate = nullptr;
        if (doc->m_bAutoDelete)
            delete doc;
    }
}

void CSingleDocTemplate::AddDocument(CDocument* doc)
{
    CDocTemplate::AddDocument(doc);
    m_pOnlyDoc = doc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* doc)
{
    CDocTemplate::RemoveDocument(doc);
    if (m_pOnlyDoc == doc)
        m_pOnlyDoc = nullptr;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* doc)
{
    std::string title;
    if (!GetDocString(title, fileNewName) || title.empty())
        title = LoadString(AFX_IDS_UNTITLED);
    doc->SetTitle(title);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const char* path, bool makeVisible)
{
    CDocument* doc = nullptr;
    CFrameWnd* frame = nullptr;
    bool created = false;
    if (m_pOnlyDoc) {
        // The one document is reused: it may first ask to save its changes.
        doc = m_pOnlyDoc;
        // Asked before anything is changed, so a refusal leaves the current document and window as
        // they were.
        if (!doc->SaveModified())
            return nullptr;
        CWinApp* app = AfxGetApp();
        frame = app ? dynamic_cast<CFrameWnd*>(app->m_pMainWnd) : nullptr;
        if (!frame) {
            // Without a usable main window, the first view that has a parent frame supplies it. If
            // none does, frame stays null and a new one is made below.
            for (CView* view : doc->GetViews()) {
                if ((frame = view->GetParentFrame()) != nullptr)
                    break;
            }
        }
    } else {
        doc = CreateNewDocument();
        created = true;
    }
    if (!doc) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    if (!frame) {
        // A frame for the document; the document must not delete itself meanwhile.
        const bool autoDelete = doc->m_bAutoDelete;
        doc->m_bAutoDelete = false;
        frame = CreateNewFrame(doc, nullptr);
        // Restored before the failure check, so the flag has its former value on both outcomes.
        doc->m_bAutoDelete = autoDelete;
        if (!frame) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            if (created)
                delete doc;
            return nullptr;
        }
    }
    if (!path || !*path) {
        SetDefaultTitle(doc);
        if (!makeVisible)
            doc->m_bEmbedded = true;
        if (!doc->OnNewDocument()) {
            if (created)
                frame->DestroyWindow(); // takes the document with it
            return nullptr;
        }
    } else {
        CWaitCursor wait;
        const bool wasModified = doc->IsModified();
        // Cleared first so that, after a failed open, a set flag shows that the attempt itself
        // changed the document.
        doc->SetModifiedFlag(false);
        if (!doc->OnOpenDocument(path)) {
            if (created) {
                frame->DestroyWindow();
            } else if (!doc->IsModified()) {
                // The document the user had is untouched.
                doc->SetModifiedFlag(wasModified);
            } else {
                // The failed open changed it: it becomes a new, empty document.
                SetDefaultTitle(doc);
                doc->OnNewDocument();
            }
            return nullptr;
        }
        // Reached only after a successful open, so the path of a file that failed is not set here.
        doc->SetPathName(path);
    }
    if (created) {
        if (CWinApp* app = AfxGetApp(); app && !app->m_pMainWnd)
            app->m_pMainWnd = frame;
    }
    // Runs last, when the document already holds its new or loaded contents for the views to show.
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}
