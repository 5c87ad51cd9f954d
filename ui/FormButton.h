#pragma once
// CFormButton: the skinned button a form window places on a tax form. Tab and
// Shift+Tab move to the next or previous field and Enter goes back, as in the form's
// fields: the form window hears them as UWM_NEXTFIELD and UWM_FORMGOBACK.

#include "ui/DIBButton.h"

class CFormButton : public CDIBButton
{
protected:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
};
