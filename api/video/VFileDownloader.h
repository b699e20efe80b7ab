// Copies one instance file of the archive, whole or a byte range of it, to a local path over
// HTTP(S) or a network share, as the host's transfer mode says; or fetches only the head of a
// DICOM file and parses it. Made on the stack by its caller, used on one thread.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "base/Types.h"

#include <memory>
#include <vector>

class CDcmObject;
class CVHTTPTransferManager;
class CVNFSTransferManager;
class IXInfoFromServer;

class CORBANT_EXPORT CVFileDownloader {
public:
    CVFileDownloader();
    ~CVFileDownloader();
    // A downloader owns its managers: copies would share them.
    CVFileDownloader(const CVFileDownloader&) = delete;
    CVFileDownloader& operator=(const CVFileDownloader&) = delete;

    // location is "path|volume|volume..." (older form: "server|file|x|share|share..."); from and
    // to both 0 take the whole file. 1 when the file or range is at storePath; after any other
    // answer storePath holds nothing.
    int Download(CString location, CString login, CString storePath, ULONGLONG from, ULONGLONG to, int olderForm);
    // Bytes 0 to 20480 of the file into storePath, parsed; null when they cannot be fetched or
    // parsed. The caller deletes the object.
    CDcmObject* DownloadHeader(CString location, CString login, CString storePath);

    void SetFullInfo(CString location, CString login, CString storePath, int olderForm);
    void SetXMLFileLocation(CString location);
    void SetXMLLoginInfo(CString login);
    void SetStorePath(CString storePath) { m_strStorePath = storePath; }

    // The certificate authorities of https servers (PEM file; empty: the system's), the
    // share port and the stall limit of one transfer.
    void SetCAFile(const CString& file) { m_strCAFile = file; }
    void SetSharePort(int port) { m_nSharePort = port; }
    void SetTimeout(int milliseconds) { m_nTimeoutMs = milliseconds; }

    // What the location texts gave, for the callers' checks.
    const CString& GetRelativePath() const { return m_strRelativePath; }
    const std::vector<CString>& GetVolumeIDs() const { return m_volumeIDs; }
    const std::vector<CString>& GetShareNames() const { return m_shareNames; }
    const CString& GetServerAddress() const { return m_strServerAddress; }

private:
    void ParseLocation(const CString& location);
    int DownloadCurrentForm(ULONGLONG from, ULONGLONG to);
    int DownloadOlderForm(ULONGLONG from, ULONGLONG to);
    int NewDownloadHTTP(IXInfoFromServer& host, ULONGLONG from, ULONGLONG to);
    int NewDownloadNFS(IXInfoFromServer& host, ULONGLONG from, ULONGLONG to);
    int DownloadHTTP(ULONGLONG from, ULONGLONG to);
    int DownloadNFS(ULONGLONG from, ULONGLONG to);
    int CopyLocalFile(ULONGLONG from, ULONGLONG to) const;
    CVHTTPTransferManager& HttpManager(const CString& server, int port, DWORD flags, const CString& user,
                                       const CString& password);
    CVNFSTransferManager& ShareManager(const CString& share, const CString& user, const CString& password);
    DWORD TimeoutSeconds() const;

    std::vector<CString> m_shareNames;
    std::vector<CString> m_userNames;
    std::vector<CString> m_passwords;
    std::vector<CString> m_fileLocations;
    std::vector<CString> m_volumeIDs;
    std::unique_ptr<CVHTTPTransferManager> m_pHttpManager;
    std::unique_ptr<CVNFSTransferManager> m_pShareManager;
    CString m_strServerAddress;
    CString m_strStorePath;
    CString m_strFileLocationXML;
    CString m_strLoginXML;
    CString m_strRelativePath;
    CString m_strHostFilter;

    CString m_strCAFile;
    int m_nSharePort = 445;
    int m_nTimeoutMs = 30000;
};
