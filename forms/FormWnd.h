#pragma once
// CFormWnd: the child window that shows one form copy as it looks on paper, drawn from
// its form's layout and the copy's values, and lets the user type into its fields in
// place. It scrolls, follows the application's zoom level and keeps itself in step with
// the module's recalculated values. Two views own one each: the forms view (host kind
// 1) and the side window view (host kind 2), each with field buttons beside the focused
// field.
//
// FormWnd.cpp holds its life, loading, messages, mapping and scrolling;
// FormWndPaint.cpp the drawing; FormWndFocus.cpp the focus, editors, keys and mouse;
// FormWndCommit.cpp the commit, hints and the SSN warning.

#include "core/CopyTree.h"
#include "core/FormLayout.h"
#include "forms/FieldComboBox.h"
#include "forms/LayoutBinding.h"
#include "forms/PopupCalendar.h"
#include "interview/FieldEdit.h"
#include "platform/draw/GdiObjects.h"
#include "platform/window/Wnd.h"
#include "ui/DIBButton.h"
#include "ui/HintWnd.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CFieldButtonPair;
class CTaxModule;
struct FieldChangedInfo;
struct FormTextLayout;

class CFormWnd : public CWnd, public CCalendarOwner, public CCopyHolder
{
public:
    enum HostKind : BYTE
    {
        kFormsViewHost = 1,
        kWindowViewHost = 2,
    };
    static constexpr UINT kHintId = 1002;
    static constexpr UINT kFieldButtonsId = 1003;
    static constexpr UINT kBackButtonId = 138;
    static constexpr UINT kBackBitmap = 251;
    static constexpr UINT kFieldEditId = 2000;
    static constexpr UINT kChoiceBoxId = 2001;
    // The logical point shown at the client's top-left corner unless the owner says
    // otherwise: the form's left edge 125 twips in, its top 500 twips down.
    static constexpr CPoint kDefaultOrigin{-125, 500};
    // The editor's and the field buttons' shadows fall this far down and right, in
    // layout units.
    static constexpr CSize kShadowOffset{69, 71};

    CFormWnd();
    ~CFormWnd() override;

    // ---- Set by the owner ----
    // Before the window is created.
    void SetHostKind(BYTE kind) { m_hostKind = kind; }
    BYTE GetHostKind() const { return m_hostKind; }
    void SetHasFieldButtons(bool on) { m_hasFieldButtons = on; }
    // The child window "Test Form Window" with the owner's id; WS_CHILD and the scroll
    // bars are added to style.
    bool Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    // Once the window exists: the application's zoom level applies (natural size until then).
    void EnableZoom(bool on = true);
    void SetDrawOrigin(CPoint origin) { m_origin = origin; }
    CPoint GetDrawOrigin() const { return m_origin; }
    void SetHistoryIndex(int index) { m_historyIndex = index; }
    int GetHistoryIndex() const { return m_historyIndex; }

    // ---- The copy shown ----
    void SetLocator(const FormLocator* locator);
    const FormLocator& GetLocator() const { return m_locator; }
    // Shows the copy the locator names; a missing module, form manager or copy leaves an
    // empty form area, a layout that cannot be used a notice that names the form and says
    // what is wrong with its layout (GetLayoutProblem).
    void LoadForm();
    const std::string& GetLayoutProblem() const { return m_layoutProblem; }
    CTaxModule* GetModule() const { return m_module; }
    CFormCopy* GetCopy() const { return m_copy; }
    const FormLayout& GetLayout() const { return m_layout; }
    const LayoutBinding& GetBinding() const { return m_binding; }

    // ---- Focus and commit ----
    BOOL FocusItem(WORD item, BOOL scrollIntoView);
    void SetCurrentField(CFormField* field);
    CFormField* GetCurrentField() const { return m_currentField; }
    WORD GetCurrentItem() const { return m_currentItem; }
    // Commits the record numbered item: TRUE when accepted (also when nothing was typed).
    BOOL CommitItem(WORD item);
    // The commit protocol (UWM_COMMITFIELD): wParam 1 the caller lets the copy go next,
    // lParam 1 brings a refused field into view. 1 accepted, 0 refused.
    LRESULT OnCommitField(WPARAM wParam, LPARAM lParam);
    // Redraws the values the module may have changed.
    void RefreshValues();

    // ---- Drawing ----
    // The mapping of every context of the window: MM_ANISOTROPIC, twips at the zoom in
    // effect, the drawing origin at the client's corner, moved by the scroll position.
    void PrepareMapping(CDC& dc, bool scrolled = true) const;
    // The zoom level in effect (0 unless zoom is enabled).
    int GetZoomLevel() const;
    // Draws the records that meet the context's clip box with the current mapping.
    void DrawRecords(CDC& dc);

    // ---- The window's children (hosts and tests reach them) ----
    CFieldEdit& GetFieldEdit() { return m_fieldEdit; }
    CFieldComboBox& GetChoiceBox() { return m_choiceBox; }
    CHintWnd& GetHintWnd() { return m_hint; }
    CDIBButton& GetBackButton() { return m_backButton; }
    // A record's box in client coordinates as drawn now (index into the layout's items).
    CRect ClientRectOfRecord(size_t index) const;

    CalendarOwnerKind GetCalendarOwnerKind() const override;
    // The copy shown (or one under it) is being deleted, by whatever road: the window
    // lets it and its fields go at once and shows an empty form area.
    void OnCopyGoing(CFormCopy* copy) override;
    // After a close the user cancelled: every form window marks its copy shown again
    // (the close's commit took the mark, but the copies are still on the screen and
    // must not be deleted from under their windows).
    static void MarkShownCopiesAgain();

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnPaint() override;
    bool OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
    bool OnMouseWheel(UINT flags, short delta, CPoint pt) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    // A right click on a field: the field takes the focus, as by a click, and an entry's
    // field menu opens there (a mark is not ticked).
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnSetFocus(CWnd* oldWnd) override;
    UINT OnGetDlgCode() override;
    CBrush* OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* ti) const override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // ---- FormWnd.cpp ----
    void Unload(bool autoSave, bool destroying);
    void UpdateScrollRanges();
    void ScrollTo(int bar, int position);
    CSize ViewportExtent() const;
    // Layout point <-> device pixels from the form's scrolled-off top-left corner.
    CRect DeviceRectOfBox(const CRect& logical) const;
    CPoint LayoutPointOfClient(CPoint client) const;
    LRESULT OnNextField(WPARAM direction);
    LRESULT OnGotoField(WPARAM field, LPARAM form);
    // Makes the field (0: the first the user types into) of the form shown the current
    // one, in view.
    void GoToField(WORD field);
    // The item of the first box the user types into (not one the module works out or
    // protects); else of the first mark the user ticks; else of the first record that
    // takes the focus; 0 when none does.
    WORD FirstEntryItem() const;
    // The keyboard is in the form: the window itself or a window inside it.
    bool HasKeyboard() const;
    // Below the interview: the current field stays, without its editor and buttons.
    void DropEditor();
    // The editor or the list shown on the current field takes the keyboard.
    void GiveKeyboardToEditor();
    LRESULT OnFieldChanged(LPARAM info);
    LRESULT OnLocateField(LPARAM field) const;

    // ---- FormWndPaint.cpp ----
    void MeasureTextLines();
    void FitTextLines(CDC& dc);
    void SetTextColorCached(CDC& dc, COLORREF color);
    void SetBkColorCached(CDC& dc, COLORREF color);
    void SelectLayoutFontCached(CDC& dc, const LayoutFont& font);
    void DrawText(CDC& dc, size_t index, const LayoutItem& item);
    void DrawEntry(CDC& dc, size_t index, const LayoutItem& item);
    // The caption colour, font and text alignment of a radio button or check box.
    void PrepareMark(CDC& dc, const LayoutItem& item);
    void DrawRadio(CDC& dc, size_t index, const LayoutItem& item);
    void DrawCheck(CDC& dc, size_t index, const LayoutItem& item);
    // The value font of an entry's box (smaller in low boxes).
    void SelectEntryValueFont(CDC& dc, const LayoutItem& item);
    // The font of a check mark's "X" in a square `side` layout units high.
    void SelectMarkFont(CDC& dc, int side);
    void DrawChoice(CDC& dc, size_t index, const LayoutItem& item);
    // The shadows of the editor and the buttons, below and right of them, on no other
    // box (IsShadowFreeBox): a box beside the field stays in sight.
    void DrawEditorShadow(CDC& dc);
    // Whether a record other than the focused one is a box the user reads and types or
    // ticks in: an entry, a list box, a check box or a radio button shown.
    bool IsShadowFreeBox(size_t index) const;
    // The editor's rectangle and the field buttons' (empty when not shown), in client
    // coordinates: each casts its own shadow.
    std::array<CRect, 2> ShadowCasters() const;
    void InvalidateRecord(size_t index);
    void InvalidateEditorShadow();

    // ---- FormWndFocus.cpp ----
    // The field buttons, when the owner made them (a child with kFieldButtonsId).
    CFieldButtonPair* FieldButtons() const;
    // The record that takes the focus for item n, or -1; `exists` tells whether any
    // record carries the number.
    void ShowStoredInEditor(const FieldChangedInfo* info);
    void InvalidateFieldRecords(const FieldChangedInfo* info);
    int FocusableRecord(WORD item, bool* exists = nullptr) const;
    // FocusItem's move: the commit of the field left, then the editor placed.
    BOOL MoveFocusTo(WORD item, BOOL scrollIntoView);
    // The record Tab goes to from the current field, or -1 where the way through the
    // form ends there.
    int NextFocusableRecord() const;
    void FocusEntry(size_t index, WORD item);
    void FocusChoice(size_t index, WORD item);
    void HideEditors();
    // Puts the editor on the focused entry's box as the form is drawn now (zoom, size
    // and scroll position) with the field buttons beside it, and has the shadow drawn
    // again where either moved. Nothing happens while both stand where they belong.
    void PlaceEditor();
    // The right edge the field buttons may reach: the client's, or the form's in a
    // window of 300 pixels or less.
    int FieldButtonsEdge() const;
    int FitEditorFont(const LayoutItem* choice);
    // The editor's letters as large as FitEditorFont makes them, and no larger than lets
    // the text it shows fit its width: a value wider than the editor showed its end and
    // lost its first digits from sight.
    void FitEditorToText();
    void PlaceChoiceBox(size_t index, int width);
    // The list's letters as large as FitEditorFont makes them, and no larger than lets
    // every choice be read whole in the closed box (its text beside the drop-down
    // button), as a value on paper is made smaller to fit its box: "5-year property"
    // read "5-year prop". Choices too long for that even in a widened box (sentences)
    // show in the closed box by their values, as the form prints them ("D"), in letters
    // that fit; the dropped list shows them whole.
    void FitChoiceToField();
    // Where the letters at their least size are still too wide by `extra` pixels, the
    // closed list grows into the blank beside its box on its line (never over another
    // record), when there is room enough for every choice: true when it grew.
    bool WidenChoiceBox(int extra);
    // The focus left the list for another window beside the form: the choice is taken
    // and the list goes, unless the focus came back to it (or it is dropped down).
    void OnChoiceFocusLeft();
    void ScrollBoxIntoView(size_t index, bool refused);
    int RecordAtClientPoint(CPoint point) const;
    void ClickRecord(size_t index);
    void ToggleMark(size_t index);

    // ---- FormWndButtons.cpp ----
    // Where the field buttons stand for the focused record `index` whose box is `box`
    // (client coordinates), and where the editor then stands (`editor`, the box less
    // the buttons when they stand inside it): found again when the field, its box or
    // the window's size changed, or after ForgetFieldButtonsPlace.
    CRect FieldButtonsPlace(size_t index, const CRect& box, CRect& editor);
    CRect SearchFieldButtonsPlace(size_t index, const CRect& box, int edge, CRect& editor);
    void ForgetFieldButtonsPlace() { m_buttonsPlace.found = false; }
    // The buttons at `place`, their shadow taking them to `covered` (client
    // coordinates), lie on a record other than `index`: the place on an entry's box, a
    // mark or a list box with its caption, the place with the shadow on a static text's
    // lines or dot leader.
    bool HidesOtherRecord(size_t index, const CRect& place, const CRect& covered);

    // ---- FormWndCommit.cpp ----
    BOOL CommitEntry(size_t index, bool fromFocusMove);
    BOOL CommitChoice(size_t index, bool fromFocusMove);
    // After a store: the parent told (UWM_FIELDCOMMITTED), the values redrawn now or
    // after the message being handled.
    void AfterStore(bool post);
    void Refuse(int kind, CFormField* field);
    LRESULT OnInvalidEntry(WPARAM kind, LPARAM field);

    // Set by the owner.
    BYTE m_hostKind = kFormsViewHost;
    bool m_hasFieldButtons = false;
    bool m_zoomEnabled = false;
    CPoint m_origin = kDefaultOrigin;
    int m_historyIndex = -1;

    // The copy shown.
    FormLocator m_locator{};
    CTaxModule* m_module = nullptr;
    CFormManager* m_forms = nullptr;
    CFormCopy* m_copy = nullptr;
    WORD m_formId = 0;
    WORD m_copyNumber = 0;
    WORD m_fieldId = 0;
    std::string m_formName;
    std::string m_layoutProblem;
    FormLayout m_layout;
    LayoutBinding m_binding;
    int m_formWidth = 0;
    int m_formEnd = 0;
    bool m_unloaded = true;
    // Whether the editor (or the list) stands on the current field. Always in the forms
    // view; below the interview only while the form has the keyboard or mirrors the
    // page's box of the field (UWM_GOTOFIELD from the page, until UWM_PAGEFIELDLEFT), so
    // that no editor is drawn where the keyboard is not.
    bool m_editorOnField = true;
    bool m_ssnWarned = false;
    // The SSN warning a commit on the way to another field asked for: it shows once the
    // editor stands on that field with its value, since the box's message loop paints
    // the window and runs what the commit posted.
    bool m_ssnWarningDue = false;

    // Focus and editors.
    CFormField* m_currentField = nullptr;
    WORD m_currentItem = 0;
    CFieldEdit m_fieldEdit;
    CFieldComboBox m_choiceBox;
    CHintWnd m_hint;
    CDIBButton m_backButton;
    CRect m_editorRect;
    CRect m_choiceRect;
    // The field buttons' place last found, and what it was found for.
    struct ButtonsPlace
    {
        bool found = false;
        size_t index = 0;
        CRect box;
        int edge = 0;
        int bottom = 0;
        CRect pair;
        CRect editor;
    };
    ButtonsPlace m_buttonsPlace;
    CBrush m_whiteBrush;
    CBrush m_blueBrush;
    CFont m_valueFont;
    CFont m_editorFont;
    int m_editorFontHeight = 0; // the editor font's height for its box, in pixels
    int m_editorTextHeight = 0; // the height it has now (less for a text that would not fit)

    // Drawing caches: the layout font last built, the colours last set, and the line
    // breaks of the static texts (at natural size, and fitted to the scale in use).
    CFont m_layoutFont;
    LayoutFont m_layoutFontKey;
    bool m_haveLayoutFont = false;
    COLORREF m_lastTextColor = CLR_NONE;
    COLORREF m_lastBkColor = CLR_NONE;
    UINT m_lastTextAlign = 0xFFFFFFFF;
    std::vector<std::unique_ptr<FormTextLayout>> m_textLines;
    CSize m_fittedExtent;
    // The value font of entry boxes lower than 240 units and the box height it was
    // made for; the font of check marks and the square side it was made for.
    CFont m_lowValueFont;
    int m_lowValueFontBox = 0;
    CFont m_markFont;
    int m_markFontSide = 0;
};
