#pragma once
// COptionsDlg, Tools > Options: the program's choices (automatic state attachment,
// backups, AutoSave, the date calendar, the update check, the welcome back, the forms
// tree), the forms' background colour with a preview, and the web browser. The caller
// fills the members from the application's settings and writes them back after OK.

#include "platform/framework/ColorDialog.h"
#include "platform/framework/Dialog.h"

#include <memory>

class CColorPreview;

class COptionsDlg : public CDialog
{
public:
    static constexpr UINT IDD = 832;
    // The forms' background colour of a new installation (white, palette-relative).
    static constexpr COLORREF kDefaultFormColor = 0x02FFFFFF;

    explicit COptionsDlg(CWnd* parent = nullptr);
    ~COptionsDlg() override;

    BOOL m_bAttachStates = TRUE;    // DATA/AUTOATTACHSTATE
    BOOL m_bAutoBackup = TRUE;      // DATA/AUTOBACKUP
    BOOL m_bAutoSave = TRUE;        // DATA/AUTOSAVE
    BOOL m_bPopupCalendar = FALSE;  // DATA/CALENDAR
    BOOL m_bCheckForUpdates = TRUE; // DATA/CHECKFORUPDATES
    BOOL m_bShowWelcomeBack = TRUE; // DATA/SHOWWELCOMEBACK
    BOOL m_bShowFormsTree = TRUE;   // DATA/SHOWFORMSTREE
    // Its colour after OK is DATA/FORMBGCOLOR.
    CColorDialog m_colorDialog;
    // The colour the colour dialog starts from.
    COLORREF m_formBgColor = kDefaultFormColor;

    // The preview's rectangle in the client area: the colour with four lines in the
    // colours the forms draw with, so that the user sees whether they show.
    CRect PreviewRect() const;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    void OnSelectColor();
    void OnResetDefault();

    // The preview is a small window of its own above the colour's group box, so that
    // the box's shading does not tint the colour shown.
    std::unique_ptr<CColorPreview> m_preview;
};
