#pragma once
// CFieldButtonPair: the two small buttons beside the field being edited in a form
// window: line-item details (its picture tells whether the field has details) and Open
// a Supporting Form (enabled when the field has one). Their commands go to the pair's
// parent, the form window, which passes them to its view (forms view or window view).

#include "core/TaxModuleInterface.h"
#include "platform/window/Wnd.h"
#include "ui/DIBButton.h"
#include "ui/HintWnd.h"

class CFieldButtonPair : public CWnd
{
public:
    static constexpr UINT kHintId = 1219;

    CFieldButtonPair();
    ~CFieldButtonPair() override;

    // A bordered child of the form window with this id.
    bool Create(CWnd* parent, UINT id);
    // The details picture for the field (by the pair's height) and the supporting-form
    // button's state.
    void UpdateButtons(const FormLocator& locator, CFormField* field);
    // Each button stretched to half the width and the full height.
    void SetButtonSize(int cx, int cy);
    // Shown at `place` (client rectangle of the parent) and brought up to date for the
    // field.
    void PlaceAt(const CRect& place, const FormLocator& locator, CFormField* field);
    // Beside an editor (client rectangle of the parent): right of it, or left when they
    // would pass rightEdge; twice the editor's height less 2 wide, its height less 1
    // high. `right` tells the side.
    static CRect PlaceFor(const CRect& editor, int rightEdge, bool* right = nullptr);

    CDIBButton& GetDetailsButton() { return m_details; }
    CDIBButton& GetSupportingFormButton() { return m_supportingForm; }
    // The picture the details button shows now.
    int GetDetailsPicture() const { return m_picture; }

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* ti) const override;

private:
    CDIBButton m_details;
    CDIBButton m_supportingForm;
    CHintWnd m_hint;
    int m_picture = 160;
};

// The field a locator names has line-item details: its list or its comment entry.
bool FieldHasDetails(const FormLocator& locator);
// The details picture for a button of this height.
int DetailsPictureFor(bool hasDetails, int height);
