#pragma once
// The print manager of a table-driven tax module. It reaches its module's forms only
// through the form-manager interface (the federal print manager lives in a library of
// its own), queues what its PrintDefinition names, and hands every item to the
// program's print list.

#include "modules/kit/BlankFormCopy.h"
#include "modules/kit/ModuleDefinition.h"
#include "modules/kit/ModulePrintItem.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CModulePrintManager : public CPrintManager
{
public:
    explicit CModulePrintManager(const PrintDefinition& definition) : m_def(definition) {}
    CModulePrintManager(const CModulePrintManager&) = delete;
    CModulePrintManager& operator=(const CModulePrintManager&) = delete;
    virtual ~CModulePrintManager() = default;

    BOOL Initialize() override { return 1; }
    void SetFormManager(CFormManager* own) override { m_forms = own; }
    void SetFederalFormManager(CFormManager* federal) override { m_federalForms = federal; }
    void Placeholder3() override {}
    CFormManager* GetFormManager() override { return m_forms; }
    void SetHostServices(CHostInterface* host) override { m_host = host; }
    void Release() override { delete this; }
    void ResetQueue() override { m_items.clear(); }
    int32_t GetQueuedCount() override { return int32_t(m_items.size()); }
    CPrintItem* GetQueuedItem(int32_t index) override;
    void Placeholder10() override {}
    void QueueReturn() override;
    void QueueReturnDetails() override;
    BOOL PrintsPerCopy(WORD form) override;
    void QueueCopy(CFormCopy* copy) override;
    void QueueForm(CFormCopy* copy) override;
    void QueueCopyDetails(CFormCopy* copy) override;
    void QueueFieldDetails(CFormField* field, const void* rows, int32_t bytes, const char* note) override;
    void Placeholder18() override {}
    void Placeholder19() override {}
    void QueueHtmlPage(const char* pagePath) override;
    void QueuePrintGroup(const char* groupName) override;
    int32_t GetResourceSize(const char* name) override;
    BOOL GetResource(const char* name, void* buffer) override;
    void SetFederalPrintManager(CPrintManager* federal) override { m_federalPrint = federal; }
    void Placeholder25() override {}
    void QueueBlankForm(const char* blankFormId) override;
    void QueueWindow(HWND window) override;

    CPrintManager* FederalPrintManager() const { return m_federalPrint; }

private:
    CModulePrintItem& NewItem(int32_t type, DWORD flags);
    void Hand(CModulePrintItem& item);
    void QueueFormCopies(const char* formName);
    void QueueSummaryPage();
    // Adds the line-item details of the fields of one copy; false when it has none.
    bool AddCopyDetails(CPageBuilder& page, CFormCopy* copy);
    void AddDetailRows(CPageBuilder& page, const std::string& heading, const unsigned char* rows, int32_t bytes,
                       const std::string& note);
    std::string Resource(const char* name) const;
    DWORD FlagsFor(WORD form);

    const PrintDefinition& m_def;
    CFormManager* m_forms = nullptr;
    CFormManager* m_federalForms = nullptr;
    CPrintManager* m_federalPrint = nullptr;
    CHostInterface* m_host = nullptr;
    std::vector<std::unique_ptr<CModulePrintItem>> m_items;
    std::map<WORD, std::unique_ptr<CBlankFormCopy>> m_blankCopies;
};
