#pragma once
// CTaxTreeCtrl: the list of a form's copies on an interview page: a root item for the
// form, one item per copy and "New Copy" while the form may have another. The page's
// NEWFORM, REVIEWFORM and DELETEFORM buttons act on it: a new copy, the selected copy
// opened in the interview, the selected copy deleted after the checks.

#include "platform/draw/ImageList.h"
#include "platform/window/TreeCtrl.h"

#include <string>

class CFormCopy;
class CTaxCopyListFormControl;
class CTaxModule;

class CTaxTreeCtrl : public CTreeCtrl
{
public:
    // Item data: the high word is the kind (0 the root, 1 a copy or New Copy), the low
    // word the copy number (0 for New Copy).
    static constexpr DWORD_PTR kCopyItem = 0x10000;

    explicit CTaxTreeCtrl(CTaxCopyListFormControl* control) : m_pControl(control) {}

    // Lists the copies of the form (under parent when given).
    void FillCopies(CTaxModule* module, WORD form, CFormCopy* parent);
    // Opens the selected copy, or a new one, in the interview (script: the button's).
    void OpenCopy(const std::string& script, BOOL newCopy);
    void DeleteSelectedCopy();
    // Enables the page's NEWFORM, DELETEFORM and REVIEWFORM buttons for the selection.
    void UpdateButtons();
    // Enter, Space, double-click: the page's REVIEWFORM (a copy) or NEWFORM (New Copy).
    void OpenSelected();

    WORD GetForm() const { return m_form; }
    CFormCopy* GetParentCopy() const { return m_pParent; }
    bool CanAdd() const { return m_canAdd; }
    CTaxModule* GetModule() const { return m_pModule; }

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    UINT OnGetDlgCode() override;
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    // The copy's name in messages: module title, form title, and " - " copy title.
    std::string DisplayName(CFormCopy* copy) const;

    WORD m_form = 0;
    bool m_canAdd = false;
    CFormCopy* m_pParent = nullptr;
    CTaxModule* m_pModule = nullptr;
    CTaxCopyListFormControl* m_pControl;
    CImageList m_images;
};
