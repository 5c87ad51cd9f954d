/*
 * Wraps a single details button for interview pages and supplies it to the page view through two
 * hooks, one that creates it and one that points it at a field. Each update stores the field's
 * window handle and sets picture and enabled state from the return data. A click uses that handle
 * to put the focus back after the command has run.
 */
#include "forms/FieldDetailsButton.h"

#include "core/DetailList.h"
#include "forms/FieldButtonPair.h"
#include "forms/FormCopyNames.h"
#include "html/PageViewSeams.h"
#include "ui/Messages.h"

bool CFieldDetailsButton::Create(CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, "", WS_CHILD, CRect(0, 0, 17, 17), parent, id);
}

int CFieldDetailsButton::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    if (!m_details.Create(0, 0, this, ID_FORM_DETAILS, ResourceId(160), kRowNormal | kRowPressed | kRowDisabled, 1))
        return -1;
    const CRect button = m_details.GetWindowRect();
    // The window has no border, so the button's own size fits it exactly.
    MoveWindow(0, 0, button.Width(), button.Height(), false);
    if (!m_hint.Create(CRect(0, 0, 50, 50), this, kHintId))
        return -1;
    m_hint.ShowWindow(SW_HIDE);
    EnableToolTips(true);
    return 0;
}

void CFieldDetailsButton::UpdateForField(const FormLocator& locator, CWnd* fieldWindow)
{
    // A handle is kept rather than the CWnd pointer, so that OnCommand can test whether the window
    // still exists. A null window means no focus is given back.
    m_fieldWindow = fieldWindow ? fieldWindow->GetSafeHwnd() : nullptr;
    // These are the two smallest pictures of DetailsPictureFor; the button is not resized here, so
    // height plays no part.
    m_picture = FieldHasDetails(locator) ? 160 : 158;
    m_details.SetBitmap(ResourceId(m_picture));
    m_details.EnableWindow(FieldTakesDetails(FieldOfLocator(locator)));
    m_details.Invalidate();
}

bool CFieldDetailsButton::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) != ID_FORM_DETAILS)
        return CWnd::OnCommand(wParam, lParam);
    // Copied before the command is sent: SendMessage returns only after the parent has handled it,
    // and by then m_fieldWindow may have changed. No member is used after that point.
    const HWND field = m_fieldWindow;
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, ID_QNA_DETAILS);
    if (CWnd* window = field && ::IsWindow(field) ? CWnd::FromHandle(field) : nullptr)
        window->SetFocus();
    return true;
}

INT_PTR CFieldDetailsButton::OnToolHitTest(CPoint point, TOOLINFO* ti) const
{
    if (!ti || !m_details.GetSafeHwnd())
        return -1;
    CRect rect = m_details.GetWindowRect();
    ScreenToClient(&rect);
    if (!rect.PtInRect(point))
        return -1;
    ti->hwnd = GetSafeHwnd();
    ti->uFlags = TTF_IDISHWND;
    ti->uId = reinterpret_cast<UINT_PTR>(m_details.GetSafeHwnd());
    ti->text = "Add line item details to this field";
    return ID_FORM_DETAILS;
}

void InstallDetailsButtonHooks()
{
    SetDetailsButtonHooks({
        .create = [](CWnd* parent, UINT id) -> std::unique_ptr<CWnd> {
            auto button = std::make_unique<CFieldDetailsButton>();
            // On failure the unique_ptr deletes the half-made object and the caller gets null.
            if (!button->Create(parent, id))
                return nullptr;
            return button;
        },
        .updateForField =
            [](CWnd* button, const FormLocator& field, CWnd* edit) {
                // A null pointer or a window of another class is ignored.
                if (auto* details = dynamic_cast<CFieldDetailsButton*>(button))
                    details->UpdateForField(field, edit);
            },
    });
}
