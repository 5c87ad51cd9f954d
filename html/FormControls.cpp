#include "html/FormControls.h"

#include "html/DrawHelpers.h"
#include "html/HTMLDocument.h"
#include "html/HTMLFont.h"
#include "html/HTMLForm.h"
#include "html/MarkupTables.h"
#include "platform/draw/DC.h"
#include "platform/draw/GdiObjects.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

// Window styles, with the platform's numbers.
constexpr DWORD kEditStyle = PageStyle::Child | PageStyle::TabStop | PageStyle::EditAutoHScroll;
constexpr DWORD kButtonStyle = PageStyle::Child | PageStyle::TabStop;
constexpr DWORD kListStyle = PageStyle::Child | PageStyle::TabStop | PageStyle::ListHasStrings;
constexpr DWORD kMultipleListStyle = kListStyle | PageStyle::ListMultipleSel | PageStyle::ListExtendedSel;
constexpr DWORD kComboStyle = PageStyle::Child | PageStyle::VScroll | PageStyle::TabStop |
                              PageStyle::ComboDropDownList | PageStyle::ComboHasStrings;
constexpr DWORD kTextAreaStyle =
    PageStyle::Child | PageStyle::TabStop | PageStyle::EditMultiLine | PageStyle::EditAutoVScroll;

// Controls are made above the visible area; the layout moves them into place.
constexpr CRect kEditRect(0, -400, 120, -380);
constexpr CRect kListRect(0, -400, 100, -300);
constexpr CRect kTextAreaRect(0, -400, 120, -280);
constexpr CRect kCheckRect(0, -400, 13, -387);
// Where a printed list box draws its rows inside its frame; the box is sized for its rows
// and these, so that every row it shows is printed whole.
constexpr CRect kListInsets(2, 2, 4, 4);

const CHTMLAttribute* Find(const CHTMLAttributeList& list, int id)
{
    return FindAttribute(list, id);
}

int TextHeightIn(CDC* dc, const LOGFONT& font)
{
    CFontScope scope(dc, font);
    return GetTextHeight(dc);
}

int TextWidthIn(CDC* dc, const LOGFONT& font, std::string_view text)
{
    CFontScope scope(dc, font);
    return GetTextWidth(dc, text);
}

} // namespace

// ---- The base ----

CFormControl::CFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes, CHTMLForm* form)
    : m_position(position), m_document(doc), m_form(form)
{
    if (m_document)
        m_document->FormControls().push_back(this);
    if (const CHTMLAttribute* value = Find(attributes, Attr::VALUE))
        m_value = value->text;
    if (const CHTMLAttribute* name = Find(attributes, Attr::NAME))
        m_name = name->text;
}

CFormControl::~CFormControl()
{
    if (m_window && m_window->HasWindow())
        m_window->DestroyWindow();
    m_window.reset();
    if (m_document) {
        auto& list = m_document->FormControls();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

bool CFormControl::CreateWindow(PageChildKind kind, DWORD style, const CRect& rect, std::string_view text)
{
    CPageHost* host = m_document ? m_document->GetHost() : nullptr;
    if (!host)
        return false;
    m_window = host->CreateChildWindow(kind, style, rect, host->GetFreeChildId(), text);
    if (!m_window)
        return false;
    LOGFONT font;
    if (m_document->GetControlFont(font))
        m_window->SetFont(font);
    return true;
}

void CFormControl::PrintField(CDC* dc, int x, int y, std::string_view text, const CRect& insets, UINT format)
{
    const CRect rect = m_window->GetWindowRect();
    DrawFieldFrame(dc, x, y, x + rect.Width(), y + rect.Height(), false);
    LOGFONT font;
    GetWindowFont(font);
    CFontScope scope(dc, font);
    const COLORREF oldColor = dc->SetTextColor(RGB(0, 0, 0));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CRect area(x + insets.left, y + insets.top, x + rect.Width() - insets.right, y + rect.Height() - insets.bottom);
    dc->DrawText(text, &area, format);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColor);
}

void CFormControl::GetWindowFont(LOGFONT& font) const
{
    if (m_window && m_window->GetFont(font))
        return;
    if (CFont* system = GetStockFont(SYSTEM_FONT))
        font = system->LogFont();
    else
        font = LOGFONT();
}

// ---- Image and hidden inputs ----

CImageFormControl::CImageFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes,
                                     CHTMLForm* form)
    : CFormControl(doc, position, attributes, form)
{}

void CImageFormControl::SetClick(int x, int y)
{
    m_clickX = x;
    m_clickY = y;
}

bool CImageFormControl::GetSubmitPair(int index, std::string& out)
{
    if (m_clickX < 0)
        return false;
    const std::string prefix = m_name.empty() ? std::string() : m_name + ".";
    if (index == 0) {
        out = fmt::format("{}x={}", prefix, m_clickX);
        return true;
    }
    if (index == 1) {
        out = fmt::format("{}y={}", prefix, m_clickY);
        m_clickX = -1;
        return true;
    }
    return false;
}

bool CHiddenFormControl::GetSubmitPair(int index, std::string& out)
{
    if (index != 0)
        return false;
    out = m_name + "=" + m_value;
    return true;
}

// ---- Edit ----

CEditFormControl::CEditFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes,
                                   CHTMLForm* form, NoWindowTag)
    : CFormControl(doc, position, attributes, form)
{
    if (const CHTMLAttribute* size = Find(attributes, Attr::SIZE); size && size->number > 0)
        m_widthChars = size->number;
}

CEditFormControl::CEditFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes,
                                   CHTMLForm* form, const std::string& type)
    : CEditFormControl(doc, position, attributes, form, NoWindowTag())
{
    if (!CreateWindow(PageChildKind::Edit, kEditStyle, kEditRect, ""))
        return;
    m_window->AddClientEdge();
    m_window->SetText(m_value);
    if (const CHTMLAttribute* limit = Find(attributes, Attr::MAXLENGTH))
        m_window->LimitText(limit->number);
    if (type == "password")
        MakePasswordBox();
}

void CEditFormControl::MakePasswordBox()
{
    if (m_window)
        m_window->SetPasswordChar('*');
    m_password = true;
}

void CEditFormControl::Print(CDC* dc, int x, int y)
{
    if (!HasWindow())
        return;
    std::string text = m_window->GetText();
    if (m_password)
        text.assign(text.size(), '*'); // a password never reaches paper
    PrintField(dc, x, y, text, CRect(2, 0, 4, 0), DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void CEditFormControl::Reset()
{
    if (HasWindow())
        m_window->SetText(m_value);
}

bool CEditFormControl::GetSubmitPair(int index, std::string& out)
{
    if (index != 0)
        return false;
    out = m_name + "=" + (HasWindow() ? m_window->GetText() : m_value);
    return true;
}

void CEditFormControl::SizeToContent(CDC* dc)
{
    if (!HasWindow())
        return;
    LOGFONT font;
    GetWindowFont(font);
    const CSize client(TextWidthIn(dc, font, "A") * m_widthChars, TextHeightIn(dc, font));
    const CSize size = m_window->WindowSizeForClient(client);
    m_window->SetSize(size.cx, size.cy);
}

// ---- Buttons ----

CButtonFormControl::CButtonFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes,
                                       CHTMLForm* form, const std::string& type)
    : CFormControl(doc, position, attributes, form)
{
    m_kind = type == "submit" ? 0 : 1;
    if (m_value.empty() && type != "button")
        m_value = m_kind == 0 ? "Submit" : "Reset";
    CreateWindow(PageChildKind::Button, kButtonStyle, kEditRect, m_value);
}

void CButtonFormControl::Print(CDC* dc, int x, int y)
{
    if (HasWindow())
        PrintField(dc, x, y, m_window->GetText(), CRect(), DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void CButtonFormControl::SizeToContent(CDC* dc)
{
    if (!HasWindow())
        return;
    LOGFONT font;
    GetWindowFont(font);
    const int height = TextHeightIn(dc, font) + 8;
    const int width = TextWidthIn(dc, font, m_window->GetText()) + 20;
    m_window->SetSize(width, height);
}

// ---- Lists ----

CListBoxFormControl::CListBoxFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes,
                                         CHTMLForm* form, ComboTag)
    : CFormControl(doc, position, attributes, form)
{
    if (const CHTMLAttribute* size = Find(attributes, Attr::SIZE))
        m_rows = size->number;
    m_multiple = HasAttribute(attributes, Attr::MULTIPLE);
}

CListBoxFormControl::CListBoxFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes,
                                         CHTMLForm* form)
    : CListBoxFormControl(doc, position, attributes, form, ComboTag())
{
    if (CreateWindow(PageChildKind::ListBox, m_multiple ? kMultipleListStyle : kListStyle, kListRect, ""))
        m_window->AddClientEdge();
}

void CListBoxFormControl::AddOption(const std::string& text, const std::string& /*value*/, bool selected)
{
    m_entries.push_back(text);
    m_selected.push_back(selected);
    m_widest = std::max(m_widest, static_cast<int>(text.size()));
}

void CListBoxFormControl::Print(CDC* dc, int x, int y)
{
    if (!HasWindow())
        return;
    // The entries the box shows: from its top entry, as many as it has rows.
    const int count = m_window->GetCount();
    const int first = std::max(0, m_window->GetTopIndex());
    const int last = std::min(count, first + std::max(m_rows, 1));
    std::string text;
    for (int i = first; i < last; ++i)
        text += m_window->GetItemText(i) + "\n";
    PrintField(dc, x, y, text, kListInsets, DT_EDITCONTROL | DT_WORDBREAK | DT_NOPREFIX);
}

void CListBoxFormControl::Reset()
{
    if (!HasWindow())
        return;
    m_window->ResetContent();
    for (const auto& entry : m_entries)
        m_window->AddString(entry);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_multiple)
            m_window->SetItemSelected(static_cast<int>(i), m_selected[i]);
        else if (m_selected[i])
            m_window->SetCurSel(static_cast<int>(i)); // the last selected one wins
    }
    if (m_window->GetCurSel() < 0)
        m_window->SetCurSel(0);
    m_window->SetTopIndex(0);
}

bool CListBoxFormControl::GetSubmitPair(int index, std::string& out)
{
    if (!HasWindow() || index >= m_window->GetCount())
        return false;
    const bool selected = m_multiple ? m_window->IsItemSelected(index) : m_window->GetCurSel() == index;
    out.clear();
    if (selected) {
        const std::string& entry = m_entries[static_cast<size_t>(index)];
        out = m_name + "=" + (entry.empty() ? m_window->GetItemText(index) : entry);
    }
    return true;
}

void CListBoxFormControl::SizeToContent(CDC* dc)
{
    if (!HasWindow())
        return;
    if (m_rows == -1)
        m_rows = std::clamp(static_cast<int>(m_entries.size()), 1, 8);
    LOGFONT font;
    GetWindowFont(font);
    const int height = TextHeightIn(dc, font) * m_rows + kListInsets.top + kListInsets.bottom;
    const int width = TextWidthIn(dc, font, "A") * m_widest + 15;
    m_window->SetSize(width, height);
}

CComboFormControl::CComboFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes,
                                     CHTMLForm* form)
    : CListBoxFormControl(doc, position, attributes, form, ComboTag())
{
    CreateWindow(PageChildKind::ComboBox, kComboStyle, kListRect, "");
}

void CComboFormControl::Print(CDC* dc, int x, int y)
{
    if (!HasWindow())
        return;
    const int selected = m_window->GetCurSel();
    const std::string text = selected >= 0 ? m_window->GetItemText(selected) : std::string();
    PrintField(dc, x, y, text, CRect(2, 0, 4, 0), DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void CComboFormControl::Reset()
{
    if (!HasWindow())
        return;
    m_window->ResetContent();
    for (const auto& entry : m_entries)
        m_window->AddString(entry);
    bool any = false;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_selected[i]) {
            m_window->SetCurSel(static_cast<int>(i));
            any = true;
        }
    }
    if (!any)
        m_window->SetCurSel(0);
}

bool CComboFormControl::GetSubmitPair(int index, std::string& out)
{
    if (!HasWindow() || index >= m_window->GetCount())
        return false;
    out.clear();
    if (m_window->GetCurSel() == index)
        out = m_name + "=" + m_window->GetItemText(index);
    return true;
}

void CComboFormControl::SizeToContent(CDC* dc)
{
    if (!HasWindow())
        return;
    // Measured in the font the measuring context holds; the height stays.
    const int width = GetTextWidth(dc, "A") * m_widest + 30;
    m_window->SetSize(width, m_window->GetWindowRect().Height());
}

// ---- Text areas ----

CTextAreaFormControl::CTextAreaFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes,
                                           CHTMLForm* form)
    : CFormControl(doc, position, attributes, form)
{
    if (const CHTMLAttribute* rows = Find(attributes, Attr::ROWS); rows && rows->number > 0)
        m_rows = rows->number;
    if (const CHTMLAttribute* cols = Find(attributes, Attr::COLS); cols && cols->number > 0)
        m_columns = cols->number;
    if (CreateWindow(PageChildKind::TextArea, kTextAreaStyle, kTextAreaRect, ""))
        m_window->AddClientEdge();
}

void CTextAreaFormControl::AddLine(const std::string& text)
{
    m_lines.push_back(text);
}

void CTextAreaFormControl::Print(CDC* dc, int x, int y)
{
    if (HasWindow())
        PrintField(dc, x, y, m_window->GetText(), CRect(2, 2, 4, 4), DT_EDITCONTROL | DT_WORDBREAK | DT_NOPREFIX);
}

void CTextAreaFormControl::Reset()
{
    if (!HasWindow())
        return;
    std::string text;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (i)
            text += "\r\n";
        text += m_lines[i];
    }
    m_window->SetText(text);
    m_window->SetSel(0, 0);
}

bool CTextAreaFormControl::GetSubmitPair(int index, std::string& out)
{
    if (!HasWindow() || index >= m_window->GetLineCount())
        return false;
    out = m_name + "=" + m_window->GetLine(index).substr(0, 255);
    return true;
}

void CTextAreaFormControl::SizeToContent(CDC* dc)
{
    if (!HasWindow())
        return;
    LOGFONT font;
    GetWindowFont(font);
    const CSize client(TextWidthIn(dc, font, "A") * m_columns, TextHeightIn(dc, font) * m_rows);
    const CSize size = m_window->WindowSizeForClient(client);
    m_window->SetSize(size.cx, size.cy);
}

// ---- Check boxes and radio buttons without the program's own buttons ----

CCheckBoxFormControl::CCheckBoxFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes,
                                           CHTMLForm* form, bool radio)
    : CFormControl(doc, position, attributes, form), m_radio(radio)
{
    m_onBaseline = true;
    m_initiallyChecked = HasAttribute(attributes, Attr::CHECKED);
    if (m_value.empty())
        m_value = "on";
    if (CreateWindow(radio ? PageChildKind::RadioButton : PageChildKind::CheckBox, kButtonStyle, kCheckRect, ""))
        Reset();
}

void CCheckBoxFormControl::Print(CDC* dc, int x, int y)
{
    if (!HasWindow())
        return;
    const CRect rect = m_window->GetWindowRect();
    DrawFieldFrame(dc, x, y, x + rect.Width(), y + rect.Height(), false);
    if (m_window->GetCheck()) {
        CBrush black(RGB(0, 0, 0));
        dc->FillRect(CRect(x + 3, y + 3, x + rect.Width() - 3, y + rect.Height() - 3), &black);
    }
}

void CCheckBoxFormControl::Reset()
{
    if (HasWindow())
        m_window->SetCheck(m_initiallyChecked ? 1 : 0);
}

bool CCheckBoxFormControl::GetSubmitPair(int index, std::string& out)
{
    if (index != 0)
        return false;
    out.clear();
    if (HasWindow() && m_window->GetCheck())
        out = m_name + "=" + m_value;
    return true;
}

void CCheckBoxFormControl::SizeToContent(CDC* /*dc*/) {}

// ---- Lookups ----

CFormControl* FindFormControlAt(const std::vector<CFormControl*>& list, int position)
{
    for (CFormControl* control : list) {
        if (control->GetPosition() == position)
            return control;
    }
    return nullptr;
}

int GetFormControlHeightAt(const std::vector<CFormControl*>& list, int position, int* onBaseline)
{
    CFormControl* control = FindFormControlAt(list, position);
    if (!control || !control->HasWindow())
        return -1;
    if (onBaseline)
        *onBaseline = control->IsOnBaseline() ? 1 : 0;
    return control->GetWindow()->GetWindowRect().Height();
}

int GetFormControlWidthAt(const std::vector<CFormControl*>& list, int position)
{
    CFormControl* control = FindFormControlAt(list, position);
    if (!control || !control->HasWindow())
        return -1;
    return control->GetWindow()->GetWindowRect().Width();
}

int GetFormControlDistance(const std::vector<CFormControl*>& list, int position)
{
    int best = 9999;
    for (CFormControl* control : list) {
        if (control->GetPosition() >= position)
            best = std::min(best, control->GetPosition() - position);
    }
    return best;
}
