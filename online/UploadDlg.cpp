#include "online/UploadDlg.h"

#include "online/OnlineConfig.h"
#include "platform/framework/DataExchange.h"
#include "platform/window/MessageLoop.h"

namespace {

constexpr int kStatus = 1164;
constexpr int kProgress = 1162;
constexpr int kTransfer = 1165;
constexpr int kCancel = 1163;
constexpr UINT_PTR kStartTimer = 1;
// The box is on the screen, with its opening text, before the network is touched.
constexpr UINT kStartDelayMs = 2000;

std::function<void(CUploadDlg&)>& WaitHook()
{
    static std::function<void(CUploadDlg&)> hook;
    return hook;
}

// What a finished exchange came to. A final answer from the server itself counts as a
// refusal whatever went wrong after it. Without one, a file that went whole may have been
// stored: a wait that ran out, a connection that ended or a Cancel after its last byte
// leaves that unknown. Before that, a Cancel stopped it, a wait that ran out (or a
// connection that ended before any answer) is no answer, and everything else never
// reached it.
UploadOutcome OutcomeOf(const NetReply& reply, bool accepted, bool cancelled, bool wholeFileSent)
{
    if (accepted)
        return {UploadResult::Stored, reply.status};
    // An interim "100 Continue" is no answer: the server went silent after it.
    const int status = reply.status >= 200 ? reply.status : 0;
    const bool ended = cancelled || reply.failure == NetFailure::Cancelled || reply.failure == NetFailure::Timeout ||
                       reply.failure == NetFailure::Dropped;
    if (status == 0 && wholeFileSent && ended)
        return {UploadResult::Unknown, 0};
    if (cancelled || reply.failure == NetFailure::Cancelled)
        return {UploadResult::Cancelled, reply.status};
    if (status != 0 || reply.failure == NetFailure::Refused || reply.failure == NetFailure::Protocol)
        return {UploadResult::Refused, status};
    if (reply.failure == NetFailure::Timeout || reply.failure == NetFailure::Dropped)
        return {UploadResult::NoAnswer, 0};
    if (reply.failure == NetFailure::Certificate)
        return {UploadResult::Unverified, 0};
    return {UploadResult::Unreachable, 0};
}

} // namespace

void SetUploadWaitHookForTests(std::function<void(CUploadDlg& box)> hook)
{
    WaitHook() = std::move(hook);
}

CUploadDlg::CUploadDlg(UINT templateId, std::string opening, std::string sending)
    : CDialog(templateId), m_opening(std::move(opening)), m_sending(std::move(sending))
{
    MapCommand(kTransfer, [this] { Transfer(); });
    MapCommand(kCancel, [this] { OnCancel(); });
}

bool CUploadDlg::OnInitDialog()
{
    m_result = FALSE;
    m_cancel = false;
    m_status = m_opening;
    CDialog::OnInitDialog();
    SetTimer(kStartTimer, kStartDelayMs);
    return true;
}

void CUploadDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kProgress, m_progress);
    DDX_Text(dx, kStatus, m_status);
}

void CUploadDlg::OnTimer(UINT_PTR id)
{
    if (id != kStartTimer)
        return;
    KillTimer(kStartTimer);
    Transfer();
}

void CUploadDlg::OnCancel()
{
    m_cancel = true;
}

BOOL CUploadDlg::PumpMessages()
{
    // A quit request stays pending, so the main loop still ends after the transfer.
    if (!PumpWaitingMessages())
        return TRUE;
    if (WaitHook())
        WaitHook()(*this);
    return m_cancel ? TRUE : FALSE;
}

void CUploadDlg::Transfer()
{
    if (m_started)
        return;
    m_started = true;
    KillTimer(kStartTimer);
    // A Cancel while the box only showed its opening text: nothing is sent at all.
    if (m_cancel) {
        m_outcome = {UploadResult::Cancelled, 0};
        m_error = "The upload was cancelled before it started.";
        EndDialog(IDOK);
        return;
    }

    NetRequest request = MakeRequest();
    m_progress.SetRange(0, 100);
    m_status = m_sending;
    UpdateData(false);
    request.keepAlive = [this] { return !PumpMessages(); };
    request.progress = [this](uint64_t done, uint64_t total) {
        m_total = total;
        if (total > 0)
            m_progress.SetPos(static_cast<int>(done * 100 / total));
        return !PumpMessages();
    };
    const NetReply reply = NetExchange(request, OnlineNetSettings());
    // A cancel that came after the server answered changes nothing.
    m_result = Accepts(reply) ? TRUE : FALSE;
    m_outcome = OutcomeOf(reply, m_result != FALSE, m_cancel, m_total > 0 && reply.sent >= m_total);
    if (!m_result)
        m_error = reply.error.empty() ? "The server answered " + std::to_string(reply.status) + "." : reply.error;
    if (m_outcome.result == UploadResult::Unknown)
        m_error = "The whole file was sent and no answer came: " + m_error;
    EndDialog(IDOK);
}

NetRequest CUploadDlg::UploadRequest(const std::string& url, const char* agent, const std::string& localFile,
                                     size_t blockSize, const std::string& user, const std::string& password)
{
    NetRequest request;
    request.method = NetMethod::Put;
    request.url = url;
    request.agent = agent;
    request.uploadFile = localFile;
    request.blockSize = blockSize;
    request.user = user;
    request.password = password;
    return request;
}

BOOL CUploadDlg::Run(CUploadDlg& dialog, std::string* error, UploadOutcome* outcome)
{
    const INT_PTR shown = dialog.DoModal();
    if (error)
        *error = shown < 0 ? "The upload box could not be shown." : dialog.GetError();
    if (outcome)
        *outcome = shown < 0 ? UploadOutcome{} : dialog.GetOutcome();
    return shown < 0 ? FALSE : dialog.GetResult();
}
