#pragma once
// The toolbar: a row of buttons that send their commands to the frame, made from a
// toolbar resource (button images side by side in one bitmap) or from a list of
// command ids, with tool tips from the commands' string resources. It also hosts child
// windows of the program's own (skinned buttons, a page view), which its owner lays
// out on resize; the strip of buttons may then hold just a placeholder.

#include "platform/draw/Bitmap.h"
#include "platform/framework/ControlBar.h"

#include <vector>

class CToolBar : public CControlBar
{
public:
    CToolBar();
    ~CToolBar() override;

    bool Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
    // ctrlStyle: TBSTYLE_FLAT, TBSTYLE_TRANSPARENT ...
    bool CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                  const CRect& borders = {}, UINT id = AFX_IDW_TOOLBAR);

    // The buttons and images of toolbar resource id.
    bool LoadToolBar(UINT id);
    bool LoadBitmap(const ResourceId& id);
    // The buttons: command ids, ID_SEPARATOR for a gap (null ids: count empty buttons).
    bool SetButtons(const UINT* ids, int count);
    // The size of a button and of its image (a button is at least 7 wider and 6 taller).
    void SetSizes(CSize button, CSize image);
    CSize GetButtonSize() const { return m_sizeButton; }

    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    void GetItemRect(int index, CRect* rect) const;
    UINT GetButtonStyle(int index) const;
    void SetButtonStyle(int index, UINT style);
    void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
    void SetButtonInfo(int index, UINT id, UINT style, int image);
    bool SetButtonText(int index, const std::string& text);

    CSize CalcFixedLayout(bool stretch, bool horizontal) override;
    void OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* ti) const override;

protected:
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnCaptureChanged(CWnd* wnd) override;

private:
    struct Button
    {
        UINT id = 0;
        UINT style = TBBS_BUTTON; // TBBS_SEPARATOR, TBBS_CHECKBOX, plus TBBS_CHECKED, TBBS_DISABLED ...
        int image = -1;
        std::string text;
    };
    int HitTest(CPoint point) const;

    std::vector<Button> m_buttons;
    CSize m_sizeButton{23, 22};
    CSize m_sizeImage{16, 15};
    CBitmap m_images;
    int m_pressed = -1;
    int m_hot = -1;
};
