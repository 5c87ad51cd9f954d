#pragma once
// CFieldDetailsButton: the line-item details button beside the focused field of an
// interview page. Its picture tells whether the field has details; a click sends
// ID_QNA_DETAILS to the page view and gives the focus back to the field.

#include "core/TaxModuleInterface.h"
#include "platform/window/Wnd.h"
#include "ui/DIBButton.h"
#include "ui/HintWnd.h"

class CFieldDetailsButton : public CWnd
{
public:
    static constexpr UINT kHintId = 1219;

    bool Create(CWnd* parent, UINT id);
    void UpdateForField(const FormLocator& locator, CWnd* fieldWindow);

    CDIBButton& GetButton() { return m_details; }
    int GetDetailsPicture() const { return m_picture; }

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* ti) const override;

private:
    CDIBButton m_details;
    CHintWnd m_hint;
    HWND m_fieldWindow = nullptr;
    int m_picture = 160;
};

// The page view's details button hooks, answered by this class.
void InstallDetailsButtonHooks();
