#include "api/video/VFileDownloader.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXInfoFromServer.h"
#include "api/instance/VShareLogin.h"
#include "api/instance/VolumePath.h"
#include "base/File.h"
#include "base/FileSystem.h"
#include "inet/HttpGet.h"
#include "share/ShareFile.h"

#include <vector>

namespace filedownloader {

// The parts of a location text: the path first, then the volume codes.
std::vector<CString> SplitLocationText(const CString& location)
{
    std::vector<CString> parts;
    int start = 0;
    for (;;) {
        const int bar = location.Find(L'|', start);
        parts.push_back(bar < 0 ? location.Mid(start) : location.Mid(start, bar - start));
        if (bar < 0)
            return parts;
        start = bar + 1;
    }
}

// Writes what arrives into the target; the first failed write stops the transfer.
class DownloadTargetFile {
public:
    explicit DownloadTargetFile(const CString& path) : m_path(path)
    {
        m_open = m_file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary) != FALSE;
    }
    ~DownloadTargetFile()
    {
        if (m_open)
            m_file.Close();
        if (!m_kept)
            DeleteFile(m_path);
    }
    DownloadTargetFile(const DownloadTargetFile&) = delete;
    DownloadTargetFile& operator=(const DownloadTargetFile&) = delete;

    bool IsOpen() const { return m_open; }
    bool Write(const void* bytes, size_t length)
    {
        try {
            m_file.Write(bytes, static_cast<UINT>(length));
        } catch (...) {
            m_failed = true;
        }
        m_written += m_failed ? 0 : static_cast<long long>(length);
        return !m_failed;
    }
    long long Written() const { return m_written; }
    // The file stays only when the caller says the download is whole.
    void Keep() { m_kept = !m_failed; }

private:
    CString m_path;
    CFile m_file;
    bool m_open = false;
    bool m_failed = false;
    bool m_kept = false;
    long long m_written = 0;
};

} // namespace filedownloader

int CVFileDownloader::Download(CString location, CString /*login*/, CString target, int, int, int flag)
{
    if (flag != 0 || target.IsEmpty())
        return 0;
    if (FetchLocation(location, target))
        return 1;
    // What an earlier download left at the target is no copy of this file.
    DeleteFile(target);
    return 0;
}

bool CVFileDownloader::FetchLocation(const CString& location, const CString& target)
{
    auto* profile = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    if (profile == nullptr) {
        ZeltoTraceEx(L"[ CVFileDownloader ] No information from the server: nothing downloaded\n");
        return false;
    }
    const std::vector<CString> parts = filedownloader::SplitLocationText(location);
    const CString path = parts.front();
    if (path.IsEmpty() || !IsPathUnderVolumeRoot(path)) {
        ZeltoTraceEx(L"[ CVFileDownloader ] The location names no path under its volume\n");
        return false;
    }
    for (size_t i = 1; i < parts.size(); ++i) {
        if (!parts[i].IsEmpty() && FetchFromVolume(profile, parts[i], path, target))
            return true;
    }
    return false;
}

bool CVFileDownloader::FetchFromVolume(IXInfoFromServer* profile, const CString& code, const CString& path,
                                       const CString& target)
{
    const CString root = profile->GetVolumeRootPath(code, CString());
    if (root.IsEmpty())
        return false;
    CString user;
    CString password;
    profile->GetVolumeLogin(code, user, password, CString());
    const bool share = !profile->GetVolumeShareName(code, CString()).IsEmpty() &&
                       profile->IsShareAccessEnabled() != 0 && profile->IsShareAccessAllowed() != 0;
    const bool done = share ? FetchFromShare(root + path, user, password, target)
                            : FetchFromWeb(root + path, user, password, target);
    CVShareLogin::Wipe(password);
    ZeltoTraceEx(L"[ CVFileDownloader ] Volume [%s] %s: %s\n", code.GetString(), share ? L"share" : L"web",
                 done ? L"downloaded" : L"failed");
    return done;
}

bool CVFileDownloader::FetchFromShare(const CString& sharePath, const CString& user, const CString& password,
                                      const CString& target) const
{
    CString windowsPath = sharePath;
    windowsPath.Replace(L"/", L"\\");
    const ShareLogin login{user, password, CString()};
    CShareFile file;
    int error = 0;
    if (!file.Open(windowsPath, login, m_nSharePort, &error))
        return false;
    filedownloader::DownloadTargetFile out(target);
    if (!out.IsOpen())
        return false;
    std::vector<BYTE> chunk(65536);
    for (;;) {
        const LONGLONG read = file.Read(chunk.data(), chunk.size());
        if (read < 0)
            return false;
        if (read == 0)
            break;
        if (!out.Write(chunk.data(), static_cast<size_t>(read)))
            return false;
    }
    const LONGLONG length = file.GetLength();
    if (length >= 0 && length != out.Written())
        return false;
    out.Keep();
    return true;
}

bool CVFileDownloader::FetchFromWeb(const CString& url, const CString& user, const CString& password,
                                    const CString& target) const
{
    filedownloader::DownloadTargetFile out(target);
    if (!out.IsOpen())
        return false;
    HttpGetOptions options;
    options.caFile = m_strCAFile;
    options.user = user;
    options.password = password;
    options.connectTimeoutMs = m_nTimeoutMs;
    options.stallTimeoutMs = m_nTimeoutMs;
    const HttpGetResult answer =
        HttpGet(url, -1, -1, options, [&out](const void* bytes, size_t length) { return out.Write(bytes, length); });
    CVShareLogin::Wipe(options.password);
    if (answer.refusedLogin)
        ZeltoTraceEx(L"[ CVFileDownloader ] A login is sent only over https: no request made\n");
    // Only a whole answer of the file itself counts: a partial or cut body is no copy.
    if (!answer.answered || !answer.error.IsEmpty() || answer.status != 200 || answer.timedOut || answer.cancelled)
        return false;
    if (answer.contentLength >= 0 && answer.contentLength != out.Written())
        return false;
    out.Keep();
    return true;
}
