/*
 * Sends one local file to an FTPS server by describing the transfer as a NetRequest and leaving
 * the upload itself to the CUploadDlg base. RunFtpTransfer turns away what it will not send before
 * a dialog exists; otherwise it hands the dialog to the base's Run, with the overrides here
 * building the request and judging the reply.
 */
#include "online/FtpTransferDlg.h"

#include "platform/system/Path.h"

CFtpTransferDlg::CFtpTransferDlg(std::string localFile, std::string remoteFile, std::string server, std::string folder,
                                 std::string user, std::string password)
    : CUploadDlg(IDD, "Initializing Secure Connection 3...", "Uploading File via Secure Connection 3..."),
      m_localFile(std::move(localFile)), m_remoteFile(std::move(remoteFile)), m_server(std::move(server)),
      m_folder(std::move(folder)), m_user(std::move(user)), m_password(std::move(password))
{}

NetRequest CFtpTransferDlg::MakeRequest() const
{
    // The slash comes only with a folder: "in" and "a.dat" give in/a.dat after the server name, an
    // empty folder just a.dat.
    const std::string folder = m_folder.empty() ? "" : m_folder + "/";
    return UploadRequest("ftps://" + m_server + "/" + folder + m_remoteFile, "FTPTransferClient", m_localFile, 4096,
                         m_user, m_password);
}

bool CFtpTransferDlg::Accepts(const NetReply& reply) const
{
    return reply.Succeeded() && reply.sent > 0;
}

BOOL RunFtpTransfer(int direction, const std::string& localFile, const std::string& remoteFile,
                    const std::string& server, const std::string& folder, const std::string& user,
                    const std::string& password, std::string* error, UploadOutcome* outcome)
{
    // Nothing is sent of an empty file: a stored file of no bytes is never a filing.
    if (direction != 1 || GetFileSize(localFile) <= 0) {
        if (error)
            *error = direction != 1 ? "Only uploads are made." : "The file to send is empty.";
        // Filled in here because Run, which otherwise receives outcome, is not reached on this
        // path.
        if (outcome)
            *outcome = {UploadResult::Unreachable, 0};
        return FALSE;
    }
    CFtpTransferDlg dialog(localFile, remoteFile, server, folder, user, password);
    return CUploadDlg::Run(dialog, error, outcome);
}
