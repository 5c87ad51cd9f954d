/*
 * Builds a scrolling view whose child controls come from a dialog template. Creation looks up the
 * template, takes the base units and font from it, makes the controls and sets the scroll range to
 * the template's size in pixels. The first update pushes data into the controls, and keys the
 * scroll view leaves alone get dialog treatment.
 */
#include "platform/framework/FormView.h"

#include "platform/draw/GdiObjects.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/Dialog.h"
#include "platform/framework/FrameInternal.h"
#include "platform/framework/Resources.h"

#include <cstdio>

CFormView::CFormView(UINT templateId) : m_templateId(templateId) {}

CFormView::~CFormView()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

bool CFormView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.className.empty())
        cs.className = FrameworkWindowClass("FormView", CS_DBLCLKS, COLOR_3DFACE);
    cs.dwExStyle |= WS_EX_CONTROLPARENT;
    return CScrollView::PreCreateWindow(cs);
}

int CFormView::OnCreate(CREATESTRUCT* cs)
{
    if (CScrollView::OnCreate(cs) == -1)
        return -1;
    const DialogTemplate* definition = FindDialogTemplate(static_cast<int>(m_templateId));
    if (!definition) {
        std::fprintf(stderr, "Form view: dialog %u has no definition\n", m_templateId);
        return -1;
    }
    // Units and font come first: CreateControls takes both, and MapDialogRect below reads
    // m_baseUnits.
    m_baseUnits = CDialog::BaseUnitsOf(*definition);
    m_font = CDialog::MakeDialogFont(*definition);
    SetFont(m_font.get(), false);
    if (!CDialog::CreateControls(*this, *definition, m_font.get(), m_baseUnits, m_controls))
        return -1;
    // The template's width and height count here and its position is dropped, since the scroll
    // range starts at the origin.
    CRect size(0, 0, definition->rect.Width(), definition->rect.Height());
    MapDialogRect(&size);
    SetScrollSizes(MM_TEXT, size.Size());
    return 0;
}

void CFormView::MapDialogRect(CRect* rect) const
{
    if (rect)
        *rect = CDialog::MapDialogUnits(*rect, m_baseUnits);
}

bool CFormView::UpdateData(bool saveAndValidate)
{
    return RunDataExchange(this, saveAndValidate, [this](CDataExchange* dx) { DoDataExchange(dx); });
}

void CFormView::DoDataExchange(CDataExchange*) {}

void CFormView::OnInitialUpdate()
{
    // The controls are filled before the scroll view does its own initial update.
    UpdateData(false);
    CScrollView::OnInitialUpdate();
}

void CFormView::OnDraw(CDC*) {}

bool CFormView::PreTranslateMessage(MSG* msg)
{
    if (CScrollView::PreTranslateMessage(msg))
        return true;
    // The dialog keys: Tab among the controls, Enter and Esc as IDOK and IDCANCEL.
    return CDialog::IsDialogMessage(*this, msg);
}
