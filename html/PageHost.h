#pragma once
// What the page engine needs of the window that shows a page (the page view): the child
// windows of a page's links and input controls, and the focus and repaint requests that
// painting and link focus make. CPageWindowHost (PageWindowHost.h), the base of the page
// view, implements CPageHost with the platform's controls; CPageMemoryHost
// (PageMemoryHost.h) keeps the same state in memory for tests, for headless rendering
// and for pages laid out without a window.

#include "platform/system/Constants.h"
#include "platform/system/Geometry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CSection;
class CHTMLLink;
struct LOGFONT;

enum class PageChildKind
{
    Edit,     // single-line edit (a page text box)
    TextArea, // multi-line edit
    Button,   // push button
    CheckBox,
    RadioButton,
    ListBox,
    ComboBox, // drop-down list
};

// Window styles of page controls, with the platform's numbers.
namespace PageStyle {
inline constexpr DWORD Child = 0x40000000;
inline constexpr DWORD TabStop = 0x00010000;
inline constexpr DWORD Group = 0x00020000;
inline constexpr DWORD VScroll = 0x00200000;
inline constexpr DWORD EditAutoHScroll = 0x0080;
inline constexpr DWORD EditMultiLine = 0x0004;
inline constexpr DWORD EditAutoVScroll = 0x0040;
inline constexpr DWORD ListHasStrings = 0x0040;
inline constexpr DWORD ListMultipleSel = 0x0008;
inline constexpr DWORD ListExtendedSel = 0x0800;
inline constexpr DWORD ComboDropDownList = 0x0003;
inline constexpr DWORD ComboHasStrings = 0x0200;
} // namespace PageStyle

// One child window of a page: an input control (its state and its place). Coordinates
// are the page view's client coordinates.
class CPageChildWindow
{
public:
    virtual ~CPageChildWindow() = default;

    virtual PageChildKind Kind() const = 0;
    virtual int GetDlgCtrlID() const = 0;
    virtual DWORD GetStyle() const = 0;
    // False once the window itself is gone (the object may outlive it).
    virtual bool HasWindow() const = 0;
    virtual void DestroyWindow() = 0;

    virtual CRect GetWindowRect() const = 0;
    // Moves without sizing, or sizes without moving; never changes the Z order, never
    // redraws and never activates.
    virtual void MoveTo(int x, int y) = 0;
    virtual void SetSize(int width, int height) = 0;
    virtual void Show(bool show) = 0;
    virtual bool IsVisible() const = 0;
    virtual void Enable(bool enable) = 0;
    virtual bool IsEnabled() const = 0;
    // The sunken client edge that page edits and lists carry.
    virtual void AddClientEdge() = 0;
    // The outer size of the window for a client area of that size (borders added).
    virtual CSize WindowSizeForClient(CSize client) const = 0;
    // The font the control draws its text in; false when it has none of its own (it then
    // uses the system font).
    virtual void SetFont(const LOGFONT& font) = 0;
    virtual bool GetFont(LOGFONT& font) const = 0;

    virtual std::string GetText() const = 0;
    virtual void SetText(std::string_view text) = 0;

    // Edits.
    virtual void LimitText(int maxChars) = 0;
    virtual void SetPasswordChar(char c) = 0;
    virtual int GetLineCount() const = 0;
    virtual std::string GetLine(int line) const = 0;
    virtual void SetSel(int start, int end) = 0;

    // Buttons.
    virtual void SetCheck(int state) = 0;
    virtual int GetCheck() const = 0;

    // List boxes and drop-down lists.
    virtual void ResetContent() = 0;
    virtual int AddString(std::string_view text) = 0;
    virtual int GetCount() const = 0;
    virtual std::string GetItemText(int index) const = 0;
    virtual void SetCurSel(int index) = 0;
    virtual int GetCurSel() const = 0;
    virtual void SetItemSelected(int index, bool selected) = 0; // multiple selection
    virtual bool IsItemSelected(int index) const = 0;
    virtual void SetTopIndex(int index) = 0;
    virtual int GetTopIndex() const = 0;
};

// A link window as a host records it until the page view makes real ones: the link's
// target, number and text block, and the child id it keeps from the page's controls.
struct PageLinkWindow
{
    std::string target;
    short linkIndex;
    CSection* section;
    int id;
};

// The first id from 100 up that is neither among the used ids nor a recorded link's.
int FirstFreeChildId(std::vector<int> used, const std::vector<PageLinkWindow>& links);

// The window that shows a page.
class CPageHost
{
public:
    virtual ~CPageHost() = default;

    // The first control id from 100 upward that no child of the view uses.
    virtual int GetFreeChildId() const = 0;
    // A new, hidden child window of the view at rect with the id; null when the window
    // cannot be made. The caller owns it.
    virtual std::unique_ptr<CPageChildWindow> CreateChildWindow(PageChildKind kind, DWORD style, const CRect& rect,
                                                                int id, std::string_view text) = 0;
    // The focusable window of one link (target, link number, the text block that holds
    // it): a hidden tab stop the view owns and gives the keyboard behaviour of a link.
    virtual void CreateLinkWindow(const std::string& target, short linkIndex, CSection* section) = 0;
    // The control window that takes the focus when the page is shown (SETFOCUS).
    virtual void SetFocusChild(CPageChildWindow* window) = 0;
    // A page edit or drop-down list took the focus: the view scrolls so that the window
    // is wholly visible.
    virtual void ScrollIntoView(CPageChildWindow& window) = 0;

    // Whether the view itself is shown (controls are shown with it as painting places
    // them; they appear once its parents are shown too).
    virtual bool IsVisible() const = 0;
    // Link focus, drawn by painting: whether a link is the focused one, and where its
    // focus rectangle was drawn; the rectangle painting must refresh.
    virtual bool IsLinkFocused(const CHTMLLink& link) const = 0;
    virtual void SetFocusRect(const CRect& rect) = 0;
    virtual void InvalidateRect(const CRect& rect) = 0;
};
