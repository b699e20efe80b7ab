// One HTTP or HTTPS connection to a server of the archive, fetching files (or byte ranges of
// them) with GET requests into local files. Large files come in slices, each on a fresh
// connection that resumes where the last stopped. A login goes only to https servers whose
// certificate is verified.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "base/Types.h"

#include <memory>

class CHttpSession;
struct HttpGetResult;

// Result codes of the transfers.
enum : int {
    kTransferGeneralError = 0,
    kTransferFileRetrieved = 1,
    kTransferConnectionError = 2,
    kTransferFileNotFound = 3,
    kTransferNoMemory = 4,
    kTransferTimeout = 5,
    kTransferFileSaveError = 6,
    kTransferFileSent = 7,
    kTransferFileSendError = 8,
};

constexpr DWORD kInternetFlagSecure = 0x800000;

class CORBANT_EXPORT CVHTTPTransferManager {
public:
    CVHTTPTransferManager(CString serverAddress, CString user, CString password, DWORD timeoutSeconds);
    CVHTTPTransferManager(CString host, int port, DWORD flags, CString user, CString password, DWORD timeoutSeconds);
    ~CVHTTPTransferManager();
    CVHTTPTransferManager(const CVHTTPTransferManager&) = delete;
    CVHTTPTransferManager& operator=(const CVHTTPTransferManager&) = delete;

    void SetServerURL(CString address);
    void SetLoginInfo(CString user, CString password);
    void SetNewInfo(CString host, int port, DWORD flags, CString user, CString password);
    void SetTimeout(DWORD seconds) { m_dwTimeoutMs = seconds * 1000; }
    // The certificate authorities of https servers (PEM file; empty: the system's).
    void SetCAFile(const CString& file) { m_strCAFile = file; }
    int DoConnection();
    BOOL IsConnected() const { return m_bConnected; }

    // from and to both 0: the whole file. Answer a result code; only 1 wrote the file, and
    // after any other answer nothing is left at localPath.
    int GetFile(CString objectPath, CString localPath, ULONGLONG from, ULONGLONG to);
    int GetFile2(CString objectPath, CString localPath, ULONGLONG from, ULONGLONG to);
    // Sends the local file with PUT over https.
    int SetFile(CString localPath, CString objectPath);

    static CString GetErrorString(int code);
    // The slice size in mebibytes of the setting file, as written (5 when missing).
    static int GetReconnectionDownSize();

private:
    int ConnectByAddress(const CString& address, const CString& user, const CString& password);
    int ConnectByHost(const CString& host, int port, DWORD flags, const CString& user, const CString& password,
                      bool force);
    int Fetch(const CString& objectPath, const CString& localPath, ULONGLONG from, ULONGLONG to, bool sliced);
    CString RequestUrl(const CString& objectPath) const;
    int AnswerOf(const HttpGetResult& answer) const;
    int OpenConnection(bool secure, const CString& server, int port, const CString& user);

    CString m_strServerName;
    int m_nPort = 80;
    std::unique_ptr<CHttpSession> m_pConnection;
    BOOL m_bConnected = FALSE;
    CString m_strServerURL;
    CString m_strUserName;
    CString m_strPassword;
    DWORD m_dwTimeoutMs = 30000;
    DWORD m_dwFlags = 0;
    int m_nReconnectionDownSize = 5;
    CString m_strCAFile;
    // Where the current connection goes, by either form.
    bool m_bConnectionSecure = false;
    CString m_strConnectionServer;
    unsigned short m_nConnectionPort = 80;
};
