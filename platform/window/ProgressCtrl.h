#pragma once
// The progress bar: a position within a 32-bit range (downloads count in bytes).

#include "platform/window/Wnd.h"

class CProgressCtrl : public CWnd
{
public:
    bool Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    int SetPos(int pos); // returns the previous position
    int GetPos() const;
    int OffsetPos(int delta);
    int SetStep(int step);
    // Advances by the step; past the upper end the bar starts again at the lower.
    int StepIt();

protected:
    QWidget* CreateControlWidget(QWidget* parentClient, const CREATESTRUCT& cs) override;
    const char* ControlFamily() const override { return "Progress"; }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
