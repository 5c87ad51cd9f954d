#pragma once
// CHintWnd: a small tip box in the system's tool-tip colours, sized to its text, that
// a form window, the line-item grid or a page view shows beside a field with a
// validation message or a field hint. It never takes input and is created hidden.

#include "platform/window/Wnd.h"

#include <string>

class CHintWnd : public CWnd
{
public:
    BOOL Create(const CRect& rect, CWnd* parent, UINT id);
    // The text; the box takes the text's size plus its border and 2 pixels each side.
    void SetText(const std::string& text);
    // TRUE shows it on top without taking the activation; FALSE hides it.
    void Show(BOOL show);

protected:
    void OnPaint() override;
};
