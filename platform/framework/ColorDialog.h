#pragma once
// The colour dialog. DoModal passes RunModal (ModalKind::Color) with the colour to start
// from; a handler answers with request.color. The real dialog is the toolkit's.

#include "platform/system/Constants.h"

class CWnd;

class CColorDialog
{
public:
    struct ChooseColor
    {
        DWORD Flags = 0;
        COLORREF rgbResult = 0;
        COLORREF* lpCustColors = nullptr; // 16 custom colours, in and out (may be null)
    };

    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    virtual ~CColorDialog() = default;

    // IDOK or IDCANCEL.
    virtual INT_PTR DoModal();
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF color) { m_cc.rgbResult = color; }

    ChooseColor m_cc;

protected:
    CWnd* m_pParentWnd;
};
