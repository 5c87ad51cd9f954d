#pragma once
// How the forms view moves between the copies of a form: how many copies there are and
// may be (under the shown copy's parent for a form made under parents), the copy before
// or after the shown one, and which of New, Previous and Next Copy may be used.

#include "core/TaxModuleInterface.h"

struct CopyCounts
{
    WORD count = 0;
    WORD maximum = 0;
    bool federalParents = false; // the form is made only under federal copies
};
// The counts for the form, with the copy shown (null when none).
CopyCounts GetCopyCounts(CFormManager* forms, WORD form, CFormCopy* shown);
// The copy after (next) or before the current one: under its parent for a form with a
// parent copy (Form 4562 excepted, which steps through all its copies), else by
// position. The current copy itself when there is none further.
CFormCopy* StepCopy(CFormManager* forms, WORD form, CFormCopy* current, bool next);

struct CopyCommandStates
{
    bool newCopy = false;
    bool previous = false;
    bool next = false;
};
// The forms view's own rules (its menu commands).
CopyCommandStates GetViewCopyStates(CFormManager* forms, WORD form, WORD copyNumber);
// The toolbar's rules for its buttons.
CopyCommandStates GetToolBarCopyStates(CFormManager* forms, WORD form, WORD copyNumber);
