#pragma once
// Making new form copies: a copy standing alone (CreateRootForm) or one attached to a
// parent copy (CreateChildForm). Both refuse, before the module is asked, combinations
// that the program's spawn tables do not allow: some federal forms exist only as
// children of another form's copy (depreciation under the business it serves, a W-2c
// under its W-2, a worksheet under its form).

#include "core/TaxModuleInterface.h"

// The form's name (upper-cased) is in the table of child-only forms.
BOOL IsChildFormId(CFormManager* forms, WORD form);
// The form's name is in the table of forms whose copies may own child copies.
BOOL IsParentFormId(CFormManager* forms, WORD form);
// The child form may be made under a copy of the parent form.
BOOL IsValidSpawn(CFormManager* forms, WORD parentForm, WORD childForm);
// A new copy of childForm under parent (spawn type 1 or more), which is marked edited;
// null when the pair is not allowed or the module refuses.
CFormCopy* CreateChildForm(CFormManager* forms, CFormCopy* parent, int spawnType, WORD childForm);
// A new top-level copy; null for form 0 or a child-only form, or when the module refuses.
CFormCopy* CreateRootForm(CFormManager* forms, WORD form);
