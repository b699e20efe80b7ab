// An FTP client over libcurl that always speaks explicit TLS (AUTH TLS, protected data): the
// server must present a certificate that chains to the configured authorities and names the
// host, and a server without TLS is refused before the login is sent. Remote paths are
// absolute, "/" separated; the control connection is kept between operations.
#pragma once

#include "inet/InetExport.h"

#include "base/CString.h"

#include <ctime>
#include <functional>
#include <memory>
#include <vector>

struct FtpOptions {
    // PEM file of the certificate authorities to trust; empty: the system's store.
    CString caFile;
    long connectTimeoutMs = 30000;
    // A transfer fails when no byte moves for this long.
    long stallTimeoutMs = 30000;
    // Active mode (the server connects back for data) leaves the data connection without TLS
    // in the libcurl of this system: passive (EPSV, then PASV) unless asked.
    bool active = false;
};

struct FtpStatus {
    bool ok = false;
    // The connection failed or broke (as against a refusal of the server, such as a missing file).
    bool connectionError = false;
    // The server offered no TLS: nothing was sent in the clear.
    bool noTls = false;
    // The caller's source or sink stopped the transfer.
    bool stopped = false;
    long reply = 0;  // the server's last reply code
    CString error;
};

struct FtpEntry {
    CString name;  // as the server listed it: not checked
    unsigned long long size = 0;
    bool folder = false;
    time_t modified = 0;
};

class PLATFORM_INET_EXPORT CFtpClient {
public:
    CFtpClient();
    ~CFtpClient();
    CFtpClient(const CFtpClient&) = delete;
    CFtpClient& operator=(const CFtpClient&) = delete;

    // Logs in; the login crosses the network only inside TLS.
    FtpStatus Connect(const CString& host, int port, const CString& user, const CString& password,
                      const FtpOptions& options);
    void Disconnect();
    bool IsConnected() const { return m_impl != nullptr; }

    // The server's folder after changing to the path.
    FtpStatus ChangeDir(const CString& path, CString& current);
    // One command on the control connection (MKD, RMD, DELE, "RNFR a" then "RNTO b" ...).
    FtpStatus Commands(const std::vector<CString>& commands);
    // The entries of the folder (MLSD).
    FtpStatus List(const CString& folder, std::vector<FtpEntry>& entries);
    // ok with the size when the file exists; a refusal (not connectionError) when it does not.
    FtpStatus Size(const CString& path, unsigned long long& size);
    // The sink returns false to stop.
    FtpStatus Download(const CString& path, bool text, const std::function<bool(const void*, size_t)>& sink);
    // The source fills at most `capacity` bytes and returns their count, 0 at the end, -1 to stop.
    FtpStatus Upload(const CString& path, bool text, const std::function<long(void*, size_t)>& source);

    // The address with the path escaped for curl (absolute: "%2F" first).
    static std::string UrlOf(const std::string& host, int port, const CString& path);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
