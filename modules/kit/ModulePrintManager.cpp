#include "modules/kit/ModulePrintManager.h"

#include "modules/kit/DayNumber.h"
#include "modules/kit/ModuleFormField.h"

#include <cstring>

using namespace modulekit;

namespace {

// A line-item detail row: day number, 128-byte description, amount in cents.
constexpr int32_t kDetailRowSize = 140;
constexpr int32_t kDetailDescriptionSize = 128;

int32_t Get32(const unsigned char* p)
{
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

int64_t Get64(const unsigned char* p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | p[i];
    return int64_t(v);
}

std::string ModuleText(CFormManager* forms, void (CFormManager::*get)(char*))
{
    char text[kModuleNameSize] = {};
    (forms->*get)(text);
    return text;
}

} // namespace

CPrintItem* CModulePrintManager::GetQueuedItem(int32_t index)
{
    return index >= 0 && index < GetQueuedCount() ? m_items[size_t(index)].get() : nullptr;
}

CModulePrintItem& CModulePrintManager::NewItem(int32_t type, DWORD flags)
{
    m_items.push_back(std::make_unique<CModulePrintItem>(*this, type, flags));
    return *m_items.back();
}

void CModulePrintManager::Hand(CModulePrintItem& item)
{
    if (m_host)
        m_host->AddPrintItem(&item);
}

DWORD CModulePrintManager::FlagsFor(WORD form)
{
    // Worksheets are the preparer's, not the government's: they print marked.
    return m_forms && m_forms->TestFormKind(form, FORMKIND_WORKSHEET) ? PRINTFLAG_DONOTFILE | PRINTFLAG_MARKBOTTOM : 0;
}

BOOL CModulePrintManager::PrintsPerCopy(WORD form)
{
    return m_forms && m_forms->GetMaxCopies(form) > 1 ? 1 : 0;
}

void CModulePrintManager::QueueCopy(CFormCopy* copy)
{
    if (!copy)
        return;
    CModulePrintItem& item = NewItem(PRINTITEM_FORM, FlagsFor(copy->GetFormId()));
    item.SetFormCopy(copy);
    Hand(item);
}

void CModulePrintManager::QueueForm(CFormCopy* copy)
{
    if (!copy || !m_forms)
        return;
    const WORD form = copy->GetFormId();
    for (WORD position = 1; position <= m_forms->GetCopyCount(form); ++position)
        QueueCopy(m_forms->GetCopyAt(form, position));
}

void CModulePrintManager::QueueFormCopies(const char* formName)
{
    // A form filed only when the return uses it stays out of the return's pages otherwise
    // (a copy asked for by itself still prints).
    for (const FiledWhenDef* when = m_def.filedWhen; m_forms && when && when->form; ++when)
        if (EqualNoCase(when->form, formName) && m_forms->GetNamedMoney(when->named) == 0)
            return;
    const WORD form = m_forms ? m_forms->FindForm(formName) : 0;
    for (WORD position = 1; form && position <= m_forms->GetCopyCount(form); ++position)
        QueueCopy(m_forms->GetCopyAt(form, position));
}

void CModulePrintManager::QueueSummaryPage()
{
    if (!m_def.summaryTitle || !m_forms)
        return;
    CModulePrintItem& item = NewItem(PRINTITEM_ELEMENTS, 0);
    CPageBuilder page(item);
    page.Heading(m_def.summaryTitle);
    if (GetResourceSize("PRINTLOGO") > 0)
        page.Place(PE_GRIDPICTURE, 0, 72, 10, "PRINTLOGO");
    if (CFormField* names = m_forms->FindNamedField("CombNames")) {
        char text[kLongTextSize] = {};
        names->GetText(text, sizeof text);
        page.Line(std::string("Prepared for: ") + text, PE_TEXT);
    }
    // The picture is three rows high: the amounts start below it.
    page.Blank();
    page.Blank();
    page.Amount("Adjusted gross income", FormatCents(m_forms->GetNamedMoney("AGI")));
    page.Amount("Total tax", FormatCents(m_forms->GetNamedMoney("TotalTax")));
    page.Amount("Total payments", FormatCents(m_forms->GetNamedMoney("TotalPayments")));
    const int64_t refundOwe = m_forms->GetNamedMoney("RefundOwe");
    page.Amount(refundOwe >= 0 ? "Refund" : "Amount you owe", FormatCents(refundOwe >= 0 ? refundOwe : -refundOwe));
    page.Blank();
    // The scan code that carries the return's key figures.
    page.Place(PE_BARCODESTART, 0, 6, 1, "");
    page.Place(PE_BARCODEDATA, 0, 6, 40,
               ModuleText(m_forms, &CFormManager::GetModuleName) + "|2007|" + std::to_string(refundOwe));
    page.Place(PE_BARCODE, 0, 6, 40, "");
    page.Finish();
    Hand(item);
}

void CModulePrintManager::QueueReturn()
{
    QueueSummaryPage();
    for (const char* const* form = m_def.returnOrder; form && *form; ++form)
        QueueFormCopies(*form);
}

void CModulePrintManager::AddDetailRows(CPageBuilder& page, const std::string& heading, const unsigned char* rows,
                                        int32_t bytes, const std::string& note)
{
    page.Line(heading, PE_TEXT);
    int64_t total = 0;
    if (rows && bytes >= 1) {
        // The count byte is checked against the bytes that really came.
        const int32_t count = std::min<int32_t>(rows[0], (bytes - 1) / kDetailRowSize);
        for (int32_t i = 0; i < count; ++i) {
            const unsigned char* row = rows + 1 + i * kDetailRowSize;
            const char* description = reinterpret_cast<const char*>(row + 4);
            const std::string text(description, strnlen(description, kDetailDescriptionSize));
            const int64_t amount = Get64(row + 132);
            total += amount;
            const std::string date = FormatDayNumber(Get32(row));
            page.Amount((date.empty() ? std::string(10, ' ') : date) + "  " + text, FormatCents(amount));
        }
        page.Amount("Total", FormatCents(total));
    }
    if (!note.empty())
        page.Line("Note: " + note);
    page.Blank();
}

bool CModulePrintManager::AddCopyDetails(CPageBuilder& page, CFormCopy* copy)
{
    if (!copy || !m_host || !m_forms)
        return false;
    bool any = false;
    const WORD form = copy->GetFormId();
    for (WORD id = 1; id <= m_forms->GetFieldCount(form); ++id) {
        CFormField* field = copy->GetField(id);
        if (!field)
            continue;
        const int32_t listSize = m_host->GetDetailListSize(field);
        const int32_t noteSize = m_host->GetDetailNoteSize(field);
        if (listSize <= 0 && noteSize <= 0)
            continue;
        std::string rows(size_t(std::max(listSize, 0)), '\0');
        if (listSize > 0 && !m_host->ReadDetailList(field, rows.data()))
            rows.clear();
        std::string note(size_t(std::max(noteSize, 0)), '\0');
        if (noteSize > 0 && !m_host->ReadDetailNote(field, note.data()))
            note.clear();
        char title[kFormTitleSize] = {};
        m_forms->GetFormTitle(title, form);
        char caption[kFormTitleSize] = {};
        m_forms->GetFieldCaption(caption, form, id);
        if (!*caption)
            m_forms->GetFieldName(caption, form, id);
        AddDetailRows(page, std::string(title) + " - " + caption, reinterpret_cast<const unsigned char*>(rows.data()),
                      int32_t(rows.size()), note);
        any = true;
    }
    return any;
}

void CModulePrintManager::QueueReturnDetails()
{
    if (!m_forms)
        return;
    auto item = std::make_unique<CModulePrintItem>(*this, PRINTITEM_ELEMENTS, 0);
    CPageBuilder page(*item);
    page.Heading("Line-Item Details");
    bool any = false;
    for (WORD form = 1; form <= m_forms->GetFormCount(); ++form)
        for (WORD position = 1; position <= m_forms->GetCopyCount(form); ++position)
            any |= AddCopyDetails(page, m_forms->GetCopyAt(form, position));
    if (!any)
        return; // nothing to print: nothing is queued
    page.Finish();
    m_items.push_back(std::move(item));
    Hand(*m_items.back());
}

void CModulePrintManager::QueueCopyDetails(CFormCopy* copy)
{
    auto item = std::make_unique<CModulePrintItem>(*this, PRINTITEM_ELEMENTS, 0);
    CPageBuilder page(*item);
    page.Heading("Line-Item Details");
    if (!AddCopyDetails(page, copy))
        return;
    page.Finish();
    m_items.push_back(std::move(item));
    Hand(*m_items.back());
}

void CModulePrintManager::QueueFieldDetails(CFormField* field, const void* rows, int32_t bytes, const char* note)
{
    if (!field || !m_forms)
        return;
    CModulePrintItem& item = NewItem(PRINTITEM_ELEMENTS, 0);
    CPageBuilder page(item);
    page.Heading("Line-Item Details");
    CFormCopy* copy = field->GetCopy();
    char title[kFormTitleSize] = {};
    char caption[kFormTitleSize] = {};
    if (copy) {
        m_forms->GetFormTitle(title, copy->GetFormId());
        m_forms->GetFieldCaption(caption, copy->GetFormId(), field->GetFieldId());
    }
    AddDetailRows(page, std::string(title) + " - " + caption, static_cast<const unsigned char*>(rows), bytes,
                  note ? note : "");
    page.Finish();
    Hand(item);
}

void CModulePrintManager::QueueHtmlPage(const char* pagePath)
{
    if (!pagePath || !*pagePath)
        return;
    CModulePrintItem& item = NewItem(PRINTITEM_HTML, 0);
    item.SetPagePath(std::string(pagePath).substr(0, kPagePathSize - 1));
    Hand(item);
}

void CModulePrintManager::QueuePrintGroup(const char* groupName)
{
    for (const PrintGroupDef* group = m_def.groups; groupName && group && group->name; ++group) {
        if (!EqualNoCase(group->name, groupName))
            continue;
        if (group->summaryPage)
            QueueSummaryPage();
        for (const char* const* form = group->forms; form && *form; ++form)
            QueueFormCopies(*form);
        return;
    }
}

std::string CModulePrintManager::Resource(const char* name) const
{
    if (!name)
        return {};
    const bool consumer = EqualNoCase(name, "CONSUMERBLANKFORMS");
    if (consumer || EqualNoCase(name, "BLANKFORMS")) {
        // Pairs of NUL-terminated texts, title then id, ended by an empty text.
        std::string list;
        for (const BlankFormDef* blank = m_def.blankForms; blank && blank->title; ++blank)
            if (blank->consumer == consumer) {
                list.append(blank->title).push_back('\0');
                list.append(blank->form).push_back('\0');
            }
        if (list.empty())
            return {};
        list.push_back('\0');
        return list;
    }
    for (const ResourceDef* resource = m_def.resources; resource && resource->name; ++resource)
        if (EqualNoCase(resource->name, name))
            return std::string(reinterpret_cast<const char*>(resource->bytes), size_t(resource->size));
    return {};
}

int32_t CModulePrintManager::GetResourceSize(const char* name)
{
    return int32_t(Resource(name).size());
}

BOOL CModulePrintManager::GetResource(const char* name, void* buffer)
{
    const std::string block = Resource(name);
    if (block.empty() || !buffer)
        return 0;
    std::memcpy(buffer, block.data(), block.size());
    return 1;
}

void CModulePrintManager::QueueBlankForm(const char* blankFormId)
{
    if (!blankFormId || !m_forms)
        return;
    for (const BlankFormDef* blank = m_def.blankForms; blank && blank->title; ++blank) {
        if (!EqualNoCase(blank->form, blankFormId))
            continue;
        const WORD form = m_forms->FindForm(blank->form);
        if (!form)
            return;
        std::unique_ptr<CBlankFormCopy>& copy = m_blankCopies[form];
        if (!copy)
            copy = std::make_unique<CBlankFormCopy>(*m_forms, form);
        CModulePrintItem& item = NewItem(PRINTITEM_FORM, 0);
        item.SetFormCopy(copy.get());
        Hand(item);
        return;
    }
}

void CModulePrintManager::QueueWindow(HWND window)
{
    if (!window)
        return;
    CModulePrintItem& item = NewItem(PRINTITEM_WINDOW, 0);
    item.SetWindow(window);
    Hand(item);
}
