#pragma once
// CDeleteDlg, "Deleting Form(s)": a copy and every copy that hangs under it, listed in a
// tree under the caller's message; Delete Forms deletes them all after a question.
// The deletion is refused while any of them is shown in a form window. Ends with IDOK
// when the copies were deleted (or there was nothing to delete), else IDCANCEL.

#include "core/TaxModuleInterface.h"
#include "platform/draw/ImageList.h"
#include "platform/framework/Dialog.h"
#include "platform/window/TreeCtrl.h"

#include <string>

class CDeleteDlg : public CDialog
{
public:
    static constexpr UINT IDD = 441;
    static constexpr UINT kDelete = 1011;

    explicit CDeleteDlg(CWnd* parent = nullptr);

    std::string m_strMessage;
    FormLocator m_locator{};

    CTreeCtrl& GetTree() { return m_tree; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;

private:
    void OnDelete();

    CTreeCtrl m_tree;
    CImageList m_images;
    std::string m_openCopyName;
};

inline constexpr char kDeleteFormsQuestion[] = "Are you sure you want to delete the forms listed?";
