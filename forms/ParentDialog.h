#pragma once
// CParentDialog, "Open a form": the forms from which a form is made, for a form that
// cannot be opened or made on its own (mode 0); in mode 1 ("Form Recreated") the forms
// whose entries made a just-deleted form again. Only a list; OK and Cancel close it.

#include "core/TaxModuleInterface.h"
#include "platform/draw/ImageList.h"
#include "platform/framework/Dialog.h"
#include "platform/window/TreeCtrl.h"

#include <string>

class CFormManager;
class CTaxModule;

class CParentDialog : public CDialog
{
public:
    static constexpr UINT IDD = 536;
    static constexpr int kParentForms = 0;
    static constexpr int kRecreatedForms = 1;

    explicit CParentDialog(CWnd* parent = nullptr);

    std::string m_strMessage;
    FormLocator m_locator{};
    int m_nMode = kParentForms;

    CTreeCtrl& GetTree() { return m_tree; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;

private:
    // A root item with the module's title and the forms under it (kind 64 left out
    // when skipNoSource is set).
    void AddGroup(CTaxModule* module, const std::vector<WORD>& forms, bool skipNoSource);

    CTreeCtrl m_tree;
    CImageList m_images;
};

// The two messages the callers build, with the form's name in messages.
std::string ParentFormsMessage(const std::string& formName);
std::string RecreatedFormMessage(const std::string& formName);
// Runs the dialog; the callers' one way to show it.
void RunParentDialog(int mode, const std::string& message, const FormLocator& locator);
