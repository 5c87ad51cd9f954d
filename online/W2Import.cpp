/*
 * Downloads an employee's W-2s from one of two services and puts them into the federal return.
 * ImportElectronicW2 gathers the inputs from the interview form and hands them to
 * CW2Import::Import, which runs Exchange to build and post the request. ParseResponse reads the
 * reply while the status box is up and leaves the W-2s in m_records; Import then pairs them with
 * those already held, asks the user and has WriteAllW2Forms store them. The steps report through
 * shared int members, failed and usually one for the cause, which Import turns into messages and
 * interview flags.
 */
#include "online/W2Import.h"

#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "core/TaxModuleInterface.h"
#include "online/OfxDownload.h"
#include "online/OfxText.h"
#include "online/OnlineConfig.h"
#include "online/Secrets.h"
#include "online/W2Copies.h"
#include "platform/system/Clock.h"
#include "platform/system/Modal.h"
#include "platform/system/NetClient.h"
#include "platform/system/Text.h"
#include "platform/window/Cursor.h"

#include <algorithm>

namespace {

constexpr char kInterviewForm[] = "USFInterviewA";
constexpr char kExpressPath[] = "/xmlb2b_router.dll";

// "%Y%m%d%H%M%S" of the local time.
std::string TimeStamp()
{
    return FormatLocalTime("%Y%m%d%H%M%S", CurrentTime());
}

// The last four characters of the SSN text, left-padded with "0" to nine, and the time.
std::string TransactionId(const std::string& ssn, const std::string& stamp)
{
    // Of "123456789" this keeps "6789", and the result is "000006789" followed by the 14 digits of
    // the stamp. last holds at most four characters, so 9 - last.size() cannot wrap around.
    const std::string last = ssn.size() > 4 ? ssn.substr(ssn.size() - 4) : ssn;
    return std::string(9 - last.size(), '0') + last + stamp;
}

// Looks up the form, its copy 1 and the field in turn. If one is missing the result is null, which
// the helpers below take as nothing to store or as empty text.
CFormField* InterviewField(CFormManager& forms, const char* name)
{
    const WORD form = forms.FindForm(kInterviewForm);
    CFormCopy* copy = form ? forms.GetCopy(form, 1) : nullptr;
    const WORD field = copy ? forms.FindField(form, name, 0) : 0;
    return field ? copy->GetField(field) : nullptr;
}

void SetW2ImportFlag(CFormManager& forms, const char* name, int value)
{
    if (CFormField* field = InterviewField(forms, name)) {
        field->SetInteger(value);
        field->SetFlag(FLD_ENTRYMARK, TRUE);
    }
}

void EmptyInterviewField(CFormManager& forms, const char* name)
{
    if (CFormField* field = InterviewField(forms, name)) {
        field->SetText("");
        field->SetFlag(FLD_ENTRYMARK, TRUE);
    }
}

std::string InterviewText(CFormManager& forms, const char* name)
{
    // Zeroed, so that a missing field reads as empty text, which ImportElectronicW2 treats as not
    // filled in.
    char buffer[128] = {};
    if (CFormField* field = InterviewField(forms, name))
        field->GetText(buffer, sizeof buffer);
    return buffer;
}

} // namespace

std::string MaskedSsn(const std::string& ssn)
{
    // Keeps the last six characters: "123456789" becomes "***-456789". Text of six characters or
    // fewer follows the stars whole, which also keeps substr within its range.
    return "***-" + (ssn.size() > 6 ? ssn.substr(ssn.size() - 6) : ssn);
}

namespace {

// A downloaded W-2 of an employer and employee whose W-2 the return already holds: Yes
// replaces the one in the return, No leaves the downloaded one out. The question names
// both, as the user knows them.
bool AskToReplaceW2(CFormManager& forms, const W2Record& record, CFormCopy& held)
{
    // Each name comes from the download if it has one, else from the copy held. The employee falls
    // back once more to the masked number, so the question does not leave that place blank.
    std::string employer = Trim(record.employerName1 + " " + record.employerName2);
    if (employer.empty())
        employer = CopyFieldText(forms, held, "EmpName");
    std::string employee = Trim(record.employeeFirstName + " " + record.employeeLastName);
    if (employee.empty())
        employee = CopyFieldText(forms, held, "EmpeName");
    if (employee.empty())
        employee = "SSN " + MaskedSsn(record.employeeSsn);
    const std::string text = "Your return already has the Form W-2 from " + employer + " (EIN " + record.employerEin +
                             ") for " + employee +
                             ".\n\nReplace it with the Form W-2 just downloaded? No keeps the one in your return "
                             "and leaves the downloaded one out.";
    return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The copies of the W-2 in the return that a downloaded one would replace: of those of
// its employer and employee not paired with another downloaded W-2 yet, the first with
// its employer's name, else the first. None when every such W-2 is paired already.
std::vector<CFormCopy*> PairedW2(CFormManager& forms, const W2Record& record, const std::vector<CFormCopy*>& paired)
{
    const std::string name = Trim(record.employerName1 + " " + record.employerName2);
    std::vector<CFormCopy*> chosen;
    for (std::vector<CFormCopy*>& w2 : FindSameW2Copies(forms, record)) {
        // The first copy stands for the whole W-2, as each copy belongs to one group alone.
        if (std::find(paired.begin(), paired.end(), w2.front()) != paired.end())
            continue;
        // WriteW2Forms cuts the name to 35 characters, so the downloaded one is cut alike; case is
        // ignored. With "Acme East" and "Acme West" held under one EIN, a downloaded "Acme West"
        // takes the second at once.
        if (!name.empty() && CompareNoCase(CopyFieldText(forms, *w2.front(), "EmpName"), name.substr(0, 35)) == 0)
            return w2;
        // Kept as the fallback while the search goes on, since a later W-2 may still match by
        // name.
        if (chosen.empty())
            chosen = std::move(w2);
    }
    return chosen;
}

} // namespace

CW2Import::CW2Import()
{
    m_statusBox.m_pW2Import = this;
}

CW2Import::~CW2Import()
{
    Reset();
}

// Leaves the result members alone: ImportElectronicW2 reads cancelled after Import has already
// called this.
void CW2Import::Reset()
{
    m_records.clear();
    WipeSecret(m_download.reply);
}

std::string CW2Import::PaylocityPath(const std::string& company)
{
    // The digits may stand anywhere in the company text, so "A2000B" takes the first path too.
    return company.find("2000") != std::string::npos ? "/escher2000/brelix/w2brelix.asmx"
                                                     : "/escher/brelix/w2brelix.asmx";
}

// Fills body and headers afresh: a plain OFX document for kW2Express, otherwise a similar request
// inside a SOAP envelope. Both carry the tax year 2007 as literal text, so a change of year has to
// be made in both branches.
void CW2Import::BuildW2Request(const std::string& service, std::string& body, std::vector<std::string>& headers,
                               const std::string& ssn, const std::string& pin, const std::string& userName,
                               const std::string& company)
{
    const std::string stamp = TimeStamp();
    const std::string trnuid = TransactionId(ssn, stamp);
    // Typed text is escaped before it goes between tags; a PIN such as "a&b" would otherwise make
    // the XML malformed.
    const std::string s = XmlEscaped(ssn);
    const std::string p = XmlEscaped(pin);
    headers.clear();
    if (service == kW2Express) {
        const char* const lines[] = {
            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>",
            "<?OFX OFXHEADER=\"200\" VERSION=\"202\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" NEWFILEUID=\"NONE\"?>",
        };
        body = std::string(lines[0]) + "\r\n" + lines[1] + "\r\n";
        body += "<OFX>\r\n"
                "   <SIGNONMSGSRQV1>\r\n"
                "      <SONRQ>\r\n"
                "         <DTCLIENT>" +
                stamp +
                "</DTCLIENT>\r\n"
                "         <USERID>" +
                s +
                "</USERID>\r\n"
                "         <USERPASS>" +
                p +
                "</USERPASS>\r\n"
                "         <LANGUAGE>ENG</LANGUAGE>\r\n"
                "         <FI>\r\n"
                "            <ORG>Brelix</ORG>\r\n"
                "            <FID>ECH97346</FID>\r\n"
                "         </FI>\r\n"
                "         <APPID>BRLXA</APPID>\r\n"
                "         <APPVER>2007</APPVER>\r\n"
                "      </SONRQ>\r\n"
                "   </SIGNONMSGSRQV1>\r\n"
                "   <TAXW2MSGSRQV1>\r\n"
                "      <TAXW2TRNRQ>\r\n"
                "         <TRNUID>" +
                trnuid +
                "</TRNUID>\r\n"
                "         <TAXW2RQ>\r\n"
                "            <SSN>" +
                s +
                "</SSN>\r\n"
                "            <TAXYEAR>2007</TAXYEAR>\r\n"
                "         </TAXW2RQ>\r\n"
                "      </TAXW2TRNRQ>\r\n"
                "   </TAXW2MSGSRQV1>\r\n"
                "</OFX>\r\n";
        headers.push_back("Content-Type: application/x-ofx");
        return;
    }
    // The service's own namespaces are settings of the deployment.
    const std::string headerNs = OnlineSetting("PaylocityHeaderNamespace");
    const std::string requestNs = OnlineSetting("PaylocityRequestNamespace");
    const std::string signOnNs = OnlineSetting("PaylocitySignOnNamespace");
    // The value is inserted as it is, so callers escape anything a user typed. The empty xmlns
    // takes the element out of the default namespace it would inherit.
    const auto leaf = [](int tabs, const char* name, const std::string& value) {
        return std::string(tabs, '\t') + "<" + name + " xmlns=\"\">" + value + "</" + name + ">\r\n";
    };
    body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
           "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\r\n"
           "\t<soap:Header>\r\n"
           "\t\t<OFX xmlns=\"" +
           XmlEscaped(headerNs) + "\">\r\n";
    for (const auto& [name, value] : {std::pair{"OFXHEADER", "200"},
                                      {"VERSION", "202"},
                                      {"SECURITY", "NONE"},
                                      {"OLDFILEUID", "NONE"},
                                      {"NEWFILEUID", "NONE"}})
        body += leaf(3, name, value);
    body += "\t\t</OFX>\r\n"
            "\t</soap:Header>\r\n"
            "\t<soap:Body>\r\n"
            "\t\t<OFX xmlns=\"" +
            XmlEscaped(requestNs) +
            "\">\r\n"
            "\t\t\t<SIGNONMSGSRQV1 xmlns=\"\">\r\n"
            "\t\t\t\t<SONRQ xmlns=\"" +
            XmlEscaped(signOnNs) + "\">\r\n";
    // Company and user name share one element: "ACME" and "user1" become "ACME^user1", escaped as
    // one text.
    body += leaf(5, "USERID", XmlEscaped(company + "^" + userName));
    body += leaf(5, "USERPASS", p);
    body += leaf(5, "LANGUAGE", "ENG");
    body += "\t\t\t\t\t<FI xmlns=\"\">\r\n"
            "\t\t\t\t\t\t<ORG>Brelix</ORG>\r\n"
            "\t\t\t\t\t\t<FID>ECH97346</FID>\r\n"
            "\t\t\t\t\t</FI>\r\n";
    body += leaf(5, "APPID", "w-2");
    body += leaf(5, "DTCLIENT", stamp);
    body += leaf(5, "APPVER", "2007");
    body += "\t\t\t\t</SONRQ>\r\n"
            "\t\t\t</SIGNONMSGSRQV1>\r\n"
            "\t\t\t<TAXW2MSGSRQV1 xmlns=\"\">\r\n"
            "\t\t\t\t<TAXW2TRNRQ>\r\n"
            "\t\t\t\t\t<TRNUID>" +
            trnuid +
            "</TRNUID>\r\n"
            "\t\t\t\t\t<TAXW2RQ>\r\n"
            "\t\t\t\t\t\t<SSN>" +
            s +
            "</SSN>\r\n"
            "\t\t\t\t\t\t<TAXYEAR>2007</TAXYEAR>\r\n"
            "\t\t\t\t\t</TAXW2RQ>\r\n"
            "\t\t\t\t</TAXW2TRNRQ>\r\n"
            "\t\t\t</TAXW2MSGSRQV1>\r\n"
            "\t\t</OFX>\r\n"
            "\t</soap:Body>\r\n"
            "</soap:Envelope>\r\n";
    headers.push_back("Content-Type: text/xml; charset=utf-8");
    // Measured once the body is complete; text added to it after this line would make the length
    // wrong.
    headers.push_back("Content-Length:" + std::to_string(body.size()));
    // A header is not XML, so the namespace goes in unescaped here.
    headers.push_back("SOAPAction: \"" + signOnNs + "/doOFX\"");
}

void CW2Import::Exchange(const std::string& hostKey, const std::string& path, const std::string& ssn,
                         const std::string& pin, const std::string& userName, const std::string& company)
{
    // Missing input counts as a failed sign-in and nothing is sent. User name and company matter
    // for kPaylocity alone, so m_service must be set before this call.
    if (ssn.empty() || pin.empty() || (m_service == kPaylocity && (userName.empty() || company.empty()))) {
        failed = signInError = 1;
        return;
    }
    NetRequest request;
    // Drops the path's leading slash; an empty path would make substr throw.
    request.url = OnlineUrl(hostKey.c_str(), path.substr(1));
    BuildW2Request(m_service, request.body, request.headers, ssn, pin, userName, company);
    request.headers.push_back("Accept: application/x-ofx, text/xml; charset=utf-8");
    if (!PostOfxRequest(request, m_download, "Downloading W2 data\r\n\r\nPlease wait...")) {
        // One cause is set, the first that applies; a failure with none of the three marks counts
        // as a connection error.
        failed = 1;
        (m_download.cancelled    ? cancelled
         : m_download.tooLarge   ? tooLargeReply
         : m_download.unverified ? unverifiedServer
                                 : connectionError) = 1;
        return;
    }
    // ParseResponse ends this box, and by then m_records or the result members hold the outcome.
    m_statusBox.DoModal();
    // The records have been read out by now, so the raw reply with its personal data is no longer
    // needed.
    WipeSecret(m_download.reply);
}

void CW2Import::ParseResponse()
{
    ShowReplyRead(m_statusBox, m_download);
    W2Reply reply = ReadW2Reply(m_download.reply);
    // Closed ahead of the checks, so that every way out below lets Exchange's DoModal return.
    m_statusBox.EndDialog(0);
    // The service's own message is shown here. Only failed is set, with no cause, and that is how
    // Import recognises a refusal.
    if (reply.serviceError) {
        AfxMessageBox(reply.message, MB_OK | MB_ICONEXCLAMATION);
        failed = 1;
        return;
    }
    // A reply cut short may have lost W-2s after the last whole one: none is taken, so
    // that the return never holds a part of the employee's W-2s as if it were all.
    if (!reply.readError.empty()) {
        failed = damagedReply = 1;
        return;
    }
    if (reply.records.empty()) {
        failed = noW2Data = 1;
        return;
    }
    m_records = std::move(reply.records);
}

BOOL CW2Import::Import(CFormManager* forms, const std::string& service, const std::string& ssnText,
                       const std::string& pinText, const std::string& userName, const std::string& company)
{
    failed = signInError = connectionError = copyLimitError = generalError = noW2Data = damagedReply = tooLargeReply =
        unverifiedServer = cancelled = 0;
    // Set ahead of Exchange, which reads it to check the inputs and build the request.
    m_service = service;
    Reset();
    m_forms = forms;
    if (!forms)
        return FALSE;
    // Own copies, so that the PIN can be wiped here; ImportElectronicW2 wipes the one it passed
    // in.
    std::string ssn = ssnText;
    std::string pin = pinText;
    for (const char* flag : {"SignInError", "ConnectionError", "CopyLimitError", "GeneralError"})
        SetW2ImportFlag(*forms, flag, 0);

    if (service == kW2Express)
        Exchange("W2ExpressHost", kExpressPath, ssn, pin, "", "");
    else
        Exchange("PaylocityHost", PaylocityPath(company), ssn, pin, userName, company);
    WipeSecret(pin);
    // The PIN never stays in the return, whatever the outcome.
    EmptyInterviewField(*forms, "W2ImportPIN");

    if (cancelled) {
        // The user stopped the wait: nothing else changes and nothing is reported.
        Reset();
        return FALSE;
    }
    // A failure without a cause is one ParseResponse has already shown. This is worked out before
    // the writing below, which can set failed together with copyLimitError or generalError,
    // neither of them tested here.
    const bool serviceRefused =
        failed && !signInError && !connectionError && !noW2Data && !damagedReply && !tooLargeReply && !unverifiedServer;
    if (!failed) {
        // A W-2 the return holds already is never added a second time: the user replaces
        // it or leaves the downloaded one out.
        std::vector<W2Record> taken;
        // Without a module, remove stays empty: WriteAllW2Forms then still writes records that
        // replace nothing, but writes none at all if one of them replaces a W-2.
        W2Replacements replacements;
        // A replaced copy goes through its module, which tells every window showing it.
        if (CTaxModule* module = theModuleManager.FindModuleByFormManager(forms))
            replacements.remove = [module](CFormCopy* copy) { module->DeleteFormCopy(copy); };
        // Each downloaded W-2 is paired with one W-2 of the return at most, so that an
        // answer acts on that W-2 alone: two of one employer are told apart by name,
        // else taken in order.
        std::vector<CFormCopy*> paired;
        for (W2Record& record : m_records) {
            std::vector<CFormCopy*> same = PairedW2(*forms, record, paired);
            // Entered before the question, so that a W-2 the user chooses to keep is not offered
            // again for the next record.
            paired.insert(paired.end(), same.begin(), same.end());
            if (!same.empty() && !AskToReplaceW2(*forms, record, *same.front()))
                continue;
            // Both lists grow together, as WriteAllW2Forms matches them by index: a record with no
            // held W-2 adds an empty list, and a declined record enters neither.
            replacements.copies.push_back(std::move(same));
            taken.push_back(std::move(record));
        }
        // If the user declines every record, taken is empty, nothing is written and the result is
        // Written, so the import counts as a success.
        switch (WriteAllW2Forms(*forms, taken, replacements)) {
        case W2WriteResult::Written:
            break;
        case W2WriteResult::CopyLimit:
            failed = copyLimitError = 1;
            break;
        case W2WriteResult::NotWritten:
            failed = generalError = 1;
            break;
        }
    }
    // After the service's own refusal the typed SSN, user name and company stay, so that
    // only the PIN needs typing again.
    if (!serviceRefused)
        for (const char* input : {"W2ImportSSN", "W2ImportUserName", "W2ImportCompany"})
            EmptyInterviewField(*forms, input);
    // The choice of service is cleared after a success alone; after a failure it stays for another
    // try.
    if (!failed) {
        SetW2ImportFlag(*forms, "W2ImportExpress", 0);
        SetW2ImportFlag(*forms, "W2ImportPaylocity", 0);
        Reset();
        return TRUE;
    }
    const std::string masked = MaskedSsn(ssn);
    // The causes that have an interview field of their own. After a refusal by the service no
    // entry is set, since its message has been shown.
    const struct
    {
        int set;
        const char* field;
        std::string message;
    } reports[] = {
        {signInError, "SignInError",
         service == kW2Express ? "Invalid UserName and/or Password for SSN=" + masked
                               : "Invalid UserName, SSN, Password, and/or Company for SSN=" + masked},
        {connectionError, "ConnectionError", "Unable to connect to W-2 import servers for SSN=" + masked},
        {copyLimitError, "CopyLimitError",
         "Unable to import your W-2 tax information - exceeded the number of copies allowed for W-2. SSN=" + masked},
        {generalError, "GeneralError", "General Import Error for SSN=" + masked},
    };
    for (const auto& report : reports)
        if (report.set) {
            SetW2ImportFlag(*forms, report.field, 1);
            AfxMessageBox(report.message, MB_OK | MB_ICONEXCLAMATION);
        }
    // This outcome shows a message but sets no interview flag.
    if (noW2Data)
        AfxMessageBox("No W-2 information was received from " + service + " for SSN=" + masked +
                          ".\n\nNothing was imported.",
                      MB_OK | MB_ICONEXCLAMATION);
    // This outcome and the two below share the GeneralError field but leave the member
    // generalError at 0, so the table above does not add its general message to the fuller one
    // here.
    if (damagedReply) {
        SetW2ImportFlag(*forms, "GeneralError", 1);
        AfxMessageBox("The W-2 information received from " + service + " for SSN=" + masked +
                          " was damaged: the reply was cut short or could not be read.\n\nNothing was "
                          "imported. Please try again later.",
                      MB_OK | MB_ICONEXCLAMATION);
    }
    if (unverifiedServer) {
        SetW2ImportFlag(*forms, "GeneralError", 1);
        AfxMessageBox("The identity of the W-2 import server of " + service +
                          " could not be verified (its certificate was refused), so nothing was sent to it for SSN=" +
                          masked + ".\n\nNothing was imported.",
                      MB_OK | MB_ICONEXCLAMATION);
    }
    if (tooLargeReply) {
        SetW2ImportFlag(*forms, "GeneralError", 1);
        // Shifting by 20 turns bytes into whole megabytes: 8388608 would be shown as 8.
        AfxMessageBox("The W-2 information received from " + service + " for SSN=" + masked +
                          " was too large: a reply of more than " + std::to_string(kLargestOfxReply >> 20) +
                          " MB is not read.\n\nNothing was imported.",
                      MB_OK | MB_ICONEXCLAMATION);
    }
    Reset();
    return FALSE;
}

BOOL ImportElectronicW2(bool* cancelled)
{
    // Set first, so that the early return below leaves a defined answer.
    if (cancelled)
        *cancelled = false;
    CTaxModule* federal = theModuleManager.GetFederal();
    CFormManager* forms = federal ? federal->GetFormManager() : nullptr;
    if (!forms)
        return FALSE;
    const auto flag = [&](const char* name) {
        CFormField* field = InterviewField(*forms, name);
        return field ? field->GetInteger() : 0;
    };
    // Express is tested first and wins if both are set. With neither, service is empty and
    // complete turns out false.
    const std::string service = flag("W2IMPORTEXPRESS") != 0     ? kW2Express
                                : flag("W2IMPORTPAYLOCITY") == 1 ? kPaylocity
                                                                 : "";
    std::string ssn = InterviewText(*forms, "W2IMPORTSSN");
    std::string pin = InterviewText(*forms, "W2IMPORTPIN");
    const std::string company = InterviewText(*forms, "W2IMPORTCOMPANY");
    const std::string userName = InterviewText(*forms, "W2IMPORTUSERNAME");
    const bool complete = ssn.size() >= 9 && !pin.empty() && !service.empty() &&
                          (service != kPaylocity || (!company.empty() && !userName.empty()));
    CW2Import import;
    // Incomplete input skips the import: the result is FALSE, with no request and no message, and
    // cancelled stays false.
    const BOOL imported = complete && import.Import(forms, service, ssn, pin, userName, company);
    if (cancelled)
        *cancelled = import.cancelled != 0;
    WipeSecret(pin);
    if (imported)
        ShowDownloadedCopies();
    return imported;
}
