/*
 * Answers requests from the tax modules for detail entries of the return file, for other form
 * managers, for the shell's windows and for a shared print list. Detail requests build an entry
 * name from the field's place in its form, choose the return file, then measure or read that
 * entry. The read calls take no buffer size, so a caller asks for the size of the same field
 * first. Most window and tree requests pass straight to HostShell.
 */
#include "core/HostServices.h"

#include "core/DetailList.h"
#include "core/HostShell.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"

#include <cstdio>
#include <cstring>

// Constant-initialised, so that it exists before any other static object of the
// program: the module manager's constructor (in another file) registers itself here.
constinit CHostServices theHostServices;

namespace {

// The length stops at the array's size, so a name that fills its buffer without a NUL still
// becomes a properly ended string for the "%s" conversions.
std::string BufferText(const char* buffer, size_t size)
{
    return std::string(buffer, strnlen(buffer, size));
}

// Never gives null: without a manager, or with one that has no file of its own, the global return
// file serves.
CReturnDataFile* ReturnFileOf(CModuleManager* manager)
{
    return manager && manager->GetReturnFile() ? manager->GetReturnFile() : &theReturnFile;
}

} // namespace

// Kind "DL", module "M", form "F", copy 1, field "N" and occurrence 2 give "DL_M_F_001_N_002".
// Entries are found by this exact text, so a changed format would no longer reach those stored
// under the old one. An empty result means the field has no copy or form manager, and callers
// treat it as no entry.
std::string DetailEntryName(const char* kind, CFormField* field)
{
    CFormCopy* copy = field ? field->GetCopy() : nullptr;
    CFormManager* forms = copy ? copy->GetFormManager() : nullptr;
    if (!forms)
        return {};
    char module[kModuleNameSize] = {};
    char form[kModuleNameSize] = {};
    char name[kModuleNameSize] = {};
    forms->GetModuleName(module);
    forms->GetFormName(form, copy->GetFormId());
    forms->GetFieldName(name, copy->GetFormId(), field->GetFieldId());
    // Three names take at most three of the four name sizes, leaving one for the kind; the 32
    // extra bytes cover five underscores, two numbers of up to 11 characters and the NUL.
    char text[4 * kModuleNameSize + 32];
    std::snprintf(text, sizeof text, "%s_%s_%s_%03d_%s_%03d", kind, BufferText(module, sizeof module).c_str(),
                  BufferText(form, sizeof form).c_str(), int(copy->GetCopyNumber()),
                  BufferText(name, sizeof name).c_str(), int(field->GetOccurrence()));
    return text;
}

CHostServices::~CHostServices()
{
    m_printList.clear();
}

namespace {

int32_t DetailSize(CModuleManager* manager, const char* kind, CFormField* field)
{
    const std::string name = DetailEntryName(kind, field);
    return name.empty() ? 0 : ReturnFileOf(manager)->GetEntrySize(name);
}

// Copies the whole entry; the module sized the buffer with DetailSize.
BOOL ReadDetail(CModuleManager* manager, const char* kind, CFormField* field, void* buffer)
{
    const std::string name = DetailEntryName(kind, field);
    CReturnDataFile* file = ReturnFileOf(manager);
    if (name.empty() || !buffer || !file->HasEntry(name))
        return FALSE;
    return file->ReadEntry(name, buffer) ? TRUE : FALSE;
}

} // namespace

// The detail rows go through the one bounded reader: a module sees at most 250 rows,
// each description ended inside its slot, whatever the entry holds.
int32_t CHostServices::GetDetailListSize(CFormField* field)
{
    // The size handed out is one count byte plus whole rows, not the entry's raw size. It has to
    // agree with the length ReadDetailList copies.
    const int32_t size = DetailSize(m_manager, "DL", field);
    return size > 0 ? 1 + kDetailRowSize * DetailRowCountOf(static_cast<size_t>(size)) : 0;
}

BOOL CHostServices::ReadDetailList(CFormField* field, void* buffer)
{
    const std::string name = DetailEntryName("DL", field);
    DetailList list;
    if (name.empty() || !buffer || !ReadDetailListEntry(*ReturnFileOf(m_manager), name, list))
        return FALSE;
    // The first byte of the list is its row count, so only the rows in use are copied: three rows
    // take 1 + 3 * kDetailRowSize bytes.
    std::memcpy(buffer, list.data(), 1 + static_cast<size_t>(list[0]) * kDetailRowSize);
    return TRUE;
}

int32_t CHostServices::GetDetailNoteSize(CFormField* field)
{
    return DetailSize(m_manager, "DN", field);
}

// Unlike the rows, a note is handed over as stored, with the entry's own size.
BOOL CHostServices::ReadDetailNote(CFormField* field, void* buffer)
{
    return ReadDetail(m_manager, "DN", field, buffer);
}

CReturnDataFile* CHostServices::GetReturnFile()
{
    return ReturnFileOf(m_manager);
}

CFormManager* CHostServices::GetFormManagerByName(const char* moduleName)
{
    CTaxModule* module = m_manager && moduleName ? m_manager->FindModule(moduleName) : nullptr;
    return module ? module->GetFormManager() : nullptr;
}

HINSTANCE CHostServices::GetInstanceHandle()
{
    return HostShell().GetInstanceHandle();
}

HWND CHostServices::GetMainWindow()
{
    return HostShell().GetMainWindow();
}

// The list keeps bare pointers and deletes none of them, so an item must outlive its stay here.
// Nulls are left out, so a null from GetPrintItem means the index was out of range.
void CHostServices::AddPrintItem(CPrintItem* item)
{
    if (item)
        m_printList.push_back(item);
}

void CHostServices::ClearPrintList()
{
    // The print managers of detached states are not told: they queued nothing.
    const int count = m_manager ? m_manager->GetModuleCount() : 0;
    // Modules are numbered from 1, whereas print items are numbered from 0.
    for (int i = 1; i <= count; ++i) {
        CTaxModule* module = m_manager->GetModule(i);
        if (module && module->IsAttached() && module->GetPrintManager())
            module->GetPrintManager()->ResetQueue();
    }
    m_printList.clear();
}

CPrintItem* CHostServices::GetPrintItem(int32_t index)
{
    // The range is checked while the index is still signed; a negative one cast first would become
    // a huge position.
    return index >= 0 && index < GetPrintItemCount() ? m_printList[static_cast<size_t>(index)] : nullptr;
}

void CHostServices::SelectFormInTree(CFormCopy* copy)
{
    HostShell().SelectFormInTree(copy);
}
