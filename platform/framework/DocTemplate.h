#pragma once
// The document template: what ties a document class to its frame and view classes and
// to its resources (menu, accelerators, icon and the document string of resource id).
// The single-document template keeps one document and one frame for the program's
// life: File > New and Open reuse both, after the open document agreed to close
// (SaveModified).
//
// The document string has seven parts separated by '\n': window title, document name,
// new-file name, filter name, file extension (".bx7"), registry file type id, its name.

#include "platform/window/CmdTarget.h"

#include <string>

class CDocument;
class CFrameWnd;
struct CRuntimeClass;

class CDocTemplate : public CCmdTarget
{
public:
    enum DocStringIndex
    {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName,
    };
    enum Confidence
    {
        noAttempt,
        maybeAttemptForeign,
        maybeAttemptNative,
        yesAttemptForeign,
        yesAttemptNative,
        yesAlreadyOpen,
    };

    ~CDocTemplate() override;

    bool GetDocString(std::string& text, DocStringIndex index) const;
    UINT GetResourceId() const { return m_nIDResource; }

    // Opens path (null or empty: a new document); the document, or null on failure.
    virtual CDocument* OpenDocumentFile(const char* path, bool makeVisible = true) = 0;
    virtual CDocument* CreateNewDocument();
    // A frame for doc (from the frame class, loaded from the template's resources),
    // its first view of the view class.
    virtual CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
    virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, bool makeVisible = true);
    virtual void SetDefaultTitle(CDocument* doc) = 0;
    virtual void AddDocument(CDocument* doc);
    virtual void RemoveDocument(CDocument* doc);
    virtual CDocument* GetOnlyDocument() const = 0;
    virtual bool SaveAllModified();
    virtual void CloseAllDocuments(bool endSession);
    virtual Confidence MatchDocType(const std::string& path, CDocument*& match);

    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;

protected:
    CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                 const CRuntimeClass* viewClass);

    UINT m_nIDResource;
    std::string m_strDocStrings;
};

class CSingleDocTemplate : public CDocTemplate
{
public:
    CSingleDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                       const CRuntimeClass* viewClass);
    ~CSingleDocTemplate() override;

    CDocument* OpenDocumentFile(const char* path, bool makeVisible = true) override;
    void SetDefaultTitle(CDocument* doc) override;
    void AddDocument(CDocument* doc) override;
    void RemoveDocument(CDocument* doc) override;
    CDocument* GetOnlyDocument() const override { return m_pOnlyDoc; }

protected:
    CDocument* m_pOnlyDoc = nullptr;
};
