#pragma once
// CW2Import: the W-2 download from one of the two payroll services. It sends the OFX
// request (plain for W2Express, inside a SOAP envelope for Paylocity), has the
// processing box read the reply into W-2 records and writes them as "USDW2" copies.
// The service's PIN lives only in memory for the exchange and is emptied from the
// interview form whatever the outcome.

#include "online/OfxDownload.h"
#include "online/W2Reply.h"
#include "ui/StatusDialog.h"

#include <string>
#include <vector>

class CFormManager;

inline constexpr char kW2Express[] = "W2Express";
inline constexpr char kPaylocity[] = "Paylocity";

class CW2Import : public CDownloadResponse
{
public:
    CW2Import();
    ~CW2Import() override;

    // 1 when W-2s were received and written, else 0 (its message shown; none after a
    // cancel, which leaves the return as it was but for the PIN, emptied as always).
    BOOL Import(CFormManager* forms, const std::string& service, const std::string& ssn, const std::string& pin,
                const std::string& userName, const std::string& company);

    // The request of a service: the body and the extra header lines.
    static void BuildW2Request(const std::string& service, std::string& body, std::vector<std::string>& headers,
                               const std::string& ssn, const std::string& pin, const std::string& userName,
                               const std::string& company);
    // "/escher2000/brelix/w2brelix.asmx" for a company code containing "2000".
    static std::string PaylocityPath(const std::string& company);

    // Reads the reply in the processing box and ends it.
    void ParseResponse() override;

    int failed = 0;
    int signInError = 0;
    int connectionError = 0;
    int copyLimitError = 0;
    int generalError = 0;
    int noW2Data = 0;         // the service answered with no W-2
    int damagedReply = 0;     // the reply was cut short or could not be read: nothing is written
    int tooLargeReply = 0;    // the reply was larger than a download keeps: nothing is written
    int unverifiedServer = 0; // the service's certificate was refused: nothing was sent to it
    int cancelled = 0;        // the user cancelled the wait: nothing is written or reported

private:
    void Exchange(const std::string& hostKey, const std::string& path, const std::string& ssn, const std::string& pin,
                  const std::string& userName, const std::string& company);
    void Reset();

    std::string m_service;
    CFormManager* m_forms = nullptr;
    std::vector<W2Record> m_records;
    CStatusDialog m_statusBox;
    OfxDownload m_download;
};

// The interview's electronic W-2 import: reads the service, SSN, PIN, user name and
// company code from the federal form "USFINTERVIEWA", runs the import and, when W-2s
// were written, marks the return modified and refreshes the views. Silent FALSE when
// an input is missing. cancelled (when given) says whether the user cancelled the wait.
BOOL ImportElectronicW2(bool* cancelled = nullptr);

// The masked SSN of the messages: "***-" and the last six characters of the SSN text.
std::string MaskedSsn(const std::string& ssn);
