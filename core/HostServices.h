#pragma once
// CHostServices: what the tax modules may ask of the program (CHostInterface): the
// line-item details of a field, the open return, other modules by name, the main
// window, and the print list into which the print managers queue their items. Its one
// instance, theHostServices, is handed to every module when it is loaded; the print
// code reads the print list.

#include "core/TaxModuleInterface.h"

#include <string>
#include <vector>

class CModuleManager;

class CHostServices : public CHostInterface
{
public:
    constexpr CHostServices() = default;
    ~CHostServices();
    CHostServices(const CHostServices&) = delete;
    CHostServices& operator=(const CHostServices&) = delete;

    int32_t GetDetailListSize(CFormField* field) override;
    BOOL ReadDetailList(CFormField* field, void* buffer) override;
    int32_t GetDetailNoteSize(CFormField* field) override;
    BOOL ReadDetailNote(CFormField* field, void* buffer) override;
    int32_t Reserved4() override { return 0; }
    int32_t Reserved5() override { return 1; }
    int32_t Reserved6() override { return 0; }
    int32_t Reserved7() override { return 0; }
    int32_t Reserved8() override { return 0; }
    int32_t Reserved9() override { return 0; }
    int32_t Reserved10() override { return 0; }
    CReturnDataFile* GetReturnFile() override;
    CFormManager* GetFormManagerByName(const char* moduleName) override;
    HINSTANCE GetInstanceHandle() override;
    HWND GetMainWindow() override;
    int32_t Reserved15() override { return 0; }
    int32_t Reserved16() override { return 1; }
    void AddPrintItem(CPrintItem* item) override;
    // The attached modules' print managers forget their queues, then the list empties.
    void ClearPrintList() override;
    CPrintItem* GetPrintItem(int32_t index) override;
    int32_t GetPrintItemCount() override { return static_cast<int32_t>(m_printList.size()); }
    int32_t QueryFederalModule() override { return 0; }
    void SelectFormInTree(CFormCopy* copy) override;
    // The place the program adds after the interface's own.
    virtual int32_t Reserved23() { return 0; }

    // Set by the module manager when it is constructed.
    void SetManager(CModuleManager* manager) { m_manager = manager; }
    CModuleManager* GetManager() const { return m_manager; }

private:
    CModuleManager* m_manager = nullptr;
    std::vector<CPrintItem*> m_printList; // the modules' items, in queuing order; not owned
};

// The names of a field's line-item detail entries: "DL_" (the detail rows) or "DN_"
// (the note) + module, form, copy number (3 digits), field name, occurrence (3
// digits), as DL_FEDERAL_USF1040_007_L8_002. Empty for a null field.
std::string DetailEntryName(const char* kind, CFormField* field);

extern CHostServices theHostServices;
