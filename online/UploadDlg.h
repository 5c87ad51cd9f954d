#pragma once
// The small modal box that moves one file to an upload server while it shows progress:
// the transfer starts from a timer 2000 ms after the box shows (or at once from its
// hidden Transfer button, only once), pumps the program's messages between blocks so
// the window stays alive, and ends the box itself. Cancel only asks the transfer to
// stop. The derived boxes say what is sent where (CHttpUploadDlg, CFtpTransferDlg).

#include "platform/framework/Dialog.h"
#include "platform/system/NetClient.h"
#include "platform/window/ProgressCtrl.h"

#include <functional>
#include <string>

// What an upload came to, as the user is told it: the file stored; the user's Cancel (or
// the program quitting) stopped it; the server answered and refused it (its code in
// status); it did not answer in time; it could not be reached at all; its certificate was
// refused, so nothing was sent to it; or the whole file
// went and no answer came (no answer in time, the connection ended, or a Cancel after
// the last byte), so whether the server stored it is not known.
enum class UploadResult
{
    Stored,
    Cancelled,
    Refused,
    NoAnswer,
    Unreachable,
    Unverified,
    Unknown,
};

struct UploadOutcome
{
    UploadResult result = UploadResult::Unreachable;
    // The server's own answer (an HTTP status, an FTP reply code); 0 when none came.
    int status = 0;
};

class CUploadDlg : public CDialog
{
public:
    BOOL GetResult() const { return m_result; }
    // Why the transfer failed, for the log; empty after success.
    const std::string& GetError() const { return m_error; }
    const UploadOutcome& GetOutcome() const { return m_outcome; }
    // Runs a box modally; its result, why it failed in error and what it came to in
    // outcome (each when given).
    static BOOL Run(CUploadDlg& dialog, std::string* error, UploadOutcome* outcome = nullptr);

protected:
    CUploadDlg(UINT templateId, std::string opening, std::string sending);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnTimer(UINT_PTR id) override;
    void OnCancel() override;

    // The request this box sends; the box adds the keep-alive and the progress.
    virtual NetRequest MakeRequest() const = 0;
    // A PUT of the file to the address with the account, in blocks of blockSize.
    static NetRequest UploadRequest(const std::string& url, const char* agent, const std::string& localFile,
                                    size_t blockSize, const std::string& user, const std::string& password);

    // Whether the reply is a success.
    virtual bool Accepts(const NetReply& reply) const = 0;

    // Handles waiting messages; TRUE when the transfer must stop (cancel or quit).
    BOOL PumpMessages();

private:
    void Transfer();

    std::string m_opening;
    std::string m_sending;
    std::string m_status;
    CProgressCtrl m_progress;
    bool m_started = false;
    bool m_cancel = false;
    // The size of the file being sent, as the transfer reports it.
    uint64_t m_total = 0;
    BOOL m_result = FALSE;
    std::string m_error;
    UploadOutcome m_outcome;
};

// Tests: called with the box each time it looks for messages while its transfer runs
// (null: none).
void SetUploadWaitHookForTests(std::function<void(CUploadDlg& box)> hook);
