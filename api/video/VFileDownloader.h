// One whole-file download: the file an archive location names, fetched from a network share or
// from the web server as the site profile says, into a local file.
#pragma once

#include "api/framework/CorbantExport.h"
#include "base/CString.h"

class IXInfoFromServer;

class CORBANT_EXPORT CVFileDownloader {
public:
    CVFileDownloader() = default;
    ~CVFileDownloader() = default;
    CVFileDownloader(const CVFileDownloader&) = delete;
    CVFileDownloader& operator=(const CVFileDownloader&) = delete;

    // location is "path|volume|volume..." as the archive writes it; the volumes are tried in
    // that order. With flag 0 the login comes from the site profile's volume, not from the
    // login text, and the two numbers are not used. Non-zero when the whole file is at
    // target; nothing is left there otherwise.
    int Download(CString location, CString login, CString target, int first, int second, int flag);

    // The certificate authorities of https servers (PEM file; empty: the system's), the
    // share port and the stall limit of one transfer.
    void SetCAFile(const CString& file) { m_strCAFile = file; }
    void SetSharePort(int port) { m_nSharePort = port; }
    void SetTimeout(int milliseconds) { m_nTimeoutMs = milliseconds; }

private:
    bool FetchLocation(const CString& location, const CString& target);
    bool FetchFromVolume(IXInfoFromServer* profile, const CString& code, const CString& path, const CString& target);
    bool FetchFromShare(const CString& sharePath, const CString& user, const CString& password,
                        const CString& target) const;
    bool FetchFromWeb(const CString& url, const CString& user, const CString& password, const CString& target) const;

    CString m_strCAFile;
    int m_nSharePort = 445;
    int m_nTimeoutMs = 30000;
};
