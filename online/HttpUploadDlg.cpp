/*
 * Runs one file upload as a modal box: RunHttpUpload builds the dialog on the stack and hands it
 * to CUploadDlg::Run. The base class is given the two captions up front, and this class supplies
 * the request through MakeRequest and judges the reply through Accepts.
 */
#include "online/HttpUploadDlg.h"

namespace {

std::string Text(const char* verb, int connection)
{
    return std::string(verb) + " Secure Connection " + std::to_string(connection) + "...";
}

} // namespace

CHttpUploadDlg::CHttpUploadDlg(std::string localFile, std::string remotePath, std::string server, std::string user,
                               std::string password, int connection)
    : CUploadDlg(IDD, Text("Initializing", connection), Text("Uploading File via", connection)),
      m_localFile(std::move(localFile)), m_remotePath(std::move(remotePath)), m_server(std::move(server)),
      m_user(std::move(user)), m_password(std::move(password))
{}

NetRequest CHttpUploadDlg::MakeRequest() const
{
    // The slash is added here, so a remote path that starts with one would give two in a row.
    return UploadRequest("https://" + m_server + "/" + m_remotePath, "HttpUploadFile", m_localFile, 1024, m_user,
                         m_password);
}

bool CHttpUploadDlg::Accepts(const NetReply& reply) const
{
    // A transport failure rejects the reply whatever its status says; other success codes, such as
    // 204, are refused too.
    return reply.failure == NetFailure::None && (reply.status == 200 || reply.status == 201);
}

BOOL RunHttpUpload(const std::string& localFile, const std::string& remotePath, const std::string& server,
                   const std::string& user, const std::string& password, int connection, std::string* error,
                   UploadOutcome* outcome)
{
    CHttpUploadDlg dialog(localFile, remotePath, server, user, password, connection);
    return CUploadDlg::Run(dialog, error, outcome);
}
