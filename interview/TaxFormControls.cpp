#include "interview/TaxFormControls.h"

#include "html/DrawHelpers.h"
#include "html/HTMLDocument.h"
#include "html/HTMLFont.h"
#include "html/MarkupTables.h"
#include "html/PageWindowHost.h"
#include "interview/TaxComboBox.h"
#include "interview/TaxEdit.h"
#include "interview/TaxMarkButtons.h"
#include "interview/TaxPushButton.h"
#include "interview/TaxTreeCtrl.h"
#include "platform/draw/DC.h"
#include "platform/draw/GdiObjects.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/system/Text.h"

namespace {

constexpr DWORD kEditStyle = 0x40010080;     // child, tab stop, automatic horizontal scrolling
constexpr DWORD kComboStyle = 0x210203;      // vertical bar, tab stop, strings, drop-down list
constexpr DWORD kCopyListStyle = 0x40010033; // child, tab stop, buttons, lines, no dragging, selection always
// Windows are made above the visible page; the layout moves them into place.
constexpr int kOffPage = -400;

const CHTMLAttribute* Attribute(const CHTMLAttributeList& attributes, int id)
{
    return FindAttribute(attributes, id);
}

std::string TextOf(const CHTMLAttributeList& attributes, int id)
{
    const CHTMLAttribute* a = Attribute(attributes, id);
    return a ? a->text : std::string();
}

CPageWindowHost* WindowHostOf(CHTMLDocument* doc)
{
    return doc ? dynamic_cast<CPageWindowHost*>(doc->GetHost()) : nullptr;
}

UINT FreeId(CPageWindowHost* host)
{
    return static_cast<UINT>(host->GetFreeChildId());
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

bool IsMonochrome(CDC* dc)
{
    return dc->GetDeviceCaps(BITSPIXEL) == 1 && dc->GetDeviceCaps(PLANES) == 1;
}

} // namespace

// ---- Edit ----

CTaxEditFormControl::CTaxEditFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes,
                                         CHTMLForm* form)
    : CEditFormControl(doc, position, attributes, form, NoWindowTag())
{
    CPageWindowHost* host = WindowHostOf(doc);
    if (!host || !host->GetSafeHwnd())
        return;
    auto edit = std::make_unique<CTaxEdit>(this);
    if (!edit->Create(kEditStyle, CRect(0, kOffPage, 120, kOffPage + 20), host, FreeId(host)))
        return;
    CTaxEdit* made = edit.get();
    m_window = host->AdoptChildWindow(PageChildKind::Edit, std::move(edit));
    if (!m_window)
        return;
    m_edit = made;
    m_window->AddClientEdge();
    LOGFONT font;
    if (doc->GetControlFont(font))
        m_window->SetFont(font);
    m_edit->SetMargins(1, 1);
    m_window->SetText(m_value);
    if (const CHTMLAttribute* limit = Attribute(attributes, Attr::MAXLENGTH))
        m_window->LimitText(limit->number);
    if (MakeLower(TextOf(attributes, Attr::TYPE)) == "password")
        MakePasswordBox(); // a secret (a download's PIN): shown as stars, on screen and paper
}

void CTaxEditFormControl::Print(CDC* dc, int x, int y)
{
    if (!HasWindow())
        return;
    std::string text = m_window->GetText();
    if (IsPasswordBox())
        text.assign(text.size(), '*');
    PrintField(dc, x, y, text, CRect(4, 0, 8, 0), DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// ---- Drop-down list ----

CTaxComboBoxFormControl::CTaxComboBoxFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes,
                                                 CHTMLForm* form)
    : CFormControl(doc, position, attributes, form)
{
    CPageWindowHost* host = WindowHostOf(doc);
    if (!host || !host->GetSafeHwnd())
        return;
    auto combo = std::make_unique<CTaxComboBox>(this);
    if (!combo->Create(WS_CHILD | kComboStyle, CRect(0, kOffPage, 100, kOffPage + 200), host, FreeId(host)))
        return;
    CTaxComboBox* made = combo.get();
    m_window = host->AdoptChildWindow(PageChildKind::ComboBox, std::move(combo));
    if (!m_window)
        return;
    m_combo = made;
    LOGFONT font;
    if (doc->GetControlFont(font))
        m_window->SetFont(font);
}

void CTaxComboBoxFormControl::Print(CDC* dc, int x, int y)
{
    if (!HasWindow())
        return;
    const int selected = m_window->GetCurSel();
    PrintField(dc, x, y, selected >= 0 ? m_window->GetItemText(selected) : std::string(), CRect(4, 4, 8, 8),
               DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
}

void CTaxComboBoxFormControl::Reset()
{
    if (HasWindow())
        m_window->ResetContent(); // empty until the binding fills it again
}

bool CTaxComboBoxFormControl::GetSubmitPair(int index, std::string& out)
{
    if (!HasWindow() || index < 0 || index >= m_window->GetCount())
        return false;
    out.clear();
    if (index == m_window->GetCurSel())
        out = m_name + "=" + m_window->GetItemText(index);
    return true;
}

void CTaxComboBoxFormControl::SizeToContent(CDC* dc)
{
    if (!HasWindow())
        return;
    LOGFONT font;
    GetWindowFont(font);
    int widest = 0;
    for (int i = 0; i < m_window->GetCount(); ++i)
        widest = std::max(widest, TextWidthIn(dc, font, m_window->GetItemText(i)));
    const int height = TextHeightIn(dc, font);
    const CSize client(widest + GetSystemMetrics(SM_CXVSCROLL) + TextWidthIn(dc, font, "X"), height);
    const CSize size = m_window->WindowSizeForClient(client);
    m_window->SetSize(size.cx, size.cy);
    m_combo->SetItemHeight(-1, static_cast<UINT>(height));
    m_combo->SetItemHeight(0, static_cast<UINT>(height));
}

// ---- Radio button and check box ----

CTaxRadioButtonFormControl::CTaxRadioButtonFormControl(CHTMLDocument* doc, int position,
                                                       const CHTMLAttributeList& attributes, CHTMLForm* form)
    : CFormControl(doc, position, attributes, form)
{
    m_onBaseline = true;
    m_initiallyChecked = HasAttribute(attributes, Attr::CHECKED);
    CPageWindowHost* host = WindowHostOf(doc);
    if (!host || !host->GetSafeHwnd())
        return;
    auto button = std::make_unique<CTaxRadioButton>(this);
    if (!button->CreateRadioButton(0, kOffPage, host, FreeId(host), "IDB_TAXRADIO", kRowNormal | kRowPressed,
                                   TextOf(attributes, Attr::TEXT), FALSE, 1, TRUE))
        return;
    button->ShowWindow(SW_HIDE);
    CTaxRadioButton* made = button.get();
    m_window = host->AdoptChildWindow(PageChildKind::RadioButton, std::move(button));
    if (!m_window)
        return;
    m_button = made;
    m_button->SetCheck(m_initiallyChecked);
}

void CTaxRadioButtonFormControl::Print(CDC* dc, int x, int y)
{
    const bool mono = IsMonochrome(dc);
    CBrush white(RGB(255, 255, 255));
    CPen whitePen(PS_SOLID, 1, RGB(255, 255, 255));
    CBrush* oldBrush = dc->SelectObject(&white);
    CPen* oldPen = dc->SelectObject(&whitePen);
    dc->Ellipse(x, y, x + 14, y + 14);
    dc->SelectStockObject(NULL_BRUSH);
    // The outline: one black line on a monochrome printer, else shadow at the upper left
    // and light grey at the lower right.
    CPen upper(mono ? PS_INSIDEFRAME : PS_SOLID, mono ? 1 : 2, mono ? RGB(0, 0, 0) : GetSysColor(COLOR_BTNSHADOW));
    CPen lower(mono ? PS_INSIDEFRAME : PS_SOLID, mono ? 1 : 2, mono ? RGB(0, 0, 0) : 0xC0C0C0);
    dc->SelectObject(&upper);
    dc->Arc(x, y, x + 14, y + 14, x + 14, y, x, y + 14);
    dc->SelectObject(&lower);
    dc->Arc(x, y, x + 14, y + 14, x, y + 14, x + 14, y);
    if (m_button && m_button->GetCheck()) {
        CBrush black(RGB(0, 0, 0));
        CPen blackPen(PS_SOLID, mono ? 1 : 2, RGB(0, 0, 0));
        dc->SelectObject(&black);
        dc->SelectObject(&blackPen);
        dc->Ellipse(x + 5, y + 5, x + 9, y + 9);
        dc->SelectObject(&white);
    }
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

void CTaxRadioButtonFormControl::Reset()
{
    if (m_button)
        m_button->SetCheck(m_initiallyChecked);
}

bool CTaxRadioButtonFormControl::GetSubmitPair(int index, std::string& out)
{
    if (index != 0 || !m_button || !m_button->GetCheck())
        return false;
    out = m_name + "=" + m_value;
    return true;
}

CTaxCheckBoxFormControl::CTaxCheckBoxFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes,
                                                 CHTMLForm* form)
    : CFormControl(doc, position, attributes, form)
{
    if (m_value.empty())
        m_value = "On";
    m_onBaseline = true;
    m_initiallyChecked = HasAttribute(attributes, Attr::CHECKED);
    CPageWindowHost* host = WindowHostOf(doc);
    if (!host || !host->GetSafeHwnd())
        return;
    auto button = std::make_unique<CTaxCheckBox>(this);
    // Resource 475: normal, checked, hover and disabled rows.
    if (!button->CreateCheckBox(0, kOffPage, host, FreeId(host), 475,
                                kRowNormal | kRowPressed | kRowHover | kRowDisabled, TextOf(attributes, Attr::TEXT), 1))
        return;
    button->ShowWindow(SW_HIDE);
    CTaxCheckBox* made = button.get();
    m_window = host->AdoptChildWindow(PageChildKind::CheckBox, std::move(button));
    if (!m_window)
        return;
    m_button = made;
    m_button->SetCheck(m_initiallyChecked);
}

void CTaxCheckBoxFormControl::Print(CDC* dc, int x, int y)
{
    if (!HasWindow())
        return;
    const CRect rect = m_window->GetWindowRect();
    const int h = rect.Height();
    DrawFieldFrame(dc, x, y, x + rect.Width(), y + h, false);
    if (m_button && m_button->GetCheck()) {
        CPen black(PS_SOLID, 1, RGB(0, 0, 0));
        CPen* old = dc->SelectObject(&black);
        dc->MoveTo(x + 3, y + h / 2);
        dc->LineTo(x + 5, y + h / 2 + 2);
        dc->LineTo(x + 9, y + h / 2 - 2);
        dc->SelectObject(old);
    }
}

void CTaxCheckBoxFormControl::Reset()
{
    if (m_button)
        m_button->SetCheck(m_initiallyChecked);
}

bool CTaxCheckBoxFormControl::GetSubmitPair(int index, std::string& out)
{
    if (index != 0 || !m_button || !m_button->GetCheck())
        return false;
    out = m_name + "=" + m_value;
    return true;
}

// ---- Push button ----

CTaxButtonFormControl::CTaxButtonFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes,
                                             CHTMLForm* form)
    : CFormControl(doc, position, attributes, form)
{
    CPageWindowHost* host = WindowHostOf(doc);
    if (!host || !host->GetSafeHwnd())
        return;
    int rows = kRowNormal | kRowPressed;
    if (HasAttribute(attributes, Attr::ROLLOVER))
        rows |= kRowHover;
    if (HasAttribute(attributes, Attr::FOCUS))
        rows |= kRowFocused;
    if (HasAttribute(attributes, Attr::DISABLE))
        rows |= kRowDisabled;
    auto button = std::make_unique<CTaxPushButton>(this);
    if (!button->CreateWithText(0, kOffPage, host, FreeId(host), TextOf(attributes, Attr::SRC), rows,
                                TextOf(attributes, Attr::TEXT), 1))
        return;
    button->ShowWindow(SW_HIDE);
    CTaxPushButton* made = button.get();
    m_window = host->AdoptChildWindow(PageChildKind::Button, std::move(button));
    if (m_window)
        m_button = made;
}

void CTaxButtonFormControl::Print(CDC* dc, int x, int y)
{
    if (HasWindow())
        PrintField(dc, x, y, m_button->GetText(), CRect(), DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// ---- Copy list ----

CTaxCopyListFormControl::CTaxCopyListFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes,
                                                 CHTMLForm* form)
    : CFormControl(doc, position, attributes, form)
{
    // On its line's base line, as text is: the line's descent stays clear below the list,
    // so the buttons of the next line (Edit, Add) stand apart from its frame.
    m_onBaseline = true;
    CPageWindowHost* host = WindowHostOf(doc);
    if (!host || !host->GetSafeHwnd())
        return;
    auto tree = std::make_unique<CTaxTreeCtrl>(this);
    if (!tree->Create(kCopyListStyle, CRect(0, kOffPage, 100, kOffPage + 100), host, FreeId(host)))
        return;
    CTaxTreeCtrl* made = tree.get();
    m_window = host->AdoptChildWindow(PageChildKind::ListBox, std::move(tree));
    if (!m_window)
        return;
    m_tree = made;
    m_window->AddClientEdge();
}

void CTaxCopyListFormControl::SizeToContent(CDC* dc)
{
    if (!HasWindow())
        return;
    LOGFONT font;
    GetWindowFont(font);
    m_window->SetSize(60 * TextWidthIn(dc, font, "A"), 8 * TextHeightIn(dc, font));
}
