#pragma once
// CTaxDocTemplate: the program's one document template (the document, the main frame
// and the interview view of resource 157). It keeps one document and one frame for
// the program's life: every open after the first offers to save the return and asks
// what the open asks (CTaxDoc::PrepareOpen) over the return on screen, then puts a new
// interview view and window view into the frame and reads the new return; messages on
// the way wait until the frame is drawn again. A failed open keeps the return the
// program had. After every successful open or new return, UWM_RETURNOPENED is posted
// to the main window.

#include "platform/framework/DocTemplate.h"

class CTaxDocTemplate : public CSingleDocTemplate
{
public:
    CTaxDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                    const CRuntimeClass* viewClass);

    // path null or empty: a new untitled return.
    CDocument* OpenDocumentFile(const char* path, bool makeVisible = true) override;
    // The return on screen opened again is read from its file again (after the save
    // question), never merely shown as it stands.
    Confidence MatchDocType(const std::string& path, CDocument*& match) override;

    // How many times the views of the return on screen went (a return opened or made,
    // or an open that failed once the return before had gone); an open the user
    // declined, or a file refused before anything changed, leaves the count.
    unsigned ViewsReplaced() const { return m_viewsReplaced; }

private:
    unsigned m_viewsReplaced = 0;
};
