#pragma once
// CDetailedInfoDlg, "Detailed Information": the line-item details of one field
// occurrence (dated, described amounts in the grid, their total, a comment), kept in
// the return's "DL_" and "DN_" entries. The caller sets the field and its locator, runs
// it, then reads the details-cleared mark and the total text. It ends with IDOK only
// when the details were saved; OK without a change closes it as Cancel.

#include "core/DetailList.h"
#include "core/TaxModuleInterface.h"
#include "forms/DetailedWnd.h"
#include "forms/PopupCalendar.h"
#include "platform/framework/Dialog.h"

#include <functional>
#include <string>

class CDetailedInfoDlg : public CDialog, public CCalendarOwner
{
public:
    static constexpr UINT IDD = 157;
    static constexpr UINT kClear = 3;
    static constexpr UINT kPrint = 4;
    static constexpr UINT kTotal = 1022;
    static constexpr UINT kComment = 1019;

    explicit CDetailedInfoDlg(CWnd* parent = nullptr);

    CFormField* m_pField = nullptr;
    FormLocator m_locator{};

    // The field whose details to show, on copy: sets the field and its locator; false
    // (after telling the user) for a protected field, which takes no details.
    bool SetField(CFormField* field, const FormLocator& copy);

    // After the run: the details were cleared (Clear); the total of the amounts as
    // money text.
    BOOL m_bDetailsCleared = FALSE;
    std::string m_strTotal;
    // The last save or print met an amount.
    BOOL m_bHasAmounts = FALSE;

    CDetailedWnd& GetGrid() { return m_grid; }
    CalendarOwnerKind GetCalendarOwnerKind() const override { return CalendarOwnerKind::DetailsDialog; }

    // Reads the entries into the grid and the comment.
    void LoadDetails();
    // Writes (or, after Clear or with nothing left, deletes) the entries.
    void SaveDetails();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnClose() override;
    bool PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnClear();
    void OnPrint();
    void UpdateTotal();
    // The entry names of the field; false without its module.
    bool EntryNames(std::string& list, std::string& note) const;

    CDetailedWnd m_grid;
    BOOL m_bRemoveEntries = FALSE;
    BOOL m_bWarningShown = FALSE;
    std::string m_strLoadedComment;
};

// Prints a field's details (the stored rows and the comment); the printing part
// installs it. Without it Print does nothing.
void SetDetailsPrinter(std::function<void(CFormField* field, const std::string& rows, const std::string& note)> print);

inline constexpr char kDetailsModifiedQuestion[] = "Detailed Information has been modified.\nWould you like to save "
                                                   "the changes?";
inline constexpr char kClearDetailsQuestion[] = "Clearing the Details Window will reset the attached amount field to "
                                                "its default value.  Do you wish to proceed?";
