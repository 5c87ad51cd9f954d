#include "shell/TaxDocTemplate.h"

#include "core/ReturnDataFile.h"
#include "core/TaxDoc.h"
#include "interview/TaxView.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/Resources.h"
#include "platform/framework/RuntimeClass.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Modal.h"
#include "platform/window/Cursor.h"
#include "shell/MainFrame.h"
#include "shell/TaxApp.h"
#include "ui/Messages.h"

#include <optional>

namespace {

constexpr char kFirstScript[] = "IV_USInterview";
constexpr char kFirstQuestion[] = "Step1";

// A frame made for this open goes again; it must not take the program with it.
void DestroyNewFrame(CFrameWnd* frame)
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == frame)
        app->m_pMainWnd = nullptr;
    frame->DestroyWindow();
}

} // namespace

CTaxDocTemplate::CTaxDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                                 const CRuntimeClass* viewClass)
    : CSingleDocTemplate(resourceId, docClass, frameClass, viewClass)
{}

CDocTemplate::Confidence CTaxDocTemplate::MatchDocType(const std::string& path, CDocument*& match)
{
    // What the user asks of File > Open (or a recent file) is the file: entries typed
    // since it was saved and answered Don't Save must go.
    const Confidence confidence = CSingleDocTemplate::MatchDocType(path, match);
    match = nullptr;
    return confidence == yesAlreadyOpen ? yesAttemptNative : confidence;
}

CDocument* CTaxDocTemplate::OpenDocumentFile(const char* path, bool makeVisible)
{
    CWinApp* app = AfxGetApp();
    CDocument* doc = m_pOnlyDoc;
    CFrameWnd* frame = nullptr;
    bool created = false;
    if (doc) {
        if (!doc->SaveModified())
            return nullptr;
        frame = app ? dynamic_cast<CFrameWnd*>(app->m_pMainWnd) : nullptr;
    } else {
        doc = CreateNewDocument();
        created = true;
    }
    if (!doc) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    bool newFrame = false;
    if (!frame) {
        // The document must not delete itself while the frame's views come and go.
        const bool autoDelete = doc->m_bAutoDelete;
        doc->m_bAutoDelete = false;
        frame = CreateNewFrame(doc, nullptr);
        doc->m_bAutoDelete = autoDelete;
        if (!frame) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            if (created)
                delete doc;
            return nullptr;
        }
        newFrame = true;
        // The return's password dialog and its messages need the main window.
        if (created && app && !app->m_pMainWnd)
            app->m_pMainWnd = frame;
    }

    // What the open asks (another copy has the return, its password) is asked over the
    // return on screen as it is; declined, nothing on screen has changed.
    const bool isNew = !path || !*path;
    auto* taxDoc = dynamic_cast<CTaxDoc*>(doc);
    if (!isNew && taxDoc && !taxDoc->PrepareOpen(path)) {
        if (newFrame)
            DestroyNewFrame(frame); // takes the document with it
        return nullptr;
    }

    // From here the views of the return on screen go. What the work tells on the way
    // (a state module missing, a read-only return) is told once the window shows a
    // return again, never over a frame being rebuilt.
    CDeferredMessages told;
    ++m_viewsReplaced;
    auto* main = newFrame ? nullptr : dynamic_cast<CMainFrame*>(frame);
    if (main) {
        theApp.RecreatePanes(RuntimeClass<CTaxView>());
        main->ShowStatusBar(false);
        main->ShowFormsToolBar(SW_HIDE);
        main->Invalidate();
        main->RecalcLayout();
    }
    if (isNew) {
        SetDefaultTitle(doc);
        if (!makeVisible)
            doc->m_bEmbedded = true;
        if (!doc->OnNewDocument()) {
            if (newFrame) {
                DestroyNewFrame(frame); // takes the document with it
                return nullptr;
            }
            theApp.GoToQuestion(kFirstScript, kFirstQuestion);
            return nullptr;
        }
    } else {
        // The busy cursor stands over the window while the return is read. At start-up
        // the window is not shown yet, and with only the splash up there is nothing to
        // show it over: the start does not read the cursor's pictures for it.
        std::optional<CWaitCursor> wait;
        if (frame->IsWindowVisible())
            wait.emplace();
        const bool wasModified = doc->IsModified();
        doc->SetModifiedFlag(false);
        theApp.SetReturnModified(FALSE);
        frame->SetRedraw(false);
        if (!doc->OnOpenDocument(path)) {
            if (newFrame) {
                DestroyNewFrame(frame);
                return nullptr;
            }
            if (!doc->IsModified()) {
                // The return the program had is still there, changes and all.
                theApp.SetReturnModified(wasModified ? TRUE : FALSE);
            } else {
                SetDefaultTitle(doc);
                doc->OnNewDocument();
            }
            frame->SetRedraw(true);
            theApp.GoToQuestion(kFirstScript, kFirstQuestion);
            if (main)
                main->GetFormsToolBar().UpdateWindow();
            return nullptr;
        }
        doc->SetPathName(path, true);
    }

    frame->SetRedraw(true);
    frame->Invalidate();
    // The first page of the interview; a return keeps that it was opened once.
    if (!theReturnFile.HasEntry("AppWelcome")) {
        const int32_t once = 1;
        theReturnFile.AddEntry("AppWelcome", &once, sizeof once);
    }
    if (auto* mainFrame = dynamic_cast<CMainFrame*>(frame)) {
        if (auto* view = dynamic_cast<CTaxView*>(mainFrame->GetUpperPane()))
            view->SetQuestion(kFirstScript, kFirstQuestion);
    }
    InitialUpdateFrame(frame, doc, makeVisible);
    told.Release();
    frame->PostMessage(UWM_RETURNOPENED, isNew ? 1 : 0);
    return doc;
}
