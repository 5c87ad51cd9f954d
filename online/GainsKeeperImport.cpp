/*
 * Downloads capital-gains sales as OFX and writes the ones the user picks into copies of a federal
 * form. Run repeats login, exchange and outcome; Exchange posts the request and opens the status
 * box, during which ParseResponse fills m_records, and SelectAndWrite then offers those sales and
 * writes them. These steps return nothing: they report through the public int flags, which Run
 * reads after each pass, so a new kind of failure needs a flag set there and tested in Run.
 */
#include "online/GainsKeeperImport.h"

#include "core/HostShell.h"
#include "core/LogFile.h"
#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "core/TaxModuleInterface.h"
#include "online/CapitalGainsReply.h"
#include "online/OfxDownload.h"
#include "online/OfxText.h"
#include "online/OnlineConfig.h"
#include "online/Secrets.h"
#include "online/UserInfoDlg.h"
#include "platform/system/Modal.h"
#include "platform/system/NetClient.h"
#include "platform/system/Text.h"
#include "platform/window/Cursor.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

constexpr char kPath[] = "ofx2.aspx";
constexpr char kCapitalGainForm[] = "USDCAPGAIN";

// Cents to whole dollars, halves away from zero, as cents.
int64_t WholeDollars(int64_t cents)
{
    // Integer division cuts toward zero, so the half dollar is added with the amount's own sign:
    // 1250 gives 1300, -1250 gives -1300 and 1249 gives 1200.
    const int64_t dollars = (cents >= 0 ? cents + 50 : cents - 50) / 100;
    return dollars * 100;
}

std::string DateText(int year, int month, int day)
{
    return fmt::format("{:02}/{:02}/{:04}", month, day, year);
}

CFormField* FieldOf(CFormManager& forms, CFormCopy& copy, const char* name)
{
    // An id of 0 means the form has no such field and gives null, so callers test each field and
    // leave out a value that has no place.
    const WORD id = forms.FindField(copy.GetFormId(), name, 0);
    return id ? copy.GetField(id) : nullptr;
}

} // namespace

CGainsKeeperImport::CGainsKeeperImport()
{
    m_statusBox.m_pGainsKeeperImport = this;
}

CGainsKeeperImport::~CGainsKeeperImport()
{
    // Exchange returns before its own wipe when the post fails, so whatever reply is left then is
    // cleared here.
    WipeSecret(m_download.reply);
}

std::string CGainsKeeperImport::BuildRequest(const std::string& loginId, const std::string& password)
{
    const auto line = [](int level, const std::string& text) { return std::string(level * 12, ' ') + text + "\r\n"; };
    std::string body = "<?xml version=\"1.0\" standalone=\"no\"?>\r\n"
                       "<?OFX OFXHEADER=\"200\" VERSION=\"200\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" "
                       "NEWFILEUID=\"NONE\"?>\r\n";
    body += line(0, "<OFX>");
    body += line(1, "<SIGNONMSGSRQV1>");
    body += line(2, "<SONRQ>");
    body += line(3, "<DTCLIENT>20020918103233</DTCLIENT>");
    // Login and password are free text: an unescaped & or < in either would break the XML.
    body += line(3, "<USERID>" + XmlEscaped(loginId) + "</USERID>");
    body += line(3, "<USERPASS>" + XmlEscaped(password) + "</USERPASS>");
    body += line(3, "<LANGUAGE>ENG</LANGUAGE>");
    body += line(3, "<APPID>BRELIX</APPID>");
    body += line(3, "<APPVER>2007</APPVER>");
    body += line(2, "</SONRQ>");
    body += line(1, "</SIGNONMSGSRQV1>");
    body += line(1, "<TAX1099MSGSRQV1>");
    body += line(2, "<TAX1099TRNRQ>");
    body += line(3, "<TRNUID>04BAE978-0168-6637-CC4A-B835E38283E7</TRNUID>");
    body += line(3, "<TAX1099RQ>");
    body += line(4, "<RECID>1</RECID>");
    body += line(4, "<TAXYEAR>2007</TAXYEAR>");
    body += line(3, "</TAX1099RQ>");
    body += line(2, "</TAX1099TRNRQ>");
    body += line(1, "</TAX1099MSGSRQV1>");
    body += line(0, "</OFX>");
    return body;
}

int CGainsKeeperImport::Run(CFormManager* forms)
{
    // Cleared so that one object can run again. loginAgain is reset inside the loop instead,
    // because it belongs to a single pass.
    failed = written = cancelled = damagedReply = tooLargeReply = unverifiedServer = 0;
    m_records.clear();
    m_forms = forms;
    if (!forms)
        return 0;
    // Another pass happens only when the service asked for a new login; every other outcome
    // returns. Leaving the login box without OK sets no flag and so returns written, still 0.
    for (;;) {
        loginAgain = 0;
        CUserInfoDlg login;
        if (login.DoModal() == IDOK)
            Exchange(login.m_loginId, login.m_password);
        WipeSecret(login.m_password);
        // Tested first, so that a user who stopped the wait sees no message.
        if (cancelled)
            return 0;
        // The particular causes are tested before failed, which is set along with them; the other
        // way round, the general message would hide theirs.
        if (unverifiedServer) {
            AfxMessageBox("The identity of the GainsKeeper server could not be verified (its certificate was "
                          "refused), so nothing was sent to it.\n\nNothing was imported.",
                          MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
        // The limit in the text is taken from kLargestOfxReply, shifted by 20 bits from bytes to
        // megabytes (8388608 would read 8), so it follows a change of the constant.
        if (tooLargeReply) {
            AfxMessageBox("The capital-gains information received from GainsKeeper was too large: a reply of more "
                          "than " +
                              std::to_string(kLargestOfxReply >> 20) + " MB is not read.\n\nNothing was imported.",
                          MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
        if (damagedReply) {
            AfxMessageBox("The capital-gains information received from GainsKeeper was damaged: the reply "
                          "was cut short or could not be read.\n\nNothing was imported. Please try again later.",
                          MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
        // After a service error the user has already read the service's own message in
        // ParseResponse; this one adds that nothing was imported.
        if (failed) {
            AfxMessageBox("There was an Error in the process, your information was not imported!",
                          MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
        m_records.clear();
        if (!loginAgain)
            return written;
    }
}

void CGainsKeeperImport::Exchange(const std::string& loginId, const std::string& password)
{
    NetRequest request;
    request.url = OnlineUrl("GainsKeeperHost", kPath);
    // The service takes the login both as the connection's account and in the request.
    request.user = loginId;
    request.password = password;
    request.body = BuildRequest(loginId, password);
    request.headers = {"Accept: application/x-ofx"};
    // A failed post sets either cancelled or failed, not both, and the two finer flags choose
    // Run's message. The status box is not opened then.
    if (!PostOfxRequest(request, m_download, "Downloading Gainskeeper data\r\n\r\nPlease wait...")) {
        (m_download.cancelled ? cancelled : failed) = 1;
        tooLargeReply = m_download.tooLarge ? 1 : 0;
        unverifiedServer = m_download.unverified ? 1 : 0;
        return;
    }
    // Parsing takes place while this modal box is up, so the flags and m_records are settled when
    // it returns and the raw reply is no longer needed.
    m_statusBox.DoModal();
    WipeSecret(m_download.reply);
    if (loginAgain || failed)
        return;
    SelectAndWrite();
}

void CGainsKeeperImport::ParseResponse()
{
    ShowReplyRead(m_statusBox, m_download);
    CapitalGainsReply reply = ReadCapitalGainsReply(m_download.reply);
    // Closed ahead of every return below, since Exchange waits in DoModal until the box ends.
    m_statusBox.EndDialog(0);
    // If both are set, the refused login wins: Run asks for it again instead of giving up.
    if (reply.loginAgain || reply.serviceError) {
        AfxMessageBox(reply.message, MB_OK | MB_ICONEXCLAMATION);
        (reply.loginAgain ? loginAgain : failed) = 1;
        return;
    }
    // A reply cut short, malformed or refused by the reader may have lost sales after
    // the last whole one: none is offered, so that the return never holds a part of the
    // year's sales as if it were all.
    if (!reply.readError.empty()) {
        HostShell().Log(kLogError, "GainsKeeper reply: " + reply.readError);
        // failed keeps Exchange from offering the sales, while damagedReply selects the message in
        // Run.
        failed = damagedReply = 1;
        return;
    }
    m_records = std::move(reply.records);
}

void CGainsKeeperImport::SelectAndWrite()
{
    if (m_records.empty())
        return;
    CSummaryDlg summary;
    // The box works on m_records itself. The loop below has no test of its own for a checked sale
    // and writes every entry it finds, so the list must hold only the chosen sales by then.
    summary.m_pTransactions = &m_records;
    // No imports nothing: only the sales the user checked and confirmed are written.
    if (summary.DoModal() != IDOK)
        return;
    CWaitCursor wait;
    const WORD form = m_forms->FindForm(kCapitalGainForm);
    if (!form)
        return;
    const WORD max = m_forms->GetMaxCopies(form);
    for (const auto& sale : m_records) {
        // Counted again before each sale, because every write adds a copy. With a maximum of 50
        // and 48 present, two of three sales are written and the third is left out.
        if (m_forms->GetCopyCount(form) >= max)
            break;
        WriteCapitalGainCopy(*sale);
    }
    // This also appears when the last sale exactly filled the last place, with none left out.
    if (m_forms->GetCopyCount(form) >= max)
        AfxMessageBox("You have reached the maximum number Capital Gain forms!", MB_OK | MB_ICONEXCLAMATION);
}

void CGainsKeeperImport::WriteCapitalGainCopy(const GainsTransaction& sale)
{
    CFormManager& forms = *m_forms;
    const WORD form = forms.FindForm(kCapitalGainForm);
    if (CFormCopy* copy = form ? forms.CreateCopy(form, TRUE, 0) : nullptr) {
        // Set once a copy exists; it is a yes or no, not a count, so Run returns 1 for one sale or
        // twenty.
        written = 1;
        copy->SetFlag(COPY_EDITMARK, TRUE);
        const auto field = [&](const char* name) { return FieldOf(forms, *copy, name); };
        const auto mark = [](CFormField* f) { f->SetFlag(FLD_ENTRYMARK, TRUE); };
        // The comma keeps the value and its entry mark under one if, so a field the form lacks
        // gets neither.
        if (CFormField* f = field("BASIS"))
            f->SetMoney(WholeDollars(sale.purchasePrice)), mark(f);
        if (CFormField* f = field("SOLD"))
            f->SetDateText(DateText(sale.soldYear, sale.soldMonth, sale.soldDay).c_str()), mark(f);
        if (CFormField* f = field("PROPERTY"))
            f->SetText(sale.description.c_str()), mark(f);
        if (CFormField* f = field("SALES"))
            f->SetMoney(WholeDollars(sale.salesProceeds)), mark(f);
        if (CFormField* f = field("LONGSHORT"))
            f->SetText(sale.longShort.c_str()), mark(f);
        // Looked up only for a wash sale; for any other the pointer is null and the check box
        // stays untouched.
        if (CFormField* f = sale.washSale ? field("WASHSALE") : nullptr) {
            f->SetCheck(1);
            if (copy->IsGroupField(f->GetFieldId()))
                copy->SelectGroupField(f->GetFieldId(), 1);
            mark(f);
        }
        // Unlike the basis and the sales amount, the tax withheld keeps its cents.
        if (CFormField* f = field("WH"))
            f->SetMoney(sale.federalWithheld), mark(f);
        if (CFormField* f = field("ACQUIRED")) {
            // A date field reads "Various" as its special value.
            const std::string date = sale.acquiredVarious
                                         ? std::string("Various")
                                         : DateText(sale.acquiredYear, sale.acquiredMonth, sale.acquiredDay);
            if (f->GetType() == FIELD_DATE)
                f->SetDateText(date.c_str());
            else
                f->SetText(date.c_str());
            mark(f);
        }
        // Calculated once, after the last field, so that the results come from the whole sale and
        // not a half-filled copy.
        copy->Calculate();
    }
    // Schedule D is told that its sales came from the download.
    const WORD scheduleD = forms.FindForm("USSchD");
    CFormCopy* schedule = scheduleD ? forms.GetCopy(scheduleD, 1) : nullptr;
    if (CFormField* f = schedule ? FieldOf(forms, *schedule, "GAINSKEEPERIMPORT") : nullptr) {
        f->SetCheck(1);
        f->SetFlag(FLD_ENTRYMARK, TRUE);
        schedule->SetFlag(COPY_EDITMARK, TRUE);
        schedule->Calculate();
    }
}

int RunGainsKeeperImport()
{
    CTaxModule* federal = theModuleManager.GetFederal();
    CGainsKeeperImport import;
    if (!federal || !import.Run(federal->GetFormManager()))
        return 0;
    // Reached only after a real write. Every other end returns 0 above without a further message,
    // as Run has already reported what it needs to.
    ShowDownloadedCopies();
    AfxMessageBox("GainsKeeper Import Successful!", MB_OK | MB_ICONINFORMATION);
    return 1;
}
