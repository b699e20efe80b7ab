// A network share of the archive reached with given credentials, from which a file, or a byte
// range of it, is copied to a local file.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "base/Types.h"

#include <memory>

class CShareSession;

class CORBANT_EXPORT CVNFSTransferManager {
public:
    // port: the share server's port (445 unless a setting names another).
    CVNFSTransferManager(CString share, CString user, CString password, int port = 445);
    ~CVNFSTransferManager();
    CVNFSTransferManager(const CVNFSTransferManager& other);
    CVNFSTransferManager& operator=(const CVNFSTransferManager& other);

    static int ValidateHostName(const CString& name);
    int SetServerURL(CString share);
    int SetLoginInfo(CString user, CString password);
    int DoConnection();
    // from and to both 0: the whole file. 1 copied, 2 no connection, 0 any other failure;
    // after any answer but 1 nothing is left at localPath.
    int GetFile(CString remotePath, CString localPath, ULONGLONG from, ULONGLONG to);

    const CString& GetShareName() const { return m_strShareName; }

private:
    int Connect(const CString& share, const CString& user, const CString& password);
    static void TraceConnectionError(int error);

    CString m_strShareName;
    CString m_strUserName;
    CString m_strPassword;
    int m_nPort = 445;
    std::unique_ptr<CShareSession> m_pSession;
};
