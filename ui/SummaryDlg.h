#pragma once
// CSummaryDlg, "Import GainsKeeper Data": the downloaded capital-gains transactions, one
// row each, for the user to choose which to import. Yes leaves only the checked ones in
// the importer's list (freeing the others); No leaves the list as it was.

#include "platform/framework/Dialog.h"
#include "platform/window/ListCtrl.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One downloaded transaction, as the capital-gains import reads it.
struct GainsTransaction
{
    int acquiredYear = 0;
    int acquiredMonth = 0;
    int acquiredDay = 0;
    int acquiredVarious = 0; // non-zero: acquired on various dates
    int soldYear = 0;
    int soldMonth = 0;
    int soldDay = 0;
    std::string description;
    int64_t purchasePrice = 0; // cents
    int64_t salesProceeds = 0; // cents
    int washSale = 0;
    std::string longShort;       // the service's long- or short-term text
    int64_t federalWithheld = 0; // cents
};
using GainsTransactionList = std::vector<std::unique_ptr<GainsTransaction>>;

class CSummaryDlg : public CDialog
{
public:
    static constexpr UINT IDD = 738;
    static constexpr UINT kSelectAll = 3;
    static constexpr UINT kClearAll = 4;

    explicit CSummaryDlg(CWnd* parent = nullptr);

    GainsTransactionList* m_pTransactions = nullptr;
    CListCtrl m_list;

    // "mm/dd/yy".
    static std::string FormatDate(int year, int month, int day);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    // Refuses an empty choice; keeps only the checked transactions.
    void OnOK() override;

private:
    void CheckAll(bool check);
};
