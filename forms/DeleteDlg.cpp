#include "forms/DeleteDlg.h"

#include "core/CopyTree.h"
#include "core/HostShell.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "forms/FormCopyNames.h"
#include "platform/framework/DataExchange.h"
#include "platform/system/Modal.h"
#include "platform/window/Cursor.h"
#include "ui/DialogHelpers.h"

#include <fmt/format.h>

namespace {

constexpr int kMessage = 1041;
constexpr int kTree = 1002;

} // namespace

CDeleteDlg::CDeleteDlg(CWnd* parent) : CDialog(IDD, parent)
{
    RouteHelpToProgramHelp(*this);
    MapCommand(kDelete, [this] { OnDelete(); });
    ShowFolderPicturesOnExpand(*this, m_tree, kTree);
}

void CDeleteDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kTree, m_tree);
    DDX_Text(dx, kMessage, m_strMessage);
}

bool CDeleteDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_openCopyName.clear();
    CFormCopy* root = FindFormCopy(m_locator);
    if (!root) {
        EndDialog(IDOK);
        return true;
    }
    if (LoadFormImages(m_images, false))
        m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    // The whole tree under the copy, at any depth: every one of them goes.
    std::vector<std::pair<CFormCopy*, HTREEITEM>> stack{{root, TVI_ROOT}};
    HTREEITEM rootItem = nullptr;
    while (!stack.empty()) {
        auto [copy, parentItem] = stack.back();
        stack.pop_back();
        const bool isRoot = parentItem == TVI_ROOT;
        const std::string text = CopyFullName(copy);
        HTREEITEM item = m_tree.InsertItem(text, isRoot ? kImageFolder : kImageCopy,
                                           isRoot ? kImageFolderPage : kImageCopy, parentItem);
        if (isRoot)
            rootItem = item;
        if (copy->TestFlag(COPY_SHOWN))
            m_openCopyName = text;
        CFormManager* forms = copy->GetFormManager();
        const WORD children = forms ? forms->GetChildCount(copy) : 0;
        for (WORD i = children; i >= 1; --i)
            if (CFormCopy* child = forms->GetChild(copy, i))
                stack.emplace_back(child, item);
    }
    // Every level open.
    for (HTREEITEM item = rootItem; item; item = m_tree.GetNextItem(item, TVGN_NEXTVISIBLE))
        m_tree.Expand(item, TVE_EXPAND);
    m_tree.SelectItem(rootItem);
    m_tree.SetFocus();
    return false;
}

void CDeleteDlg::OnDelete()
{
    CFormCopy* copy = FindFormCopy(m_locator);
    if (!copy)
        return;
    // Asked again now: a copy may have been opened since the list was made.
    if (CFormCopy* shown = FindShownCopy(copy); shown || !m_openCopyName.empty()) {
        const std::string name = !m_openCopyName.empty() ? m_openCopyName : CopyDisplayName(shown);
        AfxMessageBox(
            fmt::format("One of the forms ({}) you have selected to delete is currently open.\r\n\r\nYou must "
                        "open a different form to perform this delete.",
                        name),
            MB_OK);
        EndDialog(IDCANCEL);
        return;
    }
    if (AfxMessageBox(kDeleteFormsQuestion, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    {
        CWaitCursor wait;
        DeleteCopyTree(theModuleManager.GetModule(m_locator.moduleIndex), copy, theModuleManager);
    }
    HostShell().SetReturnModified(true);
    EndDialog(IDOK);
}
