/*
 * Builds a bordered child window with two picture buttons side by side and keeps it in step with
 * the field being edited. The form window asks PlaceFor where the pair fits beside an editor and
 * hands a rectangle to PlaceAt, which moves the window, sizes the buttons and only then refreshes
 * them, because the details picture is chosen by the height reached. Clicks arrive in OnCommand
 * and go on to the parent, so no form data is changed here.
 */
#include "forms/FieldButtonPair.h"

#include "core/DetailList.h"
#include "core/HostServices.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxModule.h"
#include "forms/FormCopyNames.h"
#include "ui/Messages.h"

namespace {

// The starting picture is the small has-details one, the same number m_picture starts with;
// UpdateButtons replaces both.
constexpr int kDetailsBitmap = 160;
constexpr int kSupportingFormBitmap = 159;
constexpr int kRows = kRowNormal | kRowPressed | kRowDisabled; // 19

} // namespace

// An entry under either prefix, DL or DN, is enough. A locator that leads to no field answers
// false.
bool FieldHasDetails(const FormLocator& locator)
{
    CFormField* field = FieldOfLocator(locator);
    if (!field)
        return false;
    CReturnDataFile* file = theModuleManager.GetReturnFile();
    // When the module manager has no return file, the global theReturnFile is searched instead.
    CReturnDataFile& entries = file ? *file : theReturnFile;
    return entries.HasEntry(DetailEntryName("DL", field)) || entries.HasEntry(DetailEntryName("DN", field));
}

// Three picture sizes by height: up to 24 gives 160 or 158, 25 to 33 gives 895 or 897, 34 and up
// gives 896 or 898. The first number of each pair is for a field with details.
int DetailsPictureFor(bool hasDetails, int height)
{
    if (height >= 34)
        return hasDetails ? 896 : 898;
    if (height < 25)
        return hasDetails ? 160 : 158;
    return hasDetails ? 895 : 897;
}

CFieldButtonPair::CFieldButtonPair() = default;
CFieldButtonPair::~CFieldButtonPair() = default;

bool CFieldButtonPair::Create(CWnd* parent, UINT id)
{
    // The 34 x 17 size is provisional: OnCreate runs inside this call and fits the window to its
    // buttons. A -1 from there makes the creation fail.
    return CWnd::Create(nullptr, "", WS_CHILD | WS_BORDER, CRect(0, 0, 34, 17), parent, id);
}

int CFieldButtonPair::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    if (!m_details.Create(0, 0, this, ID_FORM_DETAILS, ResourceId(kDetailsBitmap), kRows, 1) ||
        !m_supportingForm.Create(0, 0, this, ID_EDIT_OPENSUPPORTINGFORM, ResourceId(kSupportingFormBitmap), kRows, 1))
        return -1;
    const CRect details = m_details.GetWindowRect();
    const CRect supporting = m_supportingForm.GetWindowRect();
    // The rectangles are in screen coordinates, but only their widths and heights are used, so
    // they need no conversion.
    m_supportingForm.MoveWindow(details.Width(), 0, supporting.Width(), supporting.Height(), false);
    MoveWindow(0, 0, details.Width() + supporting.Width(), std::max(details.Height(), supporting.Height()), false);
    if (!m_hint.Create(CRect(0, 0, 50, 50), GetParent(), kHintId))
        return -1;
    m_hint.ShowWindow(SW_HIDE);
    EnableToolTips(true);
    return 0;
}

// An unknown module leaves both buttons as they were.
void CFieldButtonPair::UpdateButtons(const FormLocator& locator, CFormField* field)
{
    CTaxModule* module = theModuleManager.GetModule(locator.moduleIndex);
    if (!module)
        return;
    // The client height, without the border, picks the picture, so the pair must have its final
    // size before this runs.
    m_picture = DetailsPictureFor(FieldHasDetails(locator), GetClientRect().Height());
    m_details.SetBitmap(ResourceId(m_picture));
    m_details.EnableWindow(FieldTakesDetails(field));
    m_details.Invalidate();
    bool supported = false;
    // Only a field flagged FLD_SUPPORTED has its supporting forms counted; a null field or any
    // other leaves the button disabled.
    if (field && field->TestFlag(FLD_SUPPORTED))
        supported = static_cast<WORD>(module->CountSupportingForms(field->GetCopy(), field)) > 0;
    m_supportingForm.EnableWindow(supported);
}

void CFieldButtonPair::SetButtonSize(int cx, int cy)
{
    if (cx <= 0 || cy <= 0)
        return;
    // Halves are whole pixels. PlaceFor's width is even, so nothing is lost there: 38 gives two
    // buttons of 19, the second starting at x 19.
    m_details.SetSize(cx / 2, cy);
    m_supportingForm.SetSize(cx / 2, cy);
    m_supportingForm.SetWindowPos(nullptr, cx / 2, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}

// For an editor from 100 to 200 across and 10 to 30 down, the pair is 38 x 19. With rightEdge 240
// it starts at 200 and ends at 238; with rightEdge 230 it goes left, from 62 to 100. Ending
// exactly on rightEdge still counts as fitting.
CRect CFieldButtonPair::PlaceFor(const CRect& editor, int rightEdge, bool* right)
{
    const int width = 2 * editor.Height() - 2;
    const int height = editor.Height() - 1;
    const bool onRight = editor.right + width <= rightEdge;
    if (right)
        *right = onRight;
    const int x = onRight ? editor.right : editor.left - width;
    return CRect(x, editor.top, x + width, editor.top + height);
}

void CFieldButtonPair::PlaceAt(const CRect& place, const FormLocator& locator, CFormField* field)
{
    SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SetButtonSize(place.Width(), place.Height());
    UpdateButtons(locator, field);
}

// The details click changes its id on the way, from ID_FORM_DETAILS to ID_EDIT_ADDDETAILS; the
// supporting-form click keeps its own. Both count as handled even when there is no parent to tell.
bool CFieldButtonPair::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CWnd* parent = GetParent();
    // Sent with the button's handle: a host that keeps these commands disabled for its
    // menus and keys still runs them for its buttons.
    const auto send = [parent](UINT command, const CWnd& button) {
        if (parent)
            parent->SendMessage(WM_COMMAND, MAKEWPARAM(command, BN_CLICKED),
                                reinterpret_cast<LPARAM>(button.GetSafeHwnd()));
    };
    switch (LOWORD(wParam)) {
    case ID_FORM_DETAILS:
        send(ID_EDIT_ADDDETAILS, m_details);
        return true;
    case ID_EDIT_OPENSUPPORTINGFORM:
        send(ID_EDIT_OPENSUPPORTINGFORM, m_supportingForm);
        return true;
    default:
        return CWnd::OnCommand(wParam, lParam);
    }
}

INT_PTR CFieldButtonPair::OnToolHitTest(CPoint point, TOOLINFO* ti) const
{
    for (const CDIBButton* button : {&m_details, &m_supportingForm}) {
        if (!button->GetSafeHwnd())
            continue;
        CRect rect = button->GetWindowRect();
        ScreenToClient(&rect);
        // Without a TOOLINFO to fill there is never a hit. The test goes by rectangle alone, so a
        // disabled button still has its tip.
        if (!ti || !rect.PtInRect(point))
            continue;
        ti->hwnd = GetSafeHwnd();
        // This flag makes uId a window handle, so each button counts as a tool of its own.
        ti->uFlags = TTF_IDISHWND;
        ti->uId = reinterpret_cast<UINT_PTR>(button->GetSafeHwnd());
        ti->text = button == &m_details ? "Add line item details to this field" : "Open a supporting form";
        return static_cast<INT_PTR>(button->GetDlgCtrlID());
    }
    return -1;
}
