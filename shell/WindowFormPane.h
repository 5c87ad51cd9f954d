#pragma once
// CWindowFormPane: the form pane of the window view: it keeps the form copy that
// belongs to the interview page (its locator) and answers the messages the window view
// passes to it. The form window that draws and edits a copy takes its place once it
// is part of the program; until then the pane shows the copy's title.

#include "core/TaxModuleInterface.h"
#include "platform/window/Wnd.h"

class CTaxModule;

class CWindowFormPane : public CWnd
{
public:
    static constexpr BYTE kWindowViewHost = 2;

    bool Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    void SetHostKind(BYTE kind) { m_hostKind = kind; }
    void EnableZoom(bool on = true) { m_zoom = on; }
    void SetDrawOrigin(CPoint origin) { m_origin = origin; }
    void SetLocator(const FormLocator* locator) { m_locator = locator ? *locator : FormLocator{}; }
    const FormLocator& GetLocator() const { return m_locator; }
    // Loads the copy the locator names (none: the pane is empty).
    void LoadForm();
    CTaxModule* GetModule() const { return m_module; }
    CFormCopy* GetCopy() const { return m_copy; }
    CFormField* GetCurrentField() const { return nullptr; }
    // The editor of the field being typed while it is shown, or null.
    CWnd* GetVisibleEditor() const { return nullptr; }

protected:
    void OnPaint() override;
    bool OnEraseBkgnd(CDC* dc) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    BYTE m_hostKind = kWindowViewHost;
    bool m_zoom = false;
    CPoint m_origin{0, 0};
    FormLocator m_locator{};
    CTaxModule* m_module = nullptr;
    CFormCopy* m_copy = nullptr;
};
