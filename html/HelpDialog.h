#pragma once
// CHelpDialog: the Help Center, the one modeless window in which the help archives are
// read. A row of skinned buttons (Back, Forward; Contents, Index, Search, Print) stands
// over a narrow contents column that lists the help sets and a page view (the topic
// view) that shows the current page. It keeps the links it showed, so that Back and
// Forward retrace them. Links clicked in either view come back to it and go on to
// FollowLink; pages reach it through OpenHelpCenter.
//
// There is one, HelpCenter(); its window is made by the first OpenHelpCenter and
// destroyed when the user closes it. The help set and contents row it showed last
// outlive the window; the history does not.

#include "html/HTMLWnd.h"
#include "platform/framework/Dialog.h"
#include "ui/DIBButton.h"
#include "ui/DIBImage.h"

#include <functional>
#include <string>
#include <vector>

class CHelpDialog : public CDialog
{
public:
    static constexpr UINT IDD = 530;
    static constexpr UINT kTopicViewId = 145;
    static constexpr UINT kContentsViewId = 59144;
    static constexpr UINT kBackId = 141;
    static constexpr UINT kForwardId = 142;
    static constexpr UINT kContentsId = 296;
    static constexpr UINT kIndexId = 147;
    static constexpr UINT kSearchId = 143;
    static constexpr UINT kPrintId = 144;

    // The rows of the contents column.
    enum ContentsRow : int
    {
        kNoRow = 0,
        kProgramHelpRow = 1,
        kExpertHelpRow = 2,
        kFederalInstructionsRow = 3,
        kTechSupportRow = 4,
        kStateInstructionsRow = 5,
        kSystemInformationRow = 6,
        kPublicationsRow = 7,
        kGlossaryRow = 8,
        kTourRow = 9,
    };

    CHelpDialog();
    ~CHelpDialog() override;

    // Makes the window (owned by owner); false, with no window, when it or one of its
    // parts cannot be made.
    bool CreateHelpWindow(CWnd* owner);

    // Chooses the help set and contents row of a page about to be shown (helpSet is a
    // help set's name, or null for a "file:" or "string:" page), enables Contents,
    // Index and Search for a help set other than the tax guide, and rebuilds the
    // contents column.
    void SelectHelpSet(const char* helpSet, const std::string& link);
    // Records a shown link (behind its help set's name when it names none), dropping
    // the entries after the current one.
    void AddToHistory(const std::string& link);
    void BuildContentsPage();

    // The current history entry, or null.
    const std::string* GetCurrentEntry() const;
    const std::vector<std::string>& GetHistory() const { return m_history; }
    int GetHistoryPosition() const { return m_historyPos; }
    const std::string& GetHelpSetName() const { return m_helpSet; }
    int GetContentsRow() const { return m_contentsRow; }
    // The title of a page that has a contents row of its own (technical support, the
    // IRS publications, the glossary): its row's caption after "Help Center - "; else "".
    std::string GetPageRowTitle() const;
    CHTMLWnd& GetTopicView() { return m_topicView; }
    CHTMLWnd& GetContentsView() { return m_contentsView; }

    void OnBack();
    void OnForward();
    void OnContents();
    void OnIndex();
    void OnSearch();
    void OnPrint();
    // A link clicked in either view.
    void OnLinkClicked(const std::string& target);

    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* ti) const override;

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
    void OnClose() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    bool OnEraseBkgnd(CDC* dc) override;
    void OnGetMinMaxInfo(MINMAXINFO* info) override;
    bool OnMouseWheel(UINT flags, short zDelta, CPoint pt) override;

private:
    bool MakeParts();
    void SizeFromMainWindow();
    void Retrace(int step);
    void UpdateHistoryButtons();

    CHTMLWnd m_topicView;
    CHTMLWnd m_contentsView;
    CDIBButton m_back;
    CDIBButton m_forward;
    CDIBButton m_contents;
    CDIBButton m_index;
    CDIBButton m_search;
    CDIBButton m_print;
    CDIBImage m_background;
    std::vector<std::string> m_history;
    int m_historyPos = -1; // none
    bool m_recording = true;
    CSize m_lastSize{0, 0};
    std::string m_helpSet;
    int m_contentsRow = kNoRow;
    bool m_partsMade = false;
};

// The Help Center (its window may not exist).
CHelpDialog& HelpCenter();
// The Help Center when its window exists, else null.
CHelpDialog* HelpCenterIfOpen();

// Shows a link in the Help Center, making its window first when needed: a "file:" or
// "string:" link (archivePath null), or a page of the archive at archivePath.
void OpenHelpCenter(const char* archivePath, const std::string& link);

// Prints the Help Center's page (the print part installs it; without it the user is
// told that printing help pages is not available yet).
void SetHelpPagePrinter(std::function<void(CHTMLWnd& view)> printer);
