#pragma once
// A FORM of a page: its controls in creation order. The document owns its forms and a
// form owns its controls. Pages are never submitted anywhere: without the document's
// submit hook (nothing installs one) Submit does nothing.

#include "html/HTMLAttribute.h"

#include <memory>
#include <string>
#include <vector>

class CDC;
class CFormControl;
class CHTMLDocument;

class CHTMLForm
{
public:
    // A new form registered in the document's form list (which owns it); attributes may
    // be null.
    static CHTMLForm* Create(CHTMLDocument* doc, const CHTMLAttributeList* attributes);
    ~CHTMLForm();

    // Takes the control; counts it unless it is hidden. Returns it.
    CFormControl* AddControl(std::unique_ptr<CFormControl> control);
    // Sizes every control's window to its content.
    void SizeControls(CDC* dc);
    void Submit(const std::string& buttonPair);
    // Clears the placed mark of every control (their windows move at the next paint).
    void UnplaceControls();

    CHTMLDocument* GetDocument() const { return m_document; }
    const std::string& GetMethod() const { return m_method; }
    const std::string& GetAction() const { return m_action; }
    const std::vector<std::unique_ptr<CFormControl>>& Controls() const { return m_controls; }
    int GetVisibleCount() const { return m_visibleCount; }

private:
    CHTMLForm(CHTMLDocument* doc, const CHTMLAttributeList* attributes);

    CHTMLDocument* m_document;
    std::string m_method = "Get";
    std::string m_action;
    std::vector<std::unique_ptr<CFormControl>> m_controls;
    int m_visibleCount = 0;
};
