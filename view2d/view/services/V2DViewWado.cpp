// Single instances fetched from the archive's web server by WADO, and the OrthoView save-job
// files copied from its web share.
#include "view2d/V2DView.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ostrel/xDcmMaker.h"
#include "Ostrel/xDcmParser.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVUlvant.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/ObjectIds.h"
#include "inet/HttpUrl.h"
#include "view2d/LHttpClient.h"
#include "view2d/PlimsorEntry.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace v2dviewwado {

constexpr DWORD kReadBuffer = 32768;
// No instance the archive sends is this large; a longer body is refused, not buffered.
constexpr long long kMaxInstanceBytes = 1LL << 30;
constexpr size_t kMaxUidLength = 64;
// Read and write for everyone, as the user's umask allows.
constexpr mode_t kAnyoneReadWrite = 0666;

// The download file, created by the first chunk: an answer that fails before its body leaves
// no file behind. Chunks come at the read buffer's size and are written as they come.
struct DownloadFile {
    std::filesystem::path path;
    int fd = -1;
    long long count = 0;
    long long announced = 0;
    long long cap = kMaxInstanceBytes;
    bool refused = false;

    ~DownloadFile() { Close(); }
    // Ends the file at what was written; false when that or the close fails.
    bool Finish()
    {
        const bool cut = fd >= 0 && ::ftruncate(fd, static_cast<off_t>(count)) == 0;
        return Close() && cut;
    }
    bool Close()
    {
        const bool closed = fd < 0 || ::close(fd) == 0;
        fd = -1;
        return closed;
    }
    void Discard()
    {
        Close();
        std::error_code error;
        std::filesystem::remove(path, error);
    }
};

// An earlier file of that name is written over and cut to length at the end, never truncated
// first: a truncation waits for the earlier pages still being written out, and a fresh file
// after an unlink costs the file system a search for a free inode.
int OpenForOverwrite(const std::filesystem::path& path)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, v2dviewwado::kAnyoneReadWrite);
}

bool WriteWhole(int fd, const BYTE* bytes, size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

int ReceiveDownloadChunk(const BYTE* chunk, DWORD length, int first, int /*last*/, void* context, DWORD announced)
{
    auto* file = static_cast<DownloadFile*>(context);
    if (first != 0) {
        file->announced = announced;
        if (announced <= file->cap)
            file->fd = OpenForOverwrite(file->path);
    }
    file->count += length;
    if (file->fd < 0 || file->count > file->cap || (file->announced > 0 && file->count > file->announced)) {
        file->refused = true;
        return 0;
    }
    return WriteWhole(file->fd, chunk, length) ? 1 : 0;
}

// The download copied over the output (see OpenForOverwrite).
bool CopyDownload(const std::filesystem::path& from, const std::filesystem::path& to)
{
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return false;
    struct stat status {};
    const int target = ::fstat(source, &status) == 0 ? OpenForOverwrite(to) : -1;
    off_t copied = 0;
    while (target >= 0 && copied < status.st_size) {
        const ssize_t n = ::sendfile(target, source, &copied, static_cast<size_t>(status.st_size - copied));
        if (n <= 0 && !(n < 0 && errno == EINTR))
            break;
    }
    const bool whole = target >= 0 && copied == status.st_size && ::ftruncate(target, copied) == 0;
    const bool closed = target < 0 || ::close(target) == 0;
    ::close(source);
    return whole && closed;
}

std::filesystem::path FsPath(const CString& text)
{
    return std::filesystem::path(std::wstring(text.GetString()));
}

// The parsed file rewritten uncompressed as target; false, nothing at target, when it fails.
bool WriteUncompressedCopy(const CString& source, const CString& target)
{
    auto* app = static_cast<CDcmApp*>(GetHostObject(corbant::kGlobalDcmApp));
    if (app == nullptr)
        return false;
    CxDcmParser parser;
    if (parser.Initialize(app, source, 1) != DTM_SUCCESS || parser.GetHeader() == nullptr) {
        ZeltoTraceEx(L"storage: initialize failed (by ostrel)\n");
        return false;
    }
    CDcmObject* object = parser.GetHeader();
    _USER_SETTING_INFO settings;
    settings.strFileName = target;
    // Explicit VR keeps every value's type for the programs the copy is for.
    settings.nCompressionKind = DTX_EXPLICIT_VR_LITTLE_ENDIAN;
    CxDcmMaker maker;
    if (maker.MakeDcmObject(app, object, &settings, 0) != DTM_SUCCESS) {
        ZeltoTraceEx(L"storage: compression failed (by ostrel)");
        return false;
    }
    const CString written = target + L".part";
    object->RenameFile(written);
    if (object->WriteFile(*app) != DCM_SUCCESS) {
        ZeltoTraceEx(L"Fail to decompress.\r\n");
        std::error_code error;
        std::filesystem::remove(FsPath(written), error);
        return false;
    }
    std::error_code error;
    std::filesystem::rename(FsPath(written), FsPath(target), error);
    return !error;
}

} // namespace v2dviewwado

bool CV2DViewServices::IsRequestableUID(const CString& uid)
{
    if (uid.IsEmpty() || static_cast<size_t>(uid.GetLength()) > v2dviewwado::kMaxUidLength)
        return false;
    for (int i = 0; i < uid.GetLength(); ++i)
        if ((uid[i] < L'0' || uid[i] > L'9') && uid[i] != L'.')
            return false;
    return uid[0] != L'.' && uid.Find(L"..") < 0;
}

int CV2DView::GetDICOMFromServer(CString serverURL, CString wadoPath, CString objectUID, CString outputFolder,
                                 CString downloadFile, int decompress, const CString& caFile)
{
    namespace w = v2dviewwado;
    if (!CV2DViewServices::IsRequestableUID(objectUID)) {
        ZeltoTraceEx(L"CV2DView::GetDICOMFromServer : invalid object UID\n");
        return -1;
    }
    CString output;
    output.Format(L"%s/%s.dcm", static_cast<LPCWSTR>(outputFolder), static_cast<LPCWSTR>(objectUID));
    CLHttpClient client(w::kReadBuffer, 1);
    client.SetCAFile(caFile);
    HttpUrlParts url;
    if (!SplitHttpUrl(serverURL, url)) {
        ZeltoTraceEx(L"CV2DView::GetDICOMFromServer : ParseURL failed\n");
        return -1;
    }
    CString object;
    object.Format(L"%s?requestType=WADO&contentType=application/dicom&objectUID=%s", static_cast<LPCWSTR>(wadoPath),
                  static_cast<LPCWSTR>(objectUID));
    w::DownloadFile file;
    file.path = w::FsPath(downloadFile);
    if (client.Connect(url.server, url.port, CString(), CString()) == 0 ||
        client.Get(object, &file, &w::ReceiveDownloadChunk, url.secure ? CLHttpClient::kSecureFlag : 0) == 0 ||
        file.fd < 0) {
        file.Discard();
        ZeltoTraceEx(L"file download from quellar: getfile failed\n");
        ZeltoTraceEx(L"%s\n", static_cast<LPCWSTR>(client.GetLastError()));
        return -1;
    }
    if (!file.Finish()) {
        file.Discard();
        return -1;
    }
    ZeltoTraceEx(L"file download from quellar: getfile successful\n");
    if (decompress != 0)
        return w::WriteUncompressedCopy(downloadFile, output) ? 2 : -1;
    if (!w::CopyDownload(file.path, w::FsPath(output))) {
        ZeltoTraceEx(L" fail file copy to the orthoview \r\n");
        return -1;
    }
    return 2;
}

int CV2DView::DecompressDicomFile(const CString& path)
{
    return v2dviewwado::WriteUncompressedCopy(path, path) ? 1 : 0;
}

int CV2DView::GetOrthoViewSaveJobFiles(const CString& remoteFolder, const CString& localFolder)
{
    auto* server = static_cast<IXInfoFromServer*>(GetHostObject(corbant::kGlobalInfoFromServer));
    CString host, share, protocol;
    int timeout = 15;
    int use = 0;
    if (server != nullptr)
        server->GetOrthoViewSettings(host, share, protocol, timeout, use);
    if (use == 0 || host.IsEmpty() || share.IsEmpty() || protocol.IsEmpty()) {
        ZeltoTraceEx(L"[Orthoview] Fail UpdateOrthoParam() ");
        ZeltoTraceEx(L"[Orthoview Fail] HostName = %s\n", static_cast<LPCWSTR>(host));
        ZeltoTraceEx(L"[Orthoview Fail] ShareName = %s\n", static_cast<LPCWSTR>(share));
        ZeltoTraceEx(L"[Orthoview Fail] Protocol = %s\n", static_cast<LPCWSTR>(protocol));
        return -1;
    }
    auto* agent = static_cast<IVUlvant*>(GetHostViewerObject(corbant::kViewerUploadAgent));
    if (agent == nullptr)
        return -1;
    agent->Clear();
    agent->SetServer(host);
    agent->SetShare(share);
    agent->SetProtocol(protocol);
    agent->SetRemoteFolder(remoteFolder);
    std::vector<CString> files;
    int count = 0;
    if (agent->GetServerFileList(files, count) == 0) {
        ZeltoTraceEx(L"[Orthoview] Fail GetWebFileList() ");
        return -1;
    }
    for (const CString& name : files) {
        if (agent->DownloadFile(name, localFolder) == 0) {
            ZeltoTraceEx(L"[Orthoview] Fail WebFileDownload() ");
            return -1;
        }
    }
    return 2;
}
