#include "forms/FormCopyNames.h"

#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/ImageList.h"
#include "platform/window/TreeCtrl.h"
#include "ui/Messages.h"

#include <cstring>

namespace {

// The buffer starts zeroed and the length is bounded by its size, so a name that fills it without
// a terminator is not read past its end. A null manager gives an empty name.
std::string ModuleNameOf(CFormManager* forms)
{
    char name[kModuleNameSize] = {};
    if (forms)
        forms->GetModuleName(name);
    return std::string(name, strnlen(name, sizeof name));
}

std::string CopyName(CFormCopy* copy, const char* untitled, bool moduleTitle)
{
    CTaxModule* module = ModuleOfCopy(copy);
    if (!module)
        return {};
    std::string name;
    if (moduleTitle)
        name = module->GetTitle() + " ";
    name += module->GetFormTitle(copy->GetFormId());
    std::string title = module->GetCopyTitle(copy);
    if (title.empty() && untitled)
        title = untitled;
    if (!title.empty())
        name += " - " + title;
    return name;
}

} // namespace

CTaxModule* ModuleOfCopy(CFormCopy* copy)
{
    return copy ? theModuleManager.FindModule(ModuleNameOf(copy->GetFormManager())) : nullptr;
}

BYTE CategoryOfForm(CFormManager* forms, WORD form)
{
    // The order is the rule: the category is the position plus one, and the first match wins. A
    // form that is both FORMKIND_DOCUMENT and FORMKIND_INTERVIEW gets 2.
    static constexpr DWORD kKinds[] = {FORMKIND_FORM, FORMKIND_DOCUMENT, FORMKIND_WORKSHEET, FORMKIND_NOSOURCE,
                                       FORMKIND_INTERVIEW};
    for (BYTE i = 0; forms && i < std::size(kKinds); ++i)
        if (forms->TestFormKind(form, kKinds[i]))
            return static_cast<BYTE>(i + 1);
    return 0;
}

FormLocator LocatorOfCopy(CFormCopy* copy)
{
    // fieldId stays 0, so a caller who wants a field must set it before using FieldOfLocator.
    FormLocator locator{};
    if (!copy)
        return locator;
    CFormManager* forms = copy->GetFormManager();
    locator.moduleIndex = static_cast<BYTE>(theModuleManager.GetModuleIndex(ModuleNameOf(forms)));
    locator.category = CategoryOfForm(forms, copy->GetFormId());
    locator.formId = copy->GetFormId();
    locator.copyNumber = copy->GetCopyNumber();
    return locator;
}

std::string CopyDisplayName(CFormCopy* copy)
{
    return CopyName(copy, nullptr, copy && !copy->TestFlag(COPY_NOMODULETITLE));
}

std::string CopyFullName(CFormCopy* copy)
{
    return CopyName(copy, nullptr, true);
}

std::string CopyTreeLabel(CFormCopy* copy)
{
    return CopyName(copy, "Untitled copy", copy && !copy->TestFlag(COPY_NOMODULETITLE));
}

std::string FormMessageName(CTaxModule* module, WORD form)
{
    return module ? module->GetTitle() + "  " + module->GetFormDescription(form) : std::string();
}

bool LoadFormImages(CImageList& images, bool all)
{
    // The order must match the kImage numbers in the header, since a picture's index in the list
    // is its position here.
    static constexpr int kBitmaps[] = {147, 148, 149, 151, 153, 427, 428};
    // Any old list is dropped first, so the same object can be loaded again.
    images.DeleteImageList();
    if (!images.Create(16, 15, ILC_COLOR8 | ILC_MASK, 3, 2))
        return false;
    // Without all, only indexes 0 to 4 exist; kImageFormOpen and kImageForm must not be used with
    // such a list.
    const size_t count = all ? std::size(kBitmaps) : 5;
    for (size_t i = 0; i < count; ++i) {
        CBitmap bitmap;
        // The image list copies the picture, so the local bitmap can go at the end of each pass.
        // White becomes the transparent colour.
        if (!bitmap.LoadBitmap(kBitmaps[i]) || images.Add(&bitmap, RGB(255, 255, 255)) < 0)
            return false;
    }
    return true;
}

void ShowFolderPicturesOnExpand(CCmdTarget& dialog, CTreeCtrl& tree, UINT id)
{
    // The handler holds the tree by reference, so the tree must live as long as the dialog can
    // still receive this notice.
    dialog.MapNotify(TVN_ITEMEXPANDED, id, [&tree](NMHDR& header, LRESULT&) {
        const auto& notice = reinterpret_cast<const NMTREEVIEW&>(header);
        if (HTREEITEM selected = tree.GetSelectedItem())
            tree.SetItemImage(selected, kImageFolder,
                              notice.action == TVE_COLLAPSE ? kImageFolderPage : kImageOpenFolder);
    });
}

CFormField* FieldOfLocator(const FormLocator& locator)
{
    CFormCopy* copy = FindFormCopy(locator);
    return copy ? copy->GetField(locator.fieldId) : nullptr;
}

CPoint LastMessagePoint()
{
    const DWORD position = GetMessagePos();
    // Each half is a signed 16-bit number. On a monitor left of the main one x is negative: 0xFFF6
    // must read as -10, not 65526.
    return CPoint(static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position)));
}

HTREEITEM TreeItemAtScreen(const CTreeCtrl& tree, CPoint screen)
{
    tree.ScreenToClient(&screen);
    UINT flags = 0;
    HTREEITEM hit = tree.HitTest(screen, &flags);
    // The expand button and the indent are not among these flags, so a point on them finds no
    // item.
    return hit && (flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON | TVHT_ONITEMRIGHT)) ? hit
                                                                                                           : nullptr;
}

void ShowWindowViewPanel(CWnd* windowView, long hint)
{
    if (!windowView || (hint != 1 && hint != 128))
        return;
    // The window view is brought up first, then the panel within it; any hint but 1 or 128 has
    // already returned.
    windowView->SendMessage(UWM_SHOWWINDOWVIEW, 5);
    windowView->SendMessage(hint == 1 ? UWM_SHOWHISTORY : UWM_SHOWSITEMAP, 5);
}
