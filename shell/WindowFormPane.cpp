/*
 * Finds a form copy from a stored locator, paints its module and form titles as plain text, and
 * answers the messages sent to the pane. SetLocator only stores the locator, so LoadForm must
 * follow to look up the copy and its module. UWM_UNLOADFORM drops both pointers but leaves the
 * locator as it was.
 */
#include "shell/WindowFormPane.h"

#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "platform/draw/DC.h"
#include "platform/window/PaintDC.h"
#include "shell/Messages.h"

namespace {

constexpr COLORREF kPaneColor = 0x02FFF6EB;

} // namespace

bool CWindowFormPane::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, "", style, rect, parent, id);
}

void CWindowFormPane::LoadForm()
{
    // The module is looked up only once a copy is found, so a locator that names none leaves both
    // pointers null and the pane blank.
    m_copy = FindFormCopy(m_locator);
    m_module = m_copy ? theModuleManager.GetModule(m_locator.moduleIndex) : nullptr;
    Invalidate();
}

void CWindowFormPane::OnPaint()
{
    CPaintDC dc(this);
    if (!m_module)
        return;
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(10, 10, m_module->GetTitle() + " " + m_module->GetFormTitle(m_locator.formId));
}

bool CWindowFormPane::OnEraseBkgnd(CDC* dc)
{
    dc->FillSolidRect(GetClientRect(), kPaneColor);
    return true;
}

LRESULT CWindowFormPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UWM_UNLOADFORM:
        m_copy = nullptr;
        m_module = nullptr;
        Invalidate();
        return 1;
    case UWM_GETFOCUSFIELD:
        return m_copy ? reinterpret_cast<LRESULT>(&m_locator) : 0;
    case UWM_COMMITFIELD:
    case UWM_REFRESHFORM:
    case UWM_NEXTFIELD:
    case UWM_GOTOFIELD:
    case UWM_FIELDCHANGED:
        return 1; // nothing is being edited
    case UWM_LOCATEFIELD:
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
