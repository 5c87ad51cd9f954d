#pragma once
// CCreditsDlg: rolls the credits (string 586, one line each) under its heading, each
// line folding over like a card to show the next, resting 1.5 seconds when upright.

#include "platform/draw/Bitmap.h"
#include "platform/draw/GdiObjects.h"
#include "platform/framework/Dialog.h"
#include "ui/DIBButton.h"
#include "ui/DIBImage.h"

#include <string>
#include <vector>

class CCreditsDlg : public CDialog
{
public:
    static constexpr UINT IDD = 586;
    static constexpr UINT kCreditsText = 586;
    static constexpr UINT kRollTimer = 1;
    static constexpr UINT kStepMs = 50;
    static constexpr UINT kPauseMs = 1500;
    // Where the line rolls, from the top of the dialog.
    static constexpr int kLineTop = 65;

    explicit CCreditsDlg(CWnd* parent = nullptr);
    ~CCreditsDlg() override;

    // The flip: -6 .. 6, |step| / 6 of the line's height shown, upside down while negative.
    int m_step = -1;
    BOOL m_rising = FALSE;
    UINT_PTR m_timerId = 0;
    CDIBButton m_okButton;
    CBitmap m_lineBitmap;
    CBitmap m_workBitmap;
    CFont m_lineFont;
    // The credits, and the line now shown.
    std::vector<std::string> m_lines;
    size_t m_currentLine = 0;

    // Makes the line's picture on the skin's grey.
    void RenderLine();
    // One step of the roll (the timer's work).
    void Roll();

protected:
    bool OnInitDialog() override;
    bool OnEraseBkgnd(CDC* dc) override;
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

private:
    CRect LineArea() const;

    CDIBImage m_background;
};
