#pragma once
// CGainsKeeperImport: the capital-gains download. The user logs in to the service,
// the processing box reads the year's sales from its OFX reply, the user picks the
// sales to import and each one becomes a copy of "USDCAPGAIN". The password lives only
// in memory for the exchange.

#include "online/OfxDownload.h"
#include "ui/StatusDialog.h"
#include "ui/SummaryDlg.h"

#include <string>

class CFormManager;

class CGainsKeeperImport : public CDownloadResponse
{
public:
    CGainsKeeperImport();
    ~CGainsKeeperImport() override;

    // 1 when at least one sale was written, else 0.
    int Run(CFormManager* forms);

    // The request's OFX body.
    static std::string BuildRequest(const std::string& loginId, const std::string& password);

    void ParseResponse() override;

    int failed = 0;
    int loginAgain = 0;
    int written = 0;
    int cancelled = 0;        // the user cancelled the wait: nothing written, nothing reported
    int damagedReply = 0;     // the reply was cut short or could not be read: nothing offered
    int tooLargeReply = 0;    // the reply was larger than a download keeps: nothing offered
    int unverifiedServer = 0; // the service's certificate was refused: nothing was sent to it

private:
    void Exchange(const std::string& loginId, const std::string& password);
    void SelectAndWrite();
    void WriteCapitalGainCopy(const GainsTransaction& sale);

    CFormManager* m_forms = nullptr;
    GainsTransactionList m_records;
    CStatusDialog m_statusBox;
    OfxDownload m_download;
};

// The interview's capital-gains download: Run with the federal forms; when it wrote
// sales, marks the return modified, refreshes the views and says so. 1 when written.
int RunGainsKeeperImport();
