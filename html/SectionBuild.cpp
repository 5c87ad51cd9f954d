// The building half of the text-flow block and its list-item and preformatted kinds:
// what the parser calls while it reads a page (layout and painting are Section.cpp).

#include "html/FormControls.h"
#include "html/HTMLDocument.h"
#include "html/HTMLForm.h"
#include "html/ListItems.h"
#include "html/MarkupTables.h"
#include "html/Section.h"
#include "platform/system/Text.h"

namespace {

// Page text never carries the engine's own placeholder bytes.
std::string WithoutPlaceholders(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != CSection::kControlChar && c != CSection::kImageChar)
            out += c;
    }
    return out;
}

} // namespace

CSection::CSection(int level, const CHTMLFont* style, const CHTMLLink* link, int alignment, short extraFlags,
                   int* verticalPosition)
    : m_level(std::max(level, 0)), m_indent(35 * std::max(level, 0)), m_alignment(alignment)
{
    CStyleRun run(style ? *style : CHTMLFont(), 0);
    run.style.styleBits |= static_cast<WORD>(extraFlags);
    if (link)
        run.link = *link;
    m_baseStyle = run.style;
    m_runs.runs.push_back(std::move(run));
    if (verticalPosition)
        *verticalPosition = 0;
}

int CSection::AppendText(std::string_view text)
{
    if (text.empty() || static_cast<int>(m_text.size()) > kMaxText)
        return static_cast<int>(m_text.size());
    std::string add = WithoutPlaceholders(text);
    if (!add.empty() && add[0] == ' ') {
        bool onlyFloats = !m_text.empty();
        for (size_t i = 0; i < m_text.size() && onlyFloats; ++i) {
            const CInlineImage* image = m_text[i] == kImageChar ? m_images.FindImage(static_cast<int>(i)) : nullptr;
            onlyFloats = image && image->IsFloating();
        }
        if (m_text.empty() || m_text.back() == ' ' || onlyFloats)
            add.erase(0, 1);
    }
    m_text += add;
    m_textLength = static_cast<int>(m_text.size());
    return m_textLength;
}

int CSection::EnsureText()
{
    if (m_text.empty()) {
        m_text.push_back(' ');
        m_textLength = 1;
    }
    return m_alignment;
}

void CSection::SetClear(const CHTMLAttributeList& attributes)
{
    const CHTMLAttribute* clear = FindAttribute(attributes, Attr::CLEAR);
    if (!clear)
        return;
    const std::string value = MakeLower(clear->text);
    m_clearSide = value == "left" ? 1 : value == "right" ? 2 : 3;
}

void CSection::SetRunStyle(CHTMLDocument* doc, const CHTMLFont* style, short addFlags, int verticalPosition)
{
    const int end = static_cast<int>(m_text.size());
    CStyleRun* run = &m_runs.Last();
    if (run->start == end) {
        if (style)
            run->style = *style;
    } else {
        CStyleRun next(style ? *style : run->style, end);
        if (run->link.HasTarget())
            next.link = run->link;
        m_runs.runs.push_back(std::move(next));
        run = &m_runs.Last();
    }
    run->style.styleBits |= static_cast<WORD>(addFlags);
    run->verticalPosition = verticalPosition;
    if (verticalPosition == 1 || verticalPosition == 2)
        run->style.SetRelativeSize(doc, MulDiv(run->style.relativeSize, 3, 4));
}

void CSection::StartLink(int attributeId, CHTMLDocument* doc, const CHTMLLink* link, const CHTMLFont* style,
                         short addFlags, int verticalPosition)
{
    SetRunStyle(doc, style, addFlags, verticalPosition);
    CStyleRun& run = m_runs.Last();
    run.link.Clear();
    if (attributeId == Attr::HREF && link)
        run.link = *link;
}

CInlineImage* CSection::AddImage(const CHTMLAttributeList& attributes, CSectionList* list)
{
    auto image = std::make_unique<CInlineImage>(static_cast<int>(m_text.size()), attributes);
    image->SetOwnerList(list);
    CInlineImage* added = image.get();
    m_images.images.push_back(std::move(image));
    m_text += kImageChar;
    m_textLength = static_cast<int>(m_text.size());
    return added;
}

void CSection::AddControl(CFormControl* control)
{
    if (!control)
        return;
    m_controls.push_back(control);
    m_text += kControlChar;
    m_textLength = static_cast<int>(m_text.size());
}

CFormControl* CSection::BindFormControl(int tagId, CHTMLDocument* doc, const CHTMLAttributeList& attributes,
                                        CSectionList* list, CHTMLForm* form)
{
    if (!doc || !form)
        return nullptr;
    const int position = static_cast<int>(m_text.size());
    std::string type;
    if (const CHTMLAttribute* t = FindAttribute(attributes, Attr::TYPE))
        type = MakeLower(t->text);

    CFormControl* control = nullptr;
    bool handled = false;
    if (CPageControlBinder* binder = doc->GetControlBinder())
        control = binder->MakeControl(*this, tagId, doc, attributes, list, form, position, &handled);
    if (!handled) {
        std::unique_ptr<CFormControl> made;
        if (tagId == Token::INPUT) {
            if (type == "submit" || type == "reset" || type == "button")
                made = std::make_unique<CButtonFormControl>(doc, position, attributes, form, type);
            else if (type == "hidden")
                made = std::make_unique<CHiddenFormControl>(doc, position, attributes, form);
            else if (type == "image")
                made = std::make_unique<CImageFormControl>(doc, position, attributes, form);
            else if (type == "checkbox" || type == "check")
                made = std::make_unique<CCheckBoxFormControl>(doc, position, attributes, form);
            else if (type == "radio")
                made = std::make_unique<CRadioButtonFormControl>(doc, position, attributes, form);
            else if (type == "copylist")
                made = nullptr; // a list of form copies exists only with the tax-bound controls
            else
                made = std::make_unique<CEditFormControl>(doc, position, attributes, form, type);
        } else if (tagId == Token::SELECT) {
            const CHTMLAttribute* size = FindAttribute(attributes, Attr::SIZE);
            if (HasAttribute(attributes, Attr::MULTIPLE) || (size && size->number > 1))
                made = std::make_unique<CListBoxFormControl>(doc, position, attributes, form);
            else
                made = std::make_unique<CComboFormControl>(doc, position, attributes, form);
        } else if (tagId == Token::TEXTAREA) {
            made = std::make_unique<CTextAreaFormControl>(doc, position, attributes, form);
        }
        if (made)
            control = form->AddControl(std::move(made));
    }
    if (!control)
        return nullptr;

    if (tagId == Token::INPUT && control->HasWindow()) {
        if (HasAttribute(attributes, Attr::SETFOCUS)) {
            if (CPageHost* host = doc->GetHost())
                host->SetFocusChild(control->GetWindow());
        }
        if (HasAttribute(attributes, Attr::DISABLED))
            control->GetWindow()->Enable(false);
    }
    if (tagId == Token::INPUT && type == "image") {
        AddImage(attributes, list)->SetImageInput(control);
    } else if (!(tagId == Token::INPUT && type == "hidden")) {
        AddControl(control);
    }
    return control;
}

// ---- Preformatted lines and list items ----

int CPreformated::AppendText(std::string_view text)
{
    if (text.empty() || static_cast<int>(m_text.size()) > kMaxText)
        return static_cast<int>(m_text.size());
    m_text += WithoutPlaceholders(text);
    m_textLength = static_cast<int>(m_text.size());
    return m_textLength;
}

CUListItem::CUListItem(int level, const CHTMLFont* style, const CHTMLLink* link, short extraFlags,
                       int* verticalPosition)
    : CSection(level, style, link, 1, extraFlags, verticalPosition)
{
    m_listKind = Bulleted;
}

bool CUListItem::CopyFrom(CHTMLDocument* doc, const CSectionBase& source)
{
    if (!CSection::CopyFrom(doc, source))
        return false;
    if (auto* item = dynamic_cast<const CUListItem*>(&source))
        m_plain = item->m_plain;
    return true;
}

CDListItem::CDListItem(int level, const CHTMLFont* style, const CHTMLLink* link, short extraFlags,
                       int* verticalPosition)
    : CUListItem(level, style, link, extraFlags, verticalPosition)
{
    m_listKind = Definition;
}

COListItem::COListItem(int level, int itemNumber, char numbering, const CHTMLFont* style, const CHTMLLink* link,
                       short extraFlags, int* verticalPosition)
    : CUListItem(level, style, link, extraFlags, verticalPosition)
{
    m_listKind = Numbered;
    m_itemNumber = itemNumber;
    m_numbering = numbering;
}

bool COListItem::CopyFrom(CHTMLDocument* doc, const CSectionBase& source)
{
    if (!CUListItem::CopyFrom(doc, source))
        return false;
    if (auto* item = dynamic_cast<const COListItem*>(&source))
        m_numbering = item->m_numbering;
    return true;
}
