#pragma once
// The dialog: a window made from a dialog definition (Resources.h), its controls
// placed by converting dialog units with the dialog's font as the platform does. Run
// modally (DoModal, until EndDialog) or modeless (Create). The dialog keys work as on
// the platform: Tab and Shift+Tab move the focus, the arrows move inside a group,
// Enter presses the focused push button or the default button, Esc and the title
// bar's close press Cancel, Alt with a mnemonic letter presses or focuses its control.
// Commands the dialog does not handle go on to the application (ids from 0x8000), so
// the Help button (IDHELP), which sends ID_HELP, reaches the application's help; F1
// pressed anywhere in the dialog sends ID_HELP as well.
//
// DoModal passes RunModal (Modal.h) with request.window set to the dialog, after
// OnInitDialog: a test's handler can set the controls (or request.controlValues and
// controlTexts) and press buttons; a result it returns without ending the dialog is
// pressed as a button of that id (IDOK and IDCANCEL as Enter and Esc would), or ends
// the dialog with that code when no such button exists.

#include "platform/framework/Resources.h"
#include "platform/system/Modal.h"
#include "platform/window/Wnd.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDataExchange;
class CFont;

class CDialog : public CWnd
{
public:
    CDialog();
    // The dialog of definition templateId, owned by parent (the main window when null).
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // ---- Modal ----
    // Runs the dialog until EndDialog; returns the end code (IDOK, IDCANCEL, a command
    // id ...), or -1 when the window could not be made (no such definition).
    virtual INT_PTR DoModal();
    // Ends the modal run with result (a modeless dialog is hidden).
    void EndDialog(int result);
    // The definition (for a dialog constructed without one, before DoModal).
    bool InitModalIndirect(const DialogTemplate& definition, CWnd* parent = nullptr);
    bool IsModal() const { return m_inModal; }
    // The end code of the last run (EndDialog's result), -1 before.
    int GetEndCode() const { return m_endCode; }

    // ---- Modeless ----
    bool Create(UINT templateId, CWnd* parent = nullptr);
    bool CreateIndirect(const DialogTemplate& definition, CWnd* parent = nullptr);

    // ---- Handlers ----
    // After the controls exist: the base exchanges data into the controls
    // (UpdateData(false)). True puts the focus on the first tab stop; false when the
    // handler set the focus itself.
    virtual bool OnInitDialog();
    // OK: the data is exchanged out of the controls (a refusal keeps the dialog open),
    // then the dialog ends with IDOK.
    virtual void OnOK();
    // Cancel: the dialog ends with IDCANCEL.
    virtual void OnCancel();

    // ---- Data exchange ----
    // saveAndValidate: controls to members (false when a value is refused: the
    // refusal's message has been shown and its control has the focus); else members to
    // controls.
    bool UpdateData(bool saveAndValidate = true);
    virtual void DoDataExchange(CDataExchange* dx);

    // ---- Dialog units, controls, focus ----
    // Dialog units to pixels with this dialog's font.
    void MapDialogRect(CRect* rect) const;
    CSize GetBaseUnits() const { return m_baseUnits; }
    // The font the definition names (its controls use it).
    CFont* GetDialogFont() const;
    const DialogTemplate* GetTemplate() const;
    UINT GetTemplateId() const { return m_templateId; }
    void SetDefID(UINT id);
    DWORD GetDefID() const;
    void NextDlgCtrl();
    void PrevDlgCtrl();
    void GotoDlgCtrl(CWnd* control);

    // ---- Shared with form views and property pages ----
    // Makes the controls of a definition as children of host, in the definition's
    // font; the control objects are kept in owned (a control later bound with
    // DDX_Control moves into the program's object).
    static bool CreateControls(CWnd& host, const DialogTemplate& definition, CFont* font, CSize baseUnits,
                               std::vector<std::unique_ptr<CWnd>>& owned);
    // The dialog keys for a window that holds controls (Tab, arrows, Enter, Esc,
    // mnemonics); true when msg was used.
    static bool IsDialogMessage(CWnd& host, MSG* msg);
    // The average character width and height of a font as the platform measures them
    // for dialog units.
    static CSize BaseUnitsOf(const std::string& faceName, int pointSize, int weight = 400, bool italic = false);
    static CSize BaseUnitsOf(const DialogTemplate& definition);
    // Dialog units to pixels with a font's base units.
    static CRect MapDialogUnits(const CRect& rect, CSize baseUnits);
    // The font a definition names, on a 96 dots-per-inch screen.
    static std::unique_ptr<CFont> MakeDialogFont(const DialogTemplate& definition);

    // IDOK, IDCANCEL and IDHELP of the dialog's buttons; commands it does not handle go
    // on to the application.
    bool OnCmdMsg(UINT id, int code, void* extra, CmdHandlerQuery* query) override;

protected:
    bool PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;
    void OnActivate(UINT state, CWnd* other, bool minimized) override;
    bool PreCreateWindow(CREATESTRUCT& cs) override;
    // Makes the window and its controls (hidden) and sends WM_INITDIALOG.
    bool CreateDialogWindow(const DialogTemplate& definition, CWnd* parent, bool modal);
    // Lays out windows a subclass adds (property sheets); after the controls are made.
    virtual void OnCreateControls() {}
    // The owner of a modal run: parent's top-level window, or the main window.
    CWnd* ModalOwner() const;

    UINT m_templateId = 0;
    CWnd* m_pParentWnd = nullptr;
    // What a modal run tells the modal seam it is.
    ModalKind m_modalKind = ModalKind::Dialog;

private:
    // The default look goes to the focused push button, else to the default button.
    void MoveDefaultLook(CWnd* focus);
    static void OnFocusMoved(CWnd* focus);
    bool PressForResult(int result);
    void FillRequest(ModalRequest& request);
    void ApplyRequest(const ModalRequest& request, const ModalRequest& before);

    std::unique_ptr<DialogTemplate> m_indirect;
    std::unique_ptr<CFont> m_font;
    CSize m_baseUnits{6, 13};
    std::vector<std::unique_ptr<CWnd>> m_controls;
    UINT m_defId = 0;
    // The control that gets the focus when the dialog is next activated (its first tab
    // stop at first, then the control of the dialog that had the focus last).
    HWND m_focusOnActivate = nullptr;
    bool m_inModal = false;
    bool m_ended = false;
    int m_endCode = -1;
};

// Controls of a window class of the program's own (a page view, a skinned button) in
// dialog definitions ("control ClassName ..."): the dialog makes them with factory.
// Without a registered factory a plain window of that class is made.
void RegisterDialogControlClass(const std::string& className, std::function<std::unique_ptr<CWnd>()> factory);
