#pragma once
// The tool-tip control: tools (windows, or rectangles of windows) with texts, shown
// when the mouse messages relayed to it (RelayEvent) rest on a tool, or at once with an
// initial delay of 0. A tool's text may be asked for with TTN_NEEDTEXT (text callback).
// TTF_CENTERTIP centres the tip below the tool. The tip disappears after the auto-pop
// delay, on a button press, or with Pop.

#include "platform/window/Wnd.h"

#include <string>

class CToolTipCtrl : public CWnd
{
public:
    bool Create(CWnd* parent, DWORD style = 0);

    // A window as a tool (TTF_IDISHWND), or a rectangle of it with an id; an empty text
    // with textCallback asks the tool's window with TTN_NEEDTEXT.
    bool AddTool(CWnd* tool, const std::string& text, const CRect* rect = nullptr, UINT_PTR toolId = 0);
    bool AddTool(const TOOLINFO& info);
    void DelTool(CWnd* tool, UINT_PTR toolId = 0);
    void UpdateTipText(const std::string& text, CWnd* tool, UINT_PTR toolId = 0);
    std::string GetText(CWnd* tool, UINT_PTR toolId = 0) const;
    bool GetToolInfo(TOOLINFO& info, CWnd* tool, UINT_PTR toolId = 0) const;
    void SetToolInfo(const TOOLINFO& info);
    int GetToolCount() const;

    void Activate(bool activate);
    // TTDT_INITIAL, TTDT_AUTOPOP, TTDT_RESHOW, or TTDT_AUTOMATIC (all from one time).
    void SetDelayTime(UINT which, int ms);
    int GetDelayTime(UINT which) const;
    void SetMaxTipWidth(int width);
    // A mouse message of a tool's window.
    void RelayEvent(MSG* msg);
    void Update();
    void Pop();
    // The text of this control's tip on the screen, empty when none.
    std::string GetShownText() const;

protected:
    const char* ControlFamily() const override { return "ToolTip"; }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
