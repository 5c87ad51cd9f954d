#include "html/HTMLForm.h"

#include "html/FormControls.h"
#include "html/HTMLDocument.h"
#include "html/MarkupTables.h"

CHTMLForm* CHTMLForm::Create(CHTMLDocument* doc, const CHTMLAttributeList* attributes)
{
    std::unique_ptr<CHTMLForm> form(new CHTMLForm(doc, attributes));
    CHTMLForm* made = form.get();
    doc->Forms().push_back(std::move(form));
    return made;
}

CHTMLForm::CHTMLForm(CHTMLDocument* doc, const CHTMLAttributeList* attributes) : m_document(doc)
{
    if (!attributes)
        return;
    for (const auto& a : *attributes) {
        if (a.id == Attr::METHOD)
            m_method = a.text;
        else if (a.id == Attr::ACTION)
            m_action = a.text;
    }
}

CHTMLForm::~CHTMLForm() = default;

CFormControl* CHTMLForm::AddControl(std::unique_ptr<CFormControl> control)
{
    if (!control)
        return nullptr;
    if (!control->IsHidden())
        ++m_visibleCount;
    m_controls.push_back(std::move(control));
    return m_controls.back().get();
}

void CHTMLForm::SizeControls(CDC* dc)
{
    for (auto& control : m_controls)
        control->SizeToContent(dc);
}

void CHTMLForm::UnplaceControls()
{
    for (auto& control : m_controls)
        control->SetPlaced(false);
}

void CHTMLForm::Submit(const std::string& buttonPair)
{
    if (!m_document || !m_document->submitHook)
        return;
    std::vector<std::string> pairs;
    for (auto& control : m_controls) {
        std::string pair;
        for (int index = 0; control->GetSubmitPair(index, pair); ++index) {
            if (!pair.empty())
                pairs.push_back(pair);
            pair.clear();
        }
    }
    if (!buttonPair.empty())
        pairs.push_back(buttonPair);
    m_document->submitHook(m_document->GetHost(), m_action, m_method, pairs);
}
