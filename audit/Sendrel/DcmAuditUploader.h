// Sends every audit message file (".xml") of a folder to the web server by HTTPS PUT, once
// a second, and deletes each file once the server has taken it.
#pragma once

#include "Sendrel/SendrelExport.h"
#include "Sendrel/ThinThread.h"

#include "base/CString.h"

#include <condition_variable>
#include <mutex>

class SENDREL_EXPORT CDcmAuditUploader : public CThinThread {
public:
    CDcmAuditUploader();
    ~CDcmAuditUploader() override;

    void SetLogDirectory(CString folder);
    // The server: a host, optionally ":" and a port (443 when none); the base path starts
    // every request path.
    void SetLogURL(CString server, CString basePath);
    // PEM file of the authorities that the server's certificate must chain to (empty: the
    // system's store).
    void SetCAFile(CString caFile);

    int Start() override;
    // Ends the worker after its current pass; 1 when it has ended or none was running.
    int Stop();

    // The request path of a file: one leading "/", the base path's segments and the name,
    // each percent-encoded.
    static CString RequestPath(const CString& basePath, const CString& fileName);
    // Host and port of a server setting; an "http://" server is refused (empty host).
    static bool SplitServer(const CString& server, CString& host, int& port);

protected:
    void Run() override;
    int Upload(CString server, CString requestPath, CString localPath);

private:
    void OnePass();
    bool WaitForStop(int milliseconds);

    CString m_logDirectory;
    CString m_server;
    CString m_basePath;
    CString m_caFile;
    std::mutex m_stopMutex;
    std::condition_variable m_stopSignal;
    bool m_stopRequested = false;
};
