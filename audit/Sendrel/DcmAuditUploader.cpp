/*
 * Works through a folder of saved audit files on a worker thread. Each pass of Run lists the
 * folder, hands the files that parse to Upload, and then waits in WaitForStop until the interval
 * is over or Stop is called. A file that was not accepted simply stays, so the folder itself is
 * the queue and outlives a restart. The worker reads the settings without a lock, so they have to
 * be set before Start.
 */
#include "Sendrel/DcmAuditUploader.h"

#include "inet/HttpPut.h"
#include "xml/XMLDOMDocument.h"

#include <chrono>
#include <cwchar>
#include <cwctype>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The pause between two passes over the queue.
constexpr int kPassIntervalMs = 1000;

constexpr int kDefaultPort = 443;
constexpr long kTimeoutMs = 300000;

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(towlower(c));
    return text;
}

} // namespace

CDcmAuditUploader::CDcmAuditUploader() = default;

CDcmAuditUploader::~CDcmAuditUploader()
{
    // Has to happen here: the worker uses the mutex, the signal and the settings, which are
    // destroyed before the base class destructor runs.
    Stop();
    JoinThread();
}

void CDcmAuditUploader::SetLogDirectory(CString folder)
{
    m_logDirectory = folder;
}

void CDcmAuditUploader::SetLogURL(CString server, CString basePath)
{
    m_server = server;
    m_basePath = basePath;
}

void CDcmAuditUploader::SetCAFile(CString caFile)
{
    m_caFile = caFile;
}

int CDcmAuditUploader::Start()
{
    {
        std::lock_guard<std::mutex> hold(m_stopMutex);
        // Clears the request of an earlier Stop; otherwise a restarted worker would end after one
        // pass.
        m_stopRequested = false;
    }
    return CThinThread::Start();
}

int CDcmAuditUploader::Stop()
{
    {
        std::lock_guard<std::mutex> hold(m_stopMutex);
        // Set under the mutex, so the worker cannot miss the signal between testing the flag and
        // falling asleep.
        m_stopRequested = true;
    }
    m_stopSignal.notify_all();
    // The flag is looked at only between passes, so this can wait for the remaining uploads of the
    // current pass.
    return StopThread(THIN_THREAD_NO_LIMIT);
}

bool CDcmAuditUploader::WaitForStop(int milliseconds)
{
    std::unique_lock<std::mutex> hold(m_stopMutex);
    // True means stop, false that the time ran out. The predicate also catches a Stop made before
    // the wait began.
    return m_stopSignal.wait_for(hold, std::chrono::milliseconds(milliseconds), [&] { return m_stopRequested; });
}

void CDcmAuditUploader::Run()
{
    do
        OnePass();
    while (!WaitForStop(kPassIntervalMs));
}

void CDcmAuditUploader::OnePass()
{
    std::error_code error;
    // Collected first, because files are deleted while the list is worked through.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(m_logDirectory.GetString(), error))
        if (entry.is_regular_file(error) && Lower(entry.path().extension().wstring()) == L".xml")
            files.push_back(entry.path());
    for (const std::filesystem::path& file : files) {
        const CString path(file.wstring().c_str());
        // A file still being written does not parse yet: it waits for the next pass.
        IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
        if (document.load(path) == VARIANT_FALSE)
            continue;
        const CString requestPath = RequestPath(m_basePath, CString(file.filename().wstring().c_str()));
        if (Upload(m_server, requestPath, path) == 1)
            std::filesystem::remove(file, error);
    }
}

bool CDcmAuditUploader::SplitServer(const CString& server, CString& host, int& port)
{
    host.Empty();
    port = kDefaultPort;
    const std::wstring text = Lower(server.GetString());
    if (text.rfind(L"http://", 0) == 0)
        return false;
    CString rest = server;
    if (text.rfind(L"https://", 0) == 0)
        rest = server.Mid(8);
    const int colon = rest.ReverseFind(L':');
    if (colon >= 1) {
        host = rest.Left(colon);
        port = static_cast<unsigned short>(std::wcstol(rest.Mid(colon + 1).GetString(), nullptr, 10));
    } else {
        host = rest;
    }
    return !host.IsEmpty();
}

CString CDcmAuditUploader::RequestPath(const CString& basePath, const CString& fileName)
{
    CString path;
    int start = 0;
    // Empty segments are dropped, so extra slashes do no harm: "/audit//in/" and "a b.xml" give
    // "/audit/in/a%20b.xml", and an empty base path gives "/a%20b.xml".
    for (;;) {
        const int slash = basePath.Find(L'/', start);
        const CString segment = slash < 0 ? basePath.Mid(start) : basePath.Mid(start, slash - start);
        if (!segment.IsEmpty())
            path += L"/" + PercentEncodeSegment(segment);
        if (slash < 0)
            break;
        start = slash + 1;
    }
    return path + L"/" + PercentEncodeSegment(fileName);
}

int CDcmAuditUploader::Upload(CString server, CString requestPath, CString localPath)
{
    CString host;
    int port = 0;
    // A refused server setting sends nothing and counts as not uploaded, so the file is kept.
    if (!SplitServer(server, host, port))
        return 0;
    HttpPutOptions options;
    options.userAgent.Format(L"UploadProgram/%x", static_cast<unsigned>(std::time(nullptr)));
    options.caFile = m_caFile;
    options.timeoutMs = kTimeoutMs;
    CString url;
    url.Format(L"https://%s:%d%s", host.GetString(), port, requestPath.GetString());
    const HttpPutResult result = HttpPutFile(url, localPath, options);
    // Only a success status means the server has the message; anything else sends it again.
    return result.answered && result.status >= 200 && result.status < 300 ? 1 : 0;
}
