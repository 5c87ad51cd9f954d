#pragma once
// A form copy with the copies that hang under it (its children, theirs, and so on, in
// any module): the required test every delete path shares, the walk of the whole
// tree, and the one deletion that refuses while any copy of the tree is shown and
// takes the line-item details of every copy that goes.

#include "core/TaxModuleInterface.h"

#include <vector>

class CModuleManager;
class CTaxModule;

// A required copy (COPY_REQUIRED or COPY_NOMODULETITLE): it may not be deleted.
bool IsRequiredCopy(CFormCopy* copy);
// The copy and every copy under it, the copy first, then depth first in child order;
// no depth limit.
std::vector<CFormCopy*> CopySubtree(CFormCopy* root);
// The first copy of the tree (root included) that a form window shows; null when none.
CFormCopy* FindShownCopy(CFormCopy* root);
// Deletes the copy through its module, with the copies under it; the details of every
// copy of any module that goes are deleted too. False, deleting nothing, when a copy
// of the tree is shown in a form window (or there is nothing to delete).
bool DeleteCopyTree(CTaxModule* module, CFormCopy* copy, CModuleManager& manager);

// What keeps a form copy (or its fields) beyond the module that owns it, such as a
// form window, hears of every copy just before the module frees it, whoever asked for
// the deletion (a page button, the forms tree, a dialog, a new or opened return): it
// lets the copy go and never touches it again. CTaxModule tells the holders.
class CCopyHolder
{
public:
    virtual void OnCopyGoing(CFormCopy* copy) = 0;

protected:
    ~CCopyHolder() = default;
};
void AddCopyHolder(CCopyHolder* holder);
void RemoveCopyHolder(CCopyHolder* holder);
// Each holder hears of each copy.
void TellCopyHolders(const std::vector<CFormCopy*>& going);
