/*
 * Runs the colour choice as a modal request, so that a handler can answer it in place of the
 * toolkit's dialog. The colour travels in request.color both ways: DoModal puts the starting
 * colour there and takes the answer from it. m_cc changes its result only when the answer is IDOK.
 */
#include "platform/framework/ColorDialog.h"

#include "platform/draw/GdiObjects.h"
#include "platform/system/Modal.h"
#include "platform/window/Wnd.h"
#include "platform/window/WndInternal.h"

#include <QColorDialog>

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : m_pParentWnd(parent)
{
    m_cc.Flags = flags;
    m_cc.rgbResult = initial;
}

INT_PTR CColorDialog::DoModal()
{
    ModalRequest request;
    request.kind = ModalKind::Color;
    request.title = "Color";
    // Without CC_RGBINIT the initial colour is ignored and the dialog starts from black.
    request.color = (m_cc.Flags & CC_RGBINIT) ? PlainColor(m_cc.rgbResult) : 0;
    request.style = m_cc.Flags;
    request.window = m_pParentWnd;
    const int result = RunModal(request, [&] {
        QColorDialog dialog(m_pParentWnd ? FrameWidget(m_pParentWnd->GetTopLevelParent()) : nullptr);
        const COLORREF c = request.color;
        dialog.setCurrentColor(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
        // The toolkit keeps the custom colours for the whole program, so the caller's are loaded
        // before the dialog runs.
        if (m_cc.lpCustColors) {
            for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i) {
                const COLORREF k = m_cc.lpCustColors[i];
                QColorDialog::setCustomColor(i, QColor(GetRValue(k), GetGValue(k), GetBValue(k)));
            }
        }
        if (dialog.exec() != QDialog::Accepted)
            return IDCANCEL;
        const QColor chosen = dialog.selectedColor();
        request.color = RGB(chosen.red(), chosen.green(), chosen.blue());
        // Custom colours are copied back only after acceptance; cancelling leaves the caller's
        // array as it was.
        if (m_cc.lpCustColors) {
            for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i) {
                const QColor k = QColorDialog::customColor(i);
                m_cc.lpCustColors[i] = RGB(k.red(), k.green(), k.blue());
            }
        }
        return IDOK;
    });
    if (result != IDOK)
        return IDCANCEL;
    m_cc.rgbResult = PlainColor(request.color);
    return IDOK;
}
