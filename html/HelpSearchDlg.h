#pragma once
// CHelpSearchDlg: the help search. It looks for a phrase in the topic keys (or the
// topic keys and the pages) of one help set or of all of them, lists what it found and
// ends with IDOK and the chosen result's link ("PROGRAM HELP/BACKUP.HTM#RESTORE"), or
// IDCANCEL. ShowHelpSearch runs it with the phrase, options and results of the last
// search of this run, and opens the chosen page in the Help Center with the phrase marked.

#include "html/HelpSearch.h"
#include "platform/draw/GdiObjects.h"
#include "platform/framework/Dialog.h"
#include "platform/window/ComboBox.h"
#include "platform/window/Edit.h"
#include "platform/window/ListBox.h"
#include "ui/DIBButton.h"
#include "ui/DIBImage.h"

#include <string>
#include <vector>

// What one search leaves for the next within a run.
struct HelpSearchState
{
    std::string phrase;
    int helpTypeIndex = 0;
    bool topicsOnly = true;
    std::vector<std::string> results; // "display|link"
    int widest = 0;
    int selected = 0;
};

class CHelpSearchDlg : public CDialog
{
public:
    static constexpr UINT IDD = 535;
    static constexpr UINT kPhraseId = 1042;
    static constexpr UINT kResultsId = 1043;
    static constexpr UINT kHelpTypeId = 1294;
    static constexpr UINT kTopicsOnlyId = 1295;
    static constexpr UINT kAllContentId = 1113;
    static constexpr UINT kSearchId = 32882;

    explicit CHelpSearchDlg(const HelpSearchState& state);

    // The state to keep for the next search, and the chosen link.
    HelpSearchState m_state;
    std::string m_chosenLink;

    CEdit m_phrase;
    CListBox m_results;
    CComboBox m_helpType;
    CDIBButton m_searchButton;
    CDIBButton m_displayButton;
    CDIBButton m_closeButton;

    void OnSearch();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    bool PreTranslateMessage(MSG* msg) override;
    bool OnEraseBkgnd(CDC* dc) override;
    CBrush* OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

private:
    bool Search(CHelpSearch& search, const std::string& helpType, const std::string& phrase);
    void UpdateDisplayButton();

    CDIBImage m_background;
    CBrush m_whiteBrush;
    CHelpSearch m_search;
};

// Runs the search with the saved state and opens the chosen result.
void ShowHelpSearch();
