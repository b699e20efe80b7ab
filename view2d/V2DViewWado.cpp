// Single instances fetched from the archive's web server by WADO, and the OrthoView save-job
// files copied from its web share.
#include "view2d/V2DView.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ostrel/xDcmMaker.h"
#include "Ostrel/xDcmParser.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVUlvant.h"
#include "api/host/IXInfoFromServer.h"
#include "inet/HttpUrl.h"
#include "view2d/LHttpClient.h"
#include "view2d/PlimsorEntry.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace v2dviewwado {

constexpr DWORD kReadBuffer = 32768;
// No instance the archive sends is this large; a longer body is refused, not buffered.
constexpr long long kMaxInstanceBytes = 1LL << 30;
// The longest UID that DICOM allows.
constexpr size_t kMaxUidLength = 64;

// The download file, created by the first chunk: an answer that fails before its body leaves
// no file behind.
struct DownloadFile {
    std::filesystem::path path;
    // Null until the first chunk is accepted, so a null stream after the request also tells that
    // no body was stored.
    std::FILE* stream = nullptr;
    long long count = 0;
    // The body length given with the first chunk; 0 switches the comparison with it off.
    long long announced = 0;
    long long cap = kMaxInstanceBytes;
    bool refused = false;

    // Closes the handle on every way out but leaves the file on disk; removing it takes an
    // explicit Discard.
    ~DownloadFile() { Close(); }
    void Close()
    {
        if (stream != nullptr)
            std::fclose(stream);
        stream = nullptr;
    }
    void Discard()
    {
        // Closed first, because Windows does not remove a file that is still open this way. The
        // error code form keeps a file that was never created from raising an exception.
        Close();
        std::error_code error;
        std::filesystem::remove(path, error);
    }
};

// Takes one piece of the body; context is the DownloadFile of the request. 1 accepts the piece, 0
// reports it as refused or not fully written.
int ReceiveDownloadChunk(const BYTE* chunk, DWORD length, int first, int /*last*/, void* context, DWORD announced)
{
    auto* file = static_cast<DownloadFile*>(context);
    if (first != 0) {
        file->announced = announced;
        // An announced length above the cap leaves the stream null, so the test below refuses the
        // answer before a file is created.
        if (announced <= file->cap)
            file->stream = std::fopen(file->path.c_str(), "wb");
    }
    // Counted before the write, so the chunk that crosses a limit is not written. With 1000 bytes
    // announced, chunks of 600 and 500 make 1100 and the second is refused.
    file->count += length;
    if (file->stream == nullptr || file->count > file->cap || (file->announced > 0 && file->count > file->announced)) {
        file->refused = true;
        return 0;
    }
    return std::fwrite(chunk, 1, length, file->stream) == length ? 1 : 0;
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
    // The object comes from the parser and is not deleted here; the parser stays in scope until
    // the copy has been written.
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
    // Written beside the target first, for example a.dcm.part for a.dcm, so a failed write leaves
    // an existing target as it was. This also lets source and target be the same path, as
    // DecompressDicomFile passes them.
    const CString written = target + L".part";
    object->RenameFile(written);
    if (object->WriteFile(*app) != DCM_SUCCESS) {
        ZeltoTraceEx(L"Fail to decompress.\r\n");
        std::error_code error;
        std::filesystem::remove(FsPath(written), error);
        return false;
    }
    std::error_code error;
    // Replaces an existing target in one step. Both names lie in the same folder, so no data has
    // to be copied between volumes.
    std::filesystem::rename(FsPath(written), FsPath(target), error);
    return !error;
}

} // namespace v2dviewwado

// Accepts 1 to 64 digits and dots, without a leading dot or two dots in a row: 1.2.840 passes,
// while .1, 1..2 and 1/2 do not. The UID becomes part of a query and of a file name, where other
// characters could change the meaning of either.
bool CV2DView::IsRequestableUID(const CString& uid)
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
    // Must come before the output name and the request are built, as both contain the UID
    // unescaped.
    if (!IsRequestableUID(objectUID)) {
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
    // With the path /wado and the UID 1.2.3 this gives
    // /wado?requestType=WADO&contentType=application/dicom&objectUID=1.2.3.
    object.Format(L"%s?requestType=WADO&contentType=application/dicom&objectUID=%s", static_cast<LPCWSTR>(wadoPath),
                  static_cast<LPCWSTR>(objectUID));
    w::DownloadFile file;
    file.path = w::FsPath(downloadFile);
    // Evaluated in order, so nothing is requested without a connection. The stream test catches a
    // request that succeeds without delivering a body.
    if (client.Connect(url.server, url.port, CString(), CString()) == 0 ||
        client.Get(object, &file, &w::ReceiveDownloadChunk, url.secure ? CLHttpClient::kSecureFlag : 0) == 0 ||
        file.stream == nullptr) {
        file.Discard();
        ZeltoTraceEx(L"file download from quellar: getfile failed\n");
        ZeltoTraceEx(L"%s\n", static_cast<LPCWSTR>(client.GetLastError()));
        return -1;
    }
    // Flushed separately because Close drops the result of fclose; a full disk would otherwise go
    // unnoticed.
    const bool flushed = std::fflush(file.stream) == 0;
    // The file has to be complete and closed before the parser or the copy below opens it by name.
    file.Close();
    if (!flushed) {
        file.Discard();
        return -1;
    }
    ZeltoTraceEx(L"file download from quellar: getfile successful\n");
    // Both routes read the download and write a second file, so after a success the download is
    // still there for the caller.
    if (decompress != 0)
        return w::WriteUncompressedCopy(downloadFile, output) ? 2 : -1;
    std::error_code error;
    // Replaces an earlier copy of the same instance but does not create the output folder, which
    // must exist.
    std::filesystem::copy_file(file.path, w::FsPath(output), std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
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
    // Stays 0 without the server object, so that case ends in the same refusal as a switched-off
    // setting.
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
    // The agent is the host's object, not one made here, so its state is cleared before the new
    // settings. All four must be in place before the list is requested.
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
    // An empty list is no failure and gives 2. The first failed download ends the loop: if the
    // second of three fails, the first stays in the local folder and the answer is -1.
    for (const CString& name : files) {
        if (agent->DownloadFile(name, localFolder) == 0) {
            ZeltoTraceEx(L"[Orthoview] Fail WebFileDownload() ");
            return -1;
        }
    }
    return 2;
}
