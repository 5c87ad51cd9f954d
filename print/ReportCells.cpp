/*
 * Reads a form copy's fields by name and turns them into the HTML of summary cells. The readers go
 * through ReportField, whose null answer they turn into an empty value. A user's text must pass
 * EscapeReportText, then TextOrBlank, then ReportCell: ReportCell inserts its text as mark-up, and
 * escaping after TextOrBlank would spoil its "&nbsp;". The remaining functions collect the copies
 * and give ExchangeSort their order.
 */
#include "print/ReportCells.h"

#include "core/Helpers.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

CFormField* ReportField(CFormCopy* copy, const char* name, WORD occurrence)
{
    if (!copy || !copy->GetFormManager())
        return nullptr;
    // Id 0 means that the form has no such field.
    const WORD id = copy->GetFormManager()->FindField(copy->GetFormId(), name, occurrence);
    return id ? copy->GetField(id) : nullptr;
}

bool HasReportField(CFormCopy* copy, const char* name)
{
    return ReportField(copy, name) != nullptr;
}

std::string ReportText(CFormCopy* copy, const char* name, WORD occurrence)
{
    CFormField* field = ReportField(copy, name, occurrence);
    if (!field)
        return {};
    // The whole text, however long: the page wraps it.
    std::string text(size_t(std::max(field->GetTextLength(), 0)) + 1, '\0');
    // The buffer has one place more than the text for the ending zero: a length of 11 gives 12
    // bytes.
    field->GetText(text.data(), int32_t(text.size()));
    // Drops the ending zero and any unused rest, so that size() is the real text length.
    text.resize(std::strlen(text.c_str()));
    return text;
}

int64_t ReportMoney(CFormCopy* copy, const char* name, WORD occurrence)
{
    CFormField* field = ReportField(copy, name, occurrence);
    return field ? field->GetMoney() : 0;
}

int32_t ReportDate(CFormCopy* copy, const char* name)
{
    CFormField* field = ReportField(copy, name);
    return field ? field->GetDate() : 0;
}

bool ReportCheck(CFormCopy* copy, const char* name)
{
    CFormField* field = ReportField(copy, name);
    return field && field->GetCheck() != 0;
}

std::string ReportInteger(CFormCopy* copy, const char* name)
{
    // An empty or missing field gives "0", and "12.7" gives "12".
    return std::to_string(std::atoi(ReportText(copy, name).c_str()));
}

std::string ReportMoneyText(int64_t cents)
{
    std::string text = FormatMoney(0, cents);
    ReplaceAll(text, ".00", "");
    return text;
}

std::string ReportWholeMoneyText(int64_t cents)
{
    std::string text = FormatMoney(kMoneyWholeDollars | kMoneyZeroCents, cents);
    ReplaceAll(text, ".00", "");
    return text;
}

std::string EscapeReportText(const std::string& text)
{
    return EscapeHtml(text);
}

std::string TextOrBlank(const std::string& text)
{
    return text.empty() ? std::string("&nbsp;") : text;
}

std::string ReportCell(const char* align, const std::string& text)
{
    return std::string("<TD ALIGN=") + align + ">" + text + "</TD>";
}

std::string ReportMoneyCell(int64_t cents)
{
    return ReportCell("RIGHT", ReportMoneyText(cents));
}

std::string CopyLink(CFormCopy* copy)
{
    char formName[kModuleNameSize] = {};
    copy->GetFormManager()->GetFormName(formName, copy->GetFormId());
    // Opens the link without closing it; the caller adds the link text and "</A>". The copy must
    // not be null.
    return "<A HREF=\"taxform:" + std::string(formName) + "," + std::to_string(copy->GetCopyNumber()) + "\">";
}

void AppendCopies(CFormManager* forms, const char* formName, std::vector<CFormCopy*>& out)
{
    const WORD form = forms ? forms->FindForm(formName) : 0;
    if (!form)
        return;
    const WORD count = forms->GetCopyCount(form);
    // Positions count from 1, so the loop includes count itself.
    for (WORD position = 1; position <= count; ++position)
        if (CFormCopy* copy = forms->GetCopyAt(form, position))
            out.push_back(copy);
}

CFormCopy* GrandParent(CFormCopy* copy)
{
    CFormCopy* parent = copy ? copy->GetParent() : nullptr;
    return parent ? parent->GetParent() : nullptr;
}

int CompareFormAndCopy(CFormCopy* a, CFormCopy* b)
{
    // The form id decides first: form 5 copy 9 comes before form 6 copy 1. Neither copy may be
    // null.
    if (a->GetFormId() != b->GetFormId())
        return a->GetFormId() > b->GetFormId() ? 1 : -1;
    if (a->GetCopyNumber() != b->GetCopyNumber())
        return a->GetCopyNumber() > b->GetCopyNumber() ? 1 : -1;
    return 0;
}

int CompareTextNoCase(const std::string& a, const std::string& b)
{
    return CompareNoCase(a, b);
}
