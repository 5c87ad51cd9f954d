#pragma once
// Stores one file in a folder of an FTPS upload server (dialog 734). Success is the
// whole file taken and the server's 226 or 250 after it; an empty file is never sent.

#include "online/UploadDlg.h"

class CFtpTransferDlg : public CUploadDlg
{
public:
    enum
    {
        IDD = 734
    };
    CFtpTransferDlg(std::string localFile, std::string remoteFile, std::string server, std::string folder,
                    std::string user, std::string password);

protected:
    NetRequest MakeRequest() const override;
    bool Accepts(const NetReply& reply) const override;

private:
    std::string m_localFile;
    std::string m_remoteFile;
    std::string m_server;
    std::string m_folder;
    std::string m_user;
    std::string m_password;
};

// Runs the box for an upload (direction 1; no other direction is made: FALSE);
// TRUE when the server kept the file. error (when given) says why not, and outcome what
// the attempt came to.
BOOL RunFtpTransfer(int direction, const std::string& localFile, const std::string& remoteFile,
                    const std::string& server, const std::string& folder, const std::string& user,
                    const std::string& password, std::string* error = nullptr, UploadOutcome* outcome = nullptr);
