#pragma once
// CPrintCtrPage: what the four pages of the Print Center sheet share: the number of
// copies (edit 1104, 0 to 16), the sheet's Print button enabled whenever a page shows,
// the sheet's check before a page stores anything, the Select All and Clear All of the
// list pages, and the taxpayer's numbered selections in the settings store.

#include "platform/framework/PropertySheet.h"

#include <string>

class CCheckListBox;

class CPrintCtrPage : public CPropertyPage
{
public:
    using CPropertyPage::CPropertyPage;

    static constexpr int kCopiesEdit = 1104;

    // The copies as typed (the flow reads it as a number).
    std::string m_strCopies;

    // Checks or clears every item of a list.
    static void CheckAll(CCheckListBox& list, bool check);
    // The first checked item of a list, or -1.
    static int FirstChecked(const CCheckListBox& list);
    // Lets a list scroll sideways as far as its widest item reaches in the page's font.
    void FitHorizontalExtent(CCheckListBox& list);

    // The settings section of the taxpayer of the open return; empty when no
    // per-taxpayer values can be kept.
    static std::string TaxpayerSettings();
    // Removes the numbered values of each key ("CUST_FORM" for "CUST_FORM0", ...) from
    // number `from` on, up to the first number none of them holds: a shorter selection
    // saved after a longer one leaves nothing of the longer one behind.
    static void RemoveNumbered(const std::string& section, std::initializer_list<const char*> keys, int from);
    // "CUST_FORM", 3 -> "CUST_FORM3".
    static std::string NumberedKey(const char* key, int number) { return key + std::to_string(number); }

protected:
    bool OnSetActive() override;
    void DoDataExchange(CDataExchange* dx) override;

    // The controls into the members, then the sheet's check; false when the sheet must
    // stay open (nothing may be stored then).
    bool AskSheet();
    // The copies setting of this page ("Print" section) into the copies text.
    void LoadCopies(const char* key);
    void StoreCopies(const char* key) const;
};
