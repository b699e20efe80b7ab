// The image retriever: the bytes of an image file, or a byte range of it, from a local file,
// a network share or a web server, into a buffer taken from virtual memory when the caller
// gives none (the caller releases it with VirtualFree). One exists per loader; any thread may
// cancel a running retrieval.
#pragma once

#include "base/CString.h"
#include "base/CriticalSection.h"
#include "base/Types.h"
#include "viewer/module/HalvexExport.h"

#include <atomic>
#include <memory>
#include <vector>

class CHttpConnectionPool;
class CShareSession;
struct HttpGetOptions;

// Retrieval results.
enum LOADER_RETRIEVE_STATUS : int {
    LRS_SUCCESS = 1,
    LRS_CANCELLED = 2,
    LRS_NOT_FOUND = 3,
    // The server stopped sending for longer than the receive time-out.
    LRS_TIMEOUT = 4,
    LRS_ERROR = 5,
    LRS_NO_MEMORY = 7,
};

class HALVEX_EXPORT CVLoaderRetriever {
public:
    static constexpr DWORD kLargeChunk = 524288;

    CVLoaderRetriever();
    ~CVLoaderRetriever();
    CVLoaderRetriever(const CVLoaderRetriever&) = delete;
    CVLoaderRetriever& operator=(const CVLoaderRetriever&) = delete;

    // The process's retriever, made on first use; DeleteRetriever ends it.
    static CVLoaderRetriever* GetRetriever();
    static void DeleteRetriever();

    // from and to are byte offsets into the file, both included.
    int GetLocalFileRange(const CString& path, DWORD from, DWORD to, BYTE** buffer, DWORD* size);
    int GetLocalFileWithHeader(const CString& path, DWORD headerSize, DWORD to, BYTE** body, DWORD* bodySize,
                               BYTE** header);
    // flags bit 0: the read may be cancelled between chunks (the small-chunk profile); bit 1:
    // large chunks, no cancel. from 0 with to 0 or -1 reads the whole file.
    int GetNFSFile(const CString& sharePath, const CString& path, DWORD from, DWORD to, int flags, BYTE** buffer,
                   DWORD* size, const CString& user, const CString& password);
    // to 0 or -1: the whole file. A login is sent only over https.
    int GetHttpFile(const CString& url, DWORD from, DWORD to, int flags, BYTE** buffer, DWORD* size,
                    const CString& user, const CString& password);
    // The file's size from the answer's headers; the body is not read.
    int GetFileSizeWinHTTP(const CString& url, DWORD* size, const CString& user, const CString& password);

    // Breaks a running share or web read off; with wait, returns once no local or share
    // read runs and clears the cancel mark.
    int CancelRetrieval(int wait);
    void ResetCancel();
    BOOL IsCancelled() const;
    void SetTimeout(int seconds);

    // Settings: the certificate authorities of https servers (PEM file, empty: the system's)
    // and the port of network shares.
    void SetCAFile(const CString& file);
    void SetSharePort(int port);
    DWORD GetChunkSize(int profile) const;
    void SetChunkSize(int profile, DWORD size);
    // The lengths of the chunks the last chunked share read asked for.
    std::vector<DWORD> GetLastChunkLengths() const;

    // The settings as set, for the whole-file downloads that go beside the retriever.
    CString GetCAFile() const;
    int GetSharePort() const;
    int GetTimeoutMs() const;

private:
    // A session logged on to the share with the login, kept from the last read when login and
    // port are the same; null (and the error) when the share refuses it.
    CShareSession* ShareSessionFor(const CString& share, const CString& user, const CString& password, int* error);
    int ReadShareChunks(void* file, DWORD from, DWORD to, int flags, BYTE* buffer, DWORD* size);
    // The settings every request to the web server takes, with the caller's login.
    HttpGetOptions HttpOptions(const CString& user, const CString& password);
    int HttpGetInto(const CString& url, DWORD from, DWORD to, BYTE** buffer, DWORD* size, const CString& user,
                    const CString& password);

    DWORD m_chunkSize[2] = {131072, 32768};
    int m_nTimeoutMs = 30000;
    double m_fastSeconds[2] = {0.2, 0.1};
    double m_slowSeconds[2] = {0.5, 0.4};
    std::atomic<bool> m_cancel{false};
    CCriticalSection m_lock;
    CString m_strCAFile;
    int m_nSharePort = 445;
    std::vector<DWORD> m_lastChunks;
    // Web requests keep their connections between frames.
    std::unique_ptr<CHttpConnectionPool> m_http;
    // Share reads keep their session, and with it the server's connection and logon.
    std::unique_ptr<CShareSession> m_shareSession;
    std::vector<CString> m_connectedShares;
};
