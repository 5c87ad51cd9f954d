#pragma once
// Puts one file on an HTTPS upload server with a PUT (dialog 735). Success is the
// status 200 or 201; every other answer, a refused channel or a cancel is a failure.

#include "online/UploadDlg.h"

class CHttpUploadDlg : public CUploadDlg
{
public:
    enum
    {
        IDD = 735
    };
    // connection 1 or 2 names the attempt in the box ("Secure Connection 1 ...").
    CHttpUploadDlg(std::string localFile, std::string remotePath, std::string server, std::string user,
                   std::string password, int connection);

protected:
    NetRequest MakeRequest() const override;
    bool Accepts(const NetReply& reply) const override;

private:
    std::string m_localFile;
    std::string m_remotePath;
    std::string m_server;
    std::string m_user;
    std::string m_password;
};

// Runs the box; TRUE when the server took the file. error (when given) says why not, and
// outcome what the attempt came to.
BOOL RunHttpUpload(const std::string& localFile, const std::string& remotePath, const std::string& server,
                   const std::string& user, const std::string& password, int connection, std::string* error = nullptr,
                   UploadOutcome* outcome = nullptr);
