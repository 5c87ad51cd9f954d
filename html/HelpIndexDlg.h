#pragma once
// CHelpIndexDlg: the index of one help archive, its topic keys in a sorted list with a
// type-ahead filter. It ends with IDOK and the chosen key's page, or IDCANCEL; 0 when
// the archive or its topic table cannot be read. ShowHelpIndex runs it for a help set
// and follows the chosen page in the Help Center.

#include "html/HelpArchive.h"
#include "platform/draw/GdiObjects.h"
#include "platform/framework/Dialog.h"
#include "platform/window/Edit.h"
#include "platform/window/ListBox.h"
#include "ui/DIBButton.h"
#include "ui/DIBImage.h"

#include <string>

class CHelpIndexDlg : public CDialog
{
public:
    static constexpr UINT IDD = 297;
    static constexpr UINT kFilterId = 298;
    static constexpr UINT kListId = 299;

    CHelpIndexDlg();

    // Set before the dialog runs.
    std::string m_archivePath;
    // The result: the page of the chosen key (empty when the key named none).
    std::string m_chosenPage;

    CEdit m_filter;
    CListBox m_list;
    CDIBButton m_displayButton;
    CDIBButton m_closeButton;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    bool OnEraseBkgnd(CDC* dc) override;
    CBrush* OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

private:
    void OnFilterChanged();
    void OnSelectionChanged();

    CDIBImage m_background;
    CBrush m_whiteBrush;
    std::string m_title;
    HelpTopicTable m_topics;
    bool m_copyingSelection = false;
};

// Runs the index of a help set ("PROGRAM HELP") and follows the chosen page.
void ShowHelpIndex(const std::string& helpSet);

// What the index and the search share: the width of a text in a list box's font, and
// the colours of their controls over the tiled background (white edit and list boxes,
// statics drawn straight onto the tile).
int ListTextWidth(CListBox& list, const std::string& text);
// Shortens a list box to whole rows, as a list box without LBS_NOINTEGRALHEIGHT is on
// the platform the definitions were drawn for (the search's "Search help type:" stands
// just below its list's full height).
void FitListToWholeRows(CListBox& list);
CBrush* HelpDialogControlColor(CDC* dc, UINT ctlColor, CBrush& white);
