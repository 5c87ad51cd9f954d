#pragma once
// COrigFormDlg, "Open a Supporting Form": the copies whose values flow into a field,
// under their forms, with a "New Copy" item where another copy may be made. Open Form
// chooses one; Delete Form deletes one (with the copies under it). A field with one
// link chooses it without showing anything.
//
// The choice is kept in the dialog's own record (GetResult), never in the caller's
// locator.

#include "core/TaxModuleInterface.h"
#include "platform/draw/ImageList.h"
#include "platform/framework/Dialog.h"
#include "platform/window/TreeCtrl.h"

#include <memory>
#include <vector>

class CTaxModule;

// One item of the list: where it leads, and whether a new copy becomes a child of the
// copy being shown.
struct SupportingFormItem
{
    FormLocator locator{};
    DWORD childMark = 0;
};

class COrigFormDlg : public CDialog
{
public:
    static constexpr UINT IDD = 162;
    static constexpr UINT kDelete = 1011;

    explicit COrigFormDlg(CWnd* parent = nullptr);
    ~COrigFormDlg() override;

    // The field the supporting forms are listed for.
    FormLocator m_field{};

    // The chosen item after IDOK; null when nothing was chosen.
    const SupportingFormItem* GetResult() const { return m_pResult; }
    CTreeCtrl& GetTree() { return m_tree; }

protected:
    bool OnInitDialog() override;
    // Open Form: the selected copy or new copy is the choice.
    void OnOK() override { OnOpen(); }
    void DoDataExchange(CDataExchange* dx) override;

private:
    // Fills the list; true when there is one link and the list is not being rebuilt:
    // that link is the choice.
    bool Fill(bool rebuild);
    SupportingFormItem* ItemOf(HTREEITEM item) const;
    void OnSelectionChanged();
    void OnOpen();
    void OnDelete();
    void EnableButtons(bool open, bool canDelete);

    CImageList m_images;
    std::vector<std::unique_ptr<SupportingFormItem>> m_items;
    CTreeCtrl m_tree;
    SupportingFormItem* m_pResult = nullptr;
    SupportingFormItem m_chosen; // the one link chosen without the list
    CTaxModule* m_pModule = nullptr;
    CFormManager* m_pForms = nullptr;
    CFormCopy* m_pCopy = nullptr;
    CFormField* m_pField = nullptr;
};

// Runs the dialog for a field and goes to the chosen copy (a new one when so chosen);
// TRUE when something was opened.
BOOL OpenSupportingFormDialog(const FormLocator& field);
