#include "modules/kit/ModulePrintItem.h"

#include "modules/kit/ModuleFormField.h"

using namespace modulekit;

CModulePrintElement::CModulePrintElement(WORD type, DWORD style, int32_t page, int32_t top, int32_t left, int32_t width,
                                         std::string text)
    : m_type(type), m_style(style), m_page(page), m_top(top), m_left(left), m_width(width), m_text(std::move(text))
{}

CModulePrintItem::CModulePrintItem(CPrintManager& manager, int32_t type, DWORD flags)
    : m_manager(manager), m_type(type), m_flags(flags)
{}

CPrintElement* CModulePrintItem::GetElement(int32_t index)
{
    return index >= 0 && index < GetElementCount() ? m_elements[size_t(index)].get() : nullptr;
}

void CModulePrintItem::GetPagePath(char* buffer260)
{
    CopyText(m_path, buffer260, kPagePathSize);
}

void CModulePrintItem::AddElement(WORD type, DWORD style, int32_t page, int32_t top, int32_t left, int32_t width,
                                  const std::string& text)
{
    m_elements.push_back(std::make_unique<CModulePrintElement>(type, style, page, top, left, width, text));
}

namespace {
// A letter page at 10 characters an inch is 85 columns; the text keeps a margin of 5.
constexpr int32_t kLeftColumn = 6;
constexpr int32_t kTextColumns = 75;
} // namespace

void CPageBuilder::Advance()
{
    if (++m_row > kLastRow)
        NewPage();
}

void CPageBuilder::NewPage()
{
    ++m_page;
    m_row = kFirstRow;
}

void CPageBuilder::Place(WORD type, DWORD style, int32_t column, int32_t width, const std::string& text)
{
    // Elements come in page order: a page's foot stamp goes in with its first element.
    if (m_stampedPage != m_page) {
        m_item.AddElement(PE_FOOTSTAMP, 0, m_page, 66, 1, 85, "");
        m_stampedPage = m_page;
    }
    m_item.AddElement(type, style, m_page, m_row, column, width, text);
}

void CPageBuilder::Heading(const std::string& text)
{
    Place(PE_FREEARIAL14, PES_BOLD | PES_CENTER, kLeftColumn, kTextColumns, text);
    Advance();
    Advance();
}

void CPageBuilder::Line(const std::string& text, WORD type, DWORD style)
{
    Place(type, style, kLeftColumn, kTextColumns, text);
    Advance();
}

void CPageBuilder::Amount(const std::string& label, const std::string& amount)
{
    Place(PE_TEXTREGULAR, PES_FITTED, kLeftColumn, 55, label);
    Place(PE_TEXT, PES_RIGHT, kLeftColumn + 55, 20, amount);
    Advance();
}

void CPageBuilder::Finish()
{
    m_item.SetPageCount(m_stampedPage > 0 ? m_stampedPage : 1);
}
