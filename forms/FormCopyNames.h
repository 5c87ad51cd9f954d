#pragma once
// How the forms views and dialogs name and find form copies: the module a copy belongs
// to, its locator, its names in lists and messages, and the small pictures of the
// copy lists.

#include "core/TaxModuleInterface.h"
#include "platform/system/Geometry.h"

#include <string>

class CImageList;
class CTaxModule;

// The loaded module whose name the copy's form manager reports; null when none.
CTaxModule* ModuleOfCopy(CFormCopy* copy);
// The Forms Explorer category of a form: 1, 2, 3, 4 or 5 for the first of the kinds
// 4, 8, 16, 64 and 0x400 it has; 0 when none.
BYTE CategoryOfForm(CFormManager* forms, WORD form);
// Module index, category, form id and copy number of a copy; field 0. All 0 for null.
FormLocator LocatorOfCopy(CFormCopy* copy);
// A copy in delete messages: the module title and a blank (not for a copy titled
// without it), the form title, and " - " with the copy title when it has one.
std::string CopyDisplayName(CFormCopy* copy);
// The same, always with the module title.
std::string CopyFullName(CFormCopy* copy);
// A copy in the forms tree: as above, but "Untitled copy" stands for a missing title.
std::string CopyTreeLabel(CFormCopy* copy);
// A form in messages: the module title, two blanks, the form description.
std::string FormMessageName(CTaxModule* module, WORD form);
// The copy lists' pictures, 16 x 15 on white: 0 a new copy, 1 an open folder, 2 a
// closed folder, 3 a folder holding a page, 4 a form or copy, and with all set 5 and 6
// a folder of copies (open, closed). False when one does not load.
bool LoadFormImages(CImageList& images, bool all);
// The image numbers.
inline constexpr int kImageNewCopy = 0;
inline constexpr int kImageOpenFolder = 1;
inline constexpr int kImageFolder = 2;
inline constexpr int kImageFolderPage = 3;
inline constexpr int kImageCopy = 4;
inline constexpr int kImageFormOpen = 5;
inline constexpr int kImageForm = 6;

class CCmdTarget;
class CTreeCtrl;
class CWnd;
struct TreeItemTag;

// The field a locator names (module, form, copy, field); null when any is missing.
CFormField* FieldOfLocator(const FormLocator& locator);
// Where the mouse was at the message being handled (screen coordinates).
CPoint LastMessagePoint();
// The item of a tree under a screen point, on its picture, label or right of it; null
// when none.
TreeItemTag* TreeItemAtScreen(const CTreeCtrl& tree, CPoint screen);
// The history (hint 1) or site map (hint 128) of the lower window view, shown.
void ShowWindowViewPanel(CWnd* windowView, long hint);
// After the user expands or collapses an item of the tree (id) of a dialog, the
// selected item shows a folder: closed, and open (expanded) or holding a page
// (collapsed) when selected.
void ShowFolderPicturesOnExpand(CCmdTarget& dialog, CTreeCtrl& tree, UINT id);
