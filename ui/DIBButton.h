#pragma once
// CDIBButton: the skinned button of every dialog, toolbar and page. It shows one row of
// a vertical image strip for its visual state (normal, pressed, hover, focused,
// disabled, focused and checked), optionally with a caption, and behaves as a push
// button, a check box or a radio button. It animates the press through several rows,
// tells its parent when the mouse has rested on it (the interview opens its navigation
// menus then), and can paint itself over its parent's background.
//
// The parent hears WM_COMMAND (id, BN_CLICKED, the button's handle) on a click,
// UWM_BUTTONHOVER (the button, 1 held / 0 left) from hover-notify buttons, and
// UWM_PAINTCHILDBKGND (a memory context, the button's handle) from buttons that paint
// over the parent's background.

#include "platform/draw/GdiObjects.h"
#include "platform/window/Wnd.h"
#include "ui/DIBImage.h"

#include <memory>
#include <string>

class CDC;

// Which rows a strip holds, top row first in this order. Pressed has one row per
// animation step.
enum DIBButtonRow : int
{
    kRowNormal = 1,
    kRowPressed = 2,
    kRowHover = 4,
    kRowFocused = 8,
    kRowDisabled = 16,
    kRowFocusedChecked = 32,
};

class CDIBButton : public CWnd
{
public:
    CDIBButton();
    ~CDIBButton() override;

    // ---- Creation (x, y: the top-left corner in the parent's client area) ----
    // A push button showing the strip bitmap (a resource name or number). FALSE, with
    // no window, when the bitmap is missing or unreadable.
    BOOL Create(int x, int y, CWnd* parent, UINT id, const ResourceId& bitmap, int rowFlags, int pressedFrames = 1);
    // A push button with its caption centred on the picture.
    BOOL CreateWithText(int x, int y, CWnd* parent, UINT id, const ResourceId& bitmap, int rowFlags,
                        const std::string& caption, int pressedFrames = 1);
    // A check box with its caption beside the picture; paints over its parent.
    BOOL CreateCheckBox(int x, int y, CWnd* parent, UINT id, const ResourceId& bitmap, int rowFlags,
                        const std::string& caption, int pressedFrames = 1);
    // A radio button with its caption beside the picture; paints over its parent.
    // group starts a group (WS_GROUP). A strip with the focused-and-checked row makes a
    // hover-notify button.
    BOOL CreateRadioButton(int x, int y, CWnd* parent, UINT id, const ResourceId& bitmap, int rowFlags,
                           const std::string& caption, BOOL group, int pressedFrames = 1, BOOL tabStop = TRUE);

    // ---- State ----
    // Pressed (push kind) or checked. A checked radio button clears the others of its
    // group. The bound page controls override it to write their field.
    virtual void SetCheck(BOOL check);
    BOOL GetCheck() const { return m_checked; }
    BOOL IsRadio() const { return m_radio; }
    BOOL IsCheckBox() const { return m_checkBox; }
    // A marked radio button that a click, Space or its letter unmarks again (a lone
    // yes-or-no mark); otherwise a radio button is unmarked only by another of its group.
    virtual bool TakesBackItsMark() const { return false; }
    // Report a held hover to the parent, and notify on every mouse release.
    void SetHoverNotify(BOOL on) { m_hoverNotify = on; }
    BOOL IsHoverNotify() const { return m_hoverNotify; }
    // Whether the button is created with WS_TABSTOP (before Create).
    void SetTabStop(BOOL on) { m_tabStop = on; }
    // Whether a click gives the button the keyboard (a toolbar's buttons leave it where
    // the user was typing, so that it is there again when the dialog they open closes).
    void SetFocusOnClick(BOOL on) { m_focusOnClick = on; }
    BOOL IsFocusOnClick() const { return m_focusOnClick; }
    // A popup that belongs to this button (the navigation menu opened from it): while
    // that window exists a hover-notify button keeps its hover look.
    void SetAttachedPopup(CWnd* popup) { m_attachedPopup = popup; }
    CWnd* GetAttachedPopup() const { return m_attachedPopup; }
    int GetCurrentFrame() const { return m_currentFrame; }
    BOOL IsMouseInside() const { return m_mouseInside; }

    // ---- Look ----
    // The caption's font: face, points (at 96 dots per inch), bold, italic. A font that
    // cannot be made leaves the previous one. Check and radio kinds resize to the caption.
    void SetFont(const std::string& faceName, int pointSize, BOOL bold, BOOL italic);
    // Palette-relative colours of the caption: for every state but hover and disabled,
    // and for hover.
    void SetTextColor(COLORREF color);
    void SetHoverTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF GetHoverTextColor() const { return m_hoverTextColor; }
    void SetText(const std::string& caption);
    const std::string& GetText() const { return m_caption; }
    // Stretches the picture to cx x cy and sizes the window to it (no move, no redraw).
    void SetSize(int cx, int cy);
    // The strip in use (a toolbar swaps pictures, the window view its zoom button).
    BOOL SetBitmap(const ResourceId& bitmap);
    CDIBImage& GetImage() { return m_image; }

    // ---- The strip ----
    int GetRowFlags() const { return m_rowFlags; }
    int GetPressedFrames() const { return m_pressedFrames; }
    int GetRowCount() const;
    int GetRowHeight() const;
    // The row a visual state (one of the row flags) shows; the pressed state shows the
    // row of the current frame. A state the strip lacks shows row 0.
    int RowOf(int state) const;
    // The state the button shows now (a row flag), as painting derives it.
    int VisualState() const;
    // Whether the row shown for a state is one of the strip's focused rows; else the
    // focus is shown by a dotted frame.
    bool RowShowsFocus(int state) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
    void OnPaint() override;
    bool OnEraseBkgnd(CDC* dc) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnCaptureChanged(CWnd* wnd) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    UINT OnGetDlgCode() override;
    void OnTimer(UINT_PTR id) override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKillFocus(CWnd* newWnd) override;
    void OnEnable(bool enable) override;

private:
    BOOL CreateButton(int x, int y, CWnd* parent, UINT id, const ResourceId& bitmap, int rowFlags, int pressedFrames);
    // The caption's extent as the check and radio kinds place it (0, 0 for a push button).
    CSize CaptionExtent() const;
    CFont* CaptionFont() const;
    // The caption's extent in dc (with its font selected) as a push button draws it.
    CSize PushCaptionExtent(CDC* dc) const;
    // Widens a push button whose caption would not keep its margins inside the picture.
    void FitPushCaption();
    // The strip's row at top, across width (a widened push button stretches the middle).
    void DrawRow(CDC* dc, int top, int row, int rowHeight, int width);
    void MakeBackBuffer();
    bool HitTest(CPoint point) const;
    void Repaint();
    void Notify();
    void WatchForLeaving();
    void CheckCursorLeft();
    void ClearGroup();
    CWnd* ForegroundOwner() const;

    CWnd* m_attachedPopup = nullptr;
    CDIBImage m_image;
    BOOL m_mouseInside = FALSE;
    BOOL m_radio = FALSE;
    BOOL m_checkBox = FALSE;
    int m_rowFlags = 0;
    BOOL m_mouseDown = FALSE;
    BOOL m_keyDown = FALSE;
    BOOL m_checked = FALSE;
    BOOL m_tabStop = TRUE;
    BOOL m_focusOnClick = TRUE;
    BOOL m_hoverNotify = FALSE;
    int m_pressedFrames = 0;
    int m_currentFrame = 0;
    std::string m_caption;
    // A check box or radio button paints through a picture of its own, made when it is
    // first painted (many are made at start-up and shown later, or never).
    BOOL m_buffered = FALSE;
    std::unique_ptr<CBitmap> m_backBuffer;
    std::unique_ptr<CFont> m_font;
    COLORREF m_textColor = 0;
    COLORREF m_hoverTextColor = 0x000080;
    COLORREF m_disabledTextColor = 0xC0C0C0;
    BOOL m_hoverTimerRunning = FALSE;
    BOOL m_leaveTimerRunning = FALSE;
};

// The standard caption button of the skin's dialogs: the strip's five rows (normal,
// pressed, hover, focused, disabled), "Arial" bold at pointSize, light grey text that
// turns white under the mouse. FALSE when the strip is missing.
BOOL CreateCaptionButton(CDIBButton& button, int x, int y, CWnd* parent, UINT id, const ResourceId& bitmap,
                         const std::string& caption, int pointSize);
