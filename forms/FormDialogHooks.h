#pragma once
// The forms' dialogs behind the field edit's seams: the override dialog, the
// supporting-form dialog, the delete-copies dialog and the recreated-forms list. Start-up
// fills these members of the hooks it installs (the other members are other parts').

struct FieldEditHooks;

void FillFormDialogHooks(FieldEditHooks& hooks);

// Start-up: the field edit's hooks with the forms' dialogs (its other members stay
// empty until their parts fill them), and the page view's details button.
void InstallFormsHooks();
