#pragma once
// Making new form copies: a copy standing alone (CreateRootForm) or one attached to a
// parent copy (CreateChildForm). Both refuse, before the module is asked, combinations
// that are not allowed: some federal forms exist only as children of another form's
// copy (depreciation under the business it serves, a W-2c under its W-2, a worksheet
// under its form), as the program's spawn tables say; a state module's forms go under
// the copies its own tables name (a federal parent form or one of its own).

#include "core/TaxModuleInterface.h"

// The form's name (upper-cased) is in the table of child-only forms.
BOOL IsChildFormId(CFormManager* forms, WORD form);
// The form's name is in the table of forms whose copies may own child copies.
BOOL IsParentFormId(CFormManager* forms, WORD form);
// The child form may be made under a copy of the parent form.
BOOL IsValidSpawn(CFormManager* forms, WORD parentForm, WORD childForm);
// The most copies of childForm (a form of forms) that the parent copy may hold: 0 when
// the form may not go under it. A form the spawn tables know, or one whose parent is
// of its own module, by the module's limit per parent form; a state form under a
// federal copy by the module's limit for that federal parent.
WORD MaxChildCopiesUnder(CFormManager* forms, CFormCopy* parent, WORD childForm);
// A new copy of childForm under parent (spawn type 1 or more), which is marked edited;
// null when the pair is not allowed or the module refuses.
CFormCopy* CreateChildForm(CFormManager* forms, CFormCopy* parent, int spawnType, WORD childForm);
// A new top-level copy; null for form 0 or a child-only form, or when the module refuses.
CFormCopy* CreateRootForm(CFormManager* forms, WORD form);
