#include "utility/VyxFtp.h"

#include "common/VyxCallBack.h"
#include "common/VyxGF.h"
#include "common/VyxResult.h"

#include "base/CodePage.h"
#include "base/File.h"
#include "base/FileException.h"
#include "base/NewFile.h"
#include "base/PrivateFolder.h"
#include "inet/FtpClient.h"

#include <cstdio>
#include <filesystem>

#include <sys/stat.h>

namespace {

// The owner alone reads and writes a part file.
constexpr DWORD kPartFileMode = 0600;

constexpr UINT kFtpBlock = 4096;
constexpr DWORD kFtpTransferText = 1;

std::string NarrowFtpPath(const CString& path)
{
    return base::ToNarrow(path.GetString(), CP_UTF8);
}

// The address as it may be logged: no user or password.
CString AddressWithoutLogin(const CString& address)
{
    const int scheme = address.Find(L"://");
    if (scheme < 0)
        return address;
    const int hostStart = scheme + 3;
    int hostEnd = address.Find(L'/', hostStart);
    if (hostEnd < 0)
        hostEnd = address.GetLength();
    const CString authority = address.Mid(hostStart, hostEnd - hostStart);
    const int at = authority.ReverseFind(L'@');
    if (at < 0)
        return address;
    return address.Left(hostStart) + authority.Mid(at + 1) + address.Mid(hostEnd);
}

// A name a server listed may become a local file name only when it is one plain name.
bool IsPlainListedName(const CString& name)
{
    if (name.IsEmpty() || name == L"." || name == L"..")
        return false;
    for (int i = 0; i < name.GetLength(); ++i)
        if (name[i] == L'/' || name[i] == L'\\' || name[i] == 0)
            return false;
    return name.Find(L"..") < 0 && VyxGF::IsValidFileName(name);
}

bool StaysInside(const CString& folder, const CString& path)
{
    namespace fs = std::filesystem;
    const fs::path base = fs::path(NarrowFtpPath(folder)).lexically_normal();
    const fs::path full = fs::path(NarrowFtpPath(path)).lexically_normal();
    const fs::path parent = full.parent_path();
    return (parent == base || parent / "" == base || parent == base / "") && full.filename() != "..";
}

int PercentOf(LONGLONG done, LONGLONG size)
{
    return size > 0 ? static_cast<int>(done * 100 / size) : 100;
}

// The temporary name beside the target that a download writes until it is complete.
CString NewPartFile(const CString& target)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const CString name = VyxGF::FormatString(L"%s.part%d", static_cast<LPCTSTR>(target), attempt);
        if (WriteNewFile(name, "", 0, kPartFileMode))
            return name;
    }
    return CString();
}

void GiveUsualMode(const CString& path)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(NarrowFtpPath(path).c_str(), 0666 & ~mask);
}

} // namespace

VyxFtp::VyxFtp(VyxLog* parent, int inheritPrefix, LPCTSTR prefix)
    : VyxLog(parent, inheritPrefix, prefix), m_pClient(std::make_unique<CFtpClient>())
{
    // The program's folder is read-only here: downloads go below the user's data folder.
    const CString data = UserDataFolder();
    m_strLocalDir = data.IsEmpty() ? CString() : VyxGF::MakePath(data, L"VyxFtp_Download");
}

VyxFtp::~VyxFtp()
{
    Disconnect();
}

int VyxFtp::Refuse(int code, LPCTSTR comment, LPCTSTR function, int line)
{
    SetLog(Vyx_LOG_ERROR, Vyx_LOGCAT_VYX, code, VyxResult::GetResultString(code), comment, CString(__FILE__), function,
           line, 1);
    return code;
}

int VyxFtp::ServerFailure(int code, int category, const FtpStatus& status, LPCTSTR comment, LPCTSTR function, int line)
{
    CString text = status.error;
    if (status.noTls)
        text = L"The server offers no TLS: the login was not sent. " + text;
    SetLog(Vyx_LOG_ERROR, category, static_cast<int>(status.reply), text, comment, CString(__FILE__), function, line,
           1);
    return code;
}

void VyxFtp::SetLocalDir(LPCTSTR folder)
{
    if (VyxGF::IsValidPathName(folder))
        m_strLocalDir = folder;
}

int VyxFtp::Connect(LPCTSTR address, LPCTSTR user, LPCTSTR password, int port)
{
    const CString text(address ? address : L"");
    CString trimmed = text;
    trimmed.Trim();
    const CString logged = AddressWithoutLogin(trimmed);
    if (trimmed.IsEmpty())
        return Refuse(-502, logged, L"VyxFtp::Connect", __LINE__);
    const int scheme = trimmed.Find(L"://");
    if (scheme <= 0)
        return Refuse(-502, logged, L"VyxFtp::Connect", __LINE__);
    CString service = trimmed.Left(scheme);
    const int hostStart = scheme + 3;
    int hostEnd = hostStart;
    while (hostEnd < trimmed.GetLength() && trimmed[hostEnd] != L'/')
        ++hostEnd;
    CString server = trimmed.Mid(hostStart, hostEnd - hostStart);
    const int at = server.ReverseFind(L'@');
    if (at >= 0)
        server = server.Mid(at + 1);
    if (!server.IsEmpty() && server[0] == L'[') {
        const int close = server.Find(L']');
        server = close > 0 ? server.Mid(1, close - 1) : CString();
    } else if (server.Find(L':') >= 0) {
        server = server.Left(server.Find(L':'));
    }
    if (service.CompareNoCase(L"ftp") != 0 || server.IsEmpty())
        return Refuse(-516, logged, L"VyxFtp::Connect", __LINE__);
    Disconnect();
    FtpOptions options;
    options.caFile = m_strCAFile;
    const FtpStatus status = m_pClient->Connect(server, port, user ? user : L"", password ? password : L"", options);
    if (!status.ok)
        return ServerFailure(-500, Vyx_LOGCAT_WINAPI, status, logged, L"VyxFtp::Connect", __LINE__);
    m_bConnected = 1;
    m_strServerName = server;
    return 0;
}

void VyxFtp::Disconnect()
{
    m_Listing.clear();
    m_bListing = 0;
    m_pClient->Disconnect();
    m_strRemoteDir.Empty();
    m_strServerName.Empty();
    m_bConnected = 0;
    m_bProcessing = 0;
}

CString VyxFtp::GetAbsolutePath(LPCTSTR path) const
{
    CString result(path ? path : L"");
    result.Replace(L'\\', L'/');
    if (result == L"..") {
        const int slash = m_strRemoteDir.ReverseFind(L'/');
        return slash > 0 ? m_strRemoteDir.Left(slash) : CString(L"/");
    }
    if (!result.IsEmpty() && result[0] == L'/')
        return result;
    return m_strRemoteDir + L"/" + result;
}

CString VyxFtp::RemotePathOf(LPCTSTR name) const
{
    return m_strRemoteDir + L"/" + name;
}

int VyxFtp::SetRemoteDir(LPCTSTR path)
{
    if (!VyxGF::IsValidPathName(path))
        return Refuse(-101, path, L"VyxFtp::SetRemoteDir", __LINE__);
    if (!m_bConnected)
        return Refuse(-503, L"", L"VyxFtp::SetRemoteDir", __LINE__);
    const CString resolved = GetAbsolutePath(path);
    // Server folders are told apart by case.
    if (resolved == m_strRemoteDir)
        return 0;
    CString current;
    const FtpStatus status = m_pClient->ChangeDir(resolved, current);
    if (!status.ok)
        return ServerFailure(-101, Vyx_LOGCAT_VYX, status, resolved, L"VyxFtp::SetRemoteDir", __LINE__);
    m_strRemoteDir = current == L"/" ? CString() : current;
    return 0;
}

int VyxFtp::MoveUpDir()
{
    return SetRemoteDir(GetAbsolutePath(L".."));
}

int VyxFtp::GetFirstItem(VyxFtpItem& item)
{
    if (!m_bConnected) {
        Refuse(-103, L"NET_DISCONNECT", L"VyxFtp::GetFirstItem", __LINE__);
        return 0;
    }
    m_Listing.clear();
    m_bListing = 0;
    const FtpStatus status = m_pClient->List(m_strRemoteDir.IsEmpty() ? CString(L"/") : m_strRemoteDir, m_Listing);
    if (!status.ok) {
        ServerFailure(0, Vyx_LOGCAT_WINAPI, status, L"FIND_FILE", L"VyxFtp::GetFirstItem", __LINE__);
        m_Listing.clear();
        return 0;
    }
    m_bListing = 1;
    m_nListingNext = 0;
    return GetNextItem(item);
}

int VyxFtp::GetNextItem(VyxFtpItem& item)
{
    if (!m_bConnected || !m_bListing) {
        Refuse(-103, L"NEED_FIRST", L"VyxFtp::GetNextItem", __LINE__);
        return 0;
    }
    while (m_nListingNext < m_Listing.size() &&
           (m_Listing[m_nListingNext].name == L"." || m_Listing[m_nListingNext].name == L".."))
        ++m_nListingNext;
    if (m_nListingNext >= m_Listing.size()) {
        m_bListing = 0;
        m_Listing.clear();
        return 0;
    }
    const FtpEntry& entry = m_Listing[m_nListingNext++];
    item.m_strName = entry.name;
    item.m_nSize = entry.size;
    item.m_nKind = entry.folder ? 2 : 1;
    item.m_Time = CTime(static_cast<std::int64_t>(entry.modified));
    while (m_nListingNext < m_Listing.size() &&
           (m_Listing[m_nListingNext].name == L"." || m_Listing[m_nListingNext].name == L".."))
        ++m_nListingNext;
    if (m_nListingNext < m_Listing.size())
        return 1;
    m_bListing = 0;
    m_Listing.clear();
    return 0;
}

int VyxFtp::CheckItemName(LPCTSTR name, LPCTSTR function, int line)
{
    if (!VyxGF::IsValidFileName(name))
        return Refuse(-101, name, function, line);
    if (!m_bConnected)
        return Refuse(-503, L"", function, line);
    return 0;
}

int VyxFtp::RunCommands(const std::vector<CString>& commands, int failure, int category, const CString& comment,
                        LPCTSTR function, int line)
{
    const FtpStatus status = m_pClient->Commands(commands);
    return status.ok ? 0 : ServerFailure(failure, category, status, comment, function, line);
}

int VyxFtp::CreateFileW(LPCTSTR name)
{
    if (const int refused = CheckItemName(name, L"VyxFtp::CreateFileW", __LINE__))
        return refused;
    const CString path = RemotePathOf(name);
    const FtpStatus status = m_pClient->Upload(path, true, [](void*, size_t) { return 0L; });
    if (status.ok)
        return 0;
    return ServerFailure(status.connectionError ? -202 : -511, Vyx_LOGCAT_WINAPI, status, path, L"VyxFtp::CreateFileW",
                         __LINE__);
}

int VyxFtp::DeleteFileW(LPCTSTR name)
{
    if (const int refused = CheckItemName(name, L"VyxFtp::DeleteFileW", __LINE__))
        return refused;
    const CString path = RemotePathOf(name);
    return RunCommands({L"DELE " + path}, -201, Vyx_LOGCAT_WINAPI, path, L"VyxFtp::DeleteFileW", __LINE__);
}

int VyxFtp::RenameFile(LPCTSTR oldName, LPCTSTR newName)
{
    if (const int refused = CheckItemName(oldName, L"VyxFtp::RenameFile", __LINE__))
        return refused;
    if (const int refused = CheckItemName(newName, L"VyxFtp::RenameFile", __LINE__))
        return refused;
    const CString path = RemotePathOf(oldName);
    return RunCommands({L"RNFR " + path, L"RNTO " + RemotePathOf(newName)}, -206, Vyx_LOGCAT_WINAPI, path,
                       L"VyxFtp::RenameFile", __LINE__);
}

int VyxFtp::CreateDir(LPCTSTR name, int enter)
{
    if (const int refused = CheckItemName(name, L"VyxFtp::CreateDir", __LINE__))
        return refused;
    const CString path = RemotePathOf(name);
    const int result = RunCommands({L"MKD " + path}, -300, Vyx_LOGCAT_VYX, path, L"VyxFtp::CreateDir", __LINE__);
    if (result == 0 && enter)
        return SetRemoteDir(path);
    return result;
}

int VyxFtp::DeleteDir(LPCTSTR name)
{
    if (const int refused = CheckItemName(name, L"VyxFtp::DeleteDir", __LINE__))
        return refused;
    const CString path = RemotePathOf(name);
    return RunCommands({L"RMD " + path}, -301, Vyx_LOGCAT_VYX, path, L"VyxFtp::DeleteDir", __LINE__);
}

int VyxFtp::RenameDir(LPCTSTR oldName, LPCTSTR newName)
{
    if (const int refused = CheckItemName(oldName, L"VyxFtp::RenameDir", __LINE__))
        return refused;
    if (const int refused = CheckItemName(newName, L"VyxFtp::RenameDir", __LINE__))
        return refused;
    const CString path = RemotePathOf(oldName);
    return RunCommands({L"RNFR " + path, L"RNTO " + RemotePathOf(newName)}, -304, Vyx_LOGCAT_VYX, path,
                       L"VyxFtp::RenameDir", __LINE__);
}

int VyxFtp::Report(Transfer& transfer)
{
    if (!transfer.callback)
        return 0;
    transfer.notify.lParam = reinterpret_cast<LONG_PTR>(&transfer.progress);
    return transfer.callback->CallBack(transfer.notify);
}

// A file that is kept: the skip question, then the totals advanced past it.
int VyxFtp::SkipExisting(Transfer& transfer)
{
    if (!transfer.callback)
        return 0;
    __Vyx_NOTIFY question;
    question.nParam = 0;
    question.lParam = reinterpret_cast<LONG_PTR>(&transfer.progress);
    if (transfer.callback->CallBack(question) == 2)
        return 2;
    __Vyx_PROGRESS& p = transfer.progress;
    p.nTotalDone += p.nFileSize;
    p.nTotalPercent = PercentOf(p.nTotalDone, p.nTotalSize);
    Report(transfer);
    return 0;
}

int VyxFtp::UploadOne(const CString& localFile, const CString& remotePath, int overwrite, DWORD type,
                      Transfer& transfer)
{
    CFile file;
    if (!file.Open(localFile, CFile::modeRead | CFile::shareDenyWrite))
        return Refuse(-202, localFile, L"VyxFtp::PutFileEx", __LINE__);
    __Vyx_PROGRESS& p = transfer.progress;
    if (transfer.callback) {
        p.strFile = localFile;
        p.nFileSize = static_cast<LONGLONG>(file.GetLength());
        p.nFileDone = 0;
        p.nFilePercent = 0;
    }
    unsigned long long existing = 0;
    const FtpStatus exists = m_pClient->Size(remotePath, existing);
    if (!exists.ok && exists.connectionError) {
        // Whether the file is there is not known: nothing is written over.
        return ServerFailure(-202, Vyx_LOGCAT_WINAPI, exists, remotePath, L"VyxFtp::PutFileEx", __LINE__);
    }
    if (exists.ok && !overwrite)
        return SkipExisting(transfer);

    bool cancelled = false;
    bool localError = false;
    const FtpStatus sent = m_pClient->Upload(remotePath, type == kFtpTransferText, [&](void* buffer, size_t capacity) {
        if (cancelled || localError)
            return -1L;
        UINT got = 0;
        try {
            got = file.Read(buffer, static_cast<UINT>(std::min<size_t>(capacity, kFtpBlock)));
        } catch (const CFileException&) {
            localError = true;
            return -1L;
        }
        if (got > 0 && transfer.callback) {
            p.nTotalDone += got;
            p.nFileDone += got;
            p.nTotalPercent = PercentOf(p.nTotalDone, p.nTotalSize);
            p.nFilePercent = PercentOf(p.nFileDone, p.nFileSize);
            if (Report(transfer) == 2) {
                // The block reported goes out; the transfer stops before the next.
                cancelled = true;
            }
        }
        return static_cast<long>(got);
    });
    file.Abort();
    if (sent.ok && !cancelled)
        return 0;
    if (cancelled || localError) {
        // What was sent is no file: it goes again.
        m_pClient->Commands({L"DELE " + remotePath});
        if (localError)
            return Refuse(-202, localFile, L"VyxFtp::PutFileEx", __LINE__);
        return 2;
    }
    return ServerFailure(sent.connectionError ? -202 : -511, Vyx_LOGCAT_WINAPI, sent, remotePath, L"VyxFtp::PutFileEx",
                         __LINE__);
}

int VyxFtp::DownloadOne(const CString& remotePath, const CString& localPath, int overwrite, DWORD type,
                        Transfer& transfer)
{
    __Vyx_PROGRESS& p = transfer.progress;
    if (transfer.callback) {
        unsigned long long size = 0;
        m_pClient->Size(remotePath, size);
        p.strFile = remotePath;
        p.nFileSize = static_cast<LONGLONG>(size);
        p.nFileDone = 0;
        p.nFilePercent = 0;
    }
    if (!overwrite && VyxGF::IsExist(localPath))
        return SkipExisting(transfer);
    CString folder = VyxGF::ExtractDir(localPath);
    VyxGF::DelPathSep(folder);
    if (!folder.IsEmpty() && !VyxGF::IsDir(folder)) {
        const int made = VyxGF::CreateDir(folder);
        if (made < 0)
            return Refuse(made, folder, L"VyxFtp::GetFileEx", __LINE__);
    }
    // Written under a name of its own until complete: a cancel or a failure leaves no partial file.
    const CString part = NewPartFile(localPath);
    CFile file;
    if (part.IsEmpty() || !file.Open(part, CFile::modeWrite)) {
        if (!part.IsEmpty())
            VyxGF::DeleteFileW(part, 0);
        return Refuse(-202, localPath, L"VyxFtp::GetFileEx", __LINE__);
    }
    bool cancelled = false;
    bool localError = false;
    const FtpStatus got =
        m_pClient->Download(remotePath, type == kFtpTransferText, [&](const void* bytes, size_t count) {
            try {
                file.Write(bytes, static_cast<UINT>(count));
            } catch (const CFileException&) {
                localError = true;
                return false;
            }
            if (!transfer.callback)
                return true;
            // Reported per block of 4096 bytes, however the data arrive.
            const auto* data = static_cast<const char*>(bytes);
            (void)data;
            for (size_t done = 0; done < count;) {
                const size_t block = std::min<size_t>(kFtpBlock, count - done);
                done += block;
                p.nTotalDone += static_cast<LONGLONG>(block);
                p.nFileDone += static_cast<LONGLONG>(block);
                p.nTotalPercent = PercentOf(p.nTotalDone, p.nTotalSize);
                p.nFilePercent = PercentOf(p.nFileDone, p.nFileSize);
                if (Report(transfer) == 2) {
                    cancelled = true;
                    return false;
                }
            }
            return true;
        });
    try {
        file.Close();
    } catch (const CFileException&) {
        localError = true;
    }
    if (!got.ok || cancelled || localError) {
        VyxGF::DeleteFileW(part, 0);
        if (cancelled)
            return 2;
        if (localError)
            return Refuse(-202, localPath, L"VyxFtp::GetFileEx", __LINE__);
        return ServerFailure(got.connectionError ? -202 : -511, Vyx_LOGCAT_WINAPI, got, remotePath,
                             L"VyxFtp::GetFileEx", __LINE__);
    }
    if (std::rename(NarrowFtpPath(part).c_str(), NarrowFtpPath(localPath).c_str()) != 0) {
        VyxGF::DeleteFileW(part, 0);
        return Refuse(-202, localPath, L"VyxFtp::GetFileEx", __LINE__);
    }
    GiveUsualMode(localPath);
    return 0;
}

int VyxFtp::PutFileEx(LPCTSTR localFile, LPCTSTR remoteName, int overwrite, DWORD type, VyxCallBack* callback)
{
    if (!VyxGF::IsFile(localFile))
        return Refuse(-210, localFile, L"VyxFtp::PutFileEx", __LINE__);
    if (!m_bConnected)
        return Refuse(-503, L"", L"VyxFtp::PutFileEx", __LINE__);
    const CString name = VyxGF::IsValidFileName(remoteName) ? CString(remoteName) : VyxGF::ExtractName(localFile, 1);
    Transfer transfer;
    transfer.callback = callback;
    transfer.notify.nParam = 1;
    transfer.progress.nTotalCount = 1;
    transfer.progress.nCurrentIndex = 1;
    transfer.progress.nTotalSize = VyxGF::GetFileSize(localFile);
    m_bProcessing = 1;
    const int result = UploadOne(localFile, RemotePathOf(name), overwrite, type, transfer);
    m_bProcessing = 0;
    return result;
}

int VyxFtp::PutFile(LPCTSTR localFile, int overwrite, DWORD type, VyxCallBack* callback)
{
    return PutFileEx(localFile, nullptr, overwrite, type, callback);
}

int VyxFtp::GetFileEx(LPCTSTR remoteFile, LPCTSTR localPath, int overwrite, DWORD type, VyxCallBack* callback)
{
    if (!m_bConnected)
        return Refuse(-503, L"", L"VyxFtp::GetFileEx", __LINE__);
    const CString local =
        VyxGF::IsValidPathName(localPath) ? CString(localPath) : VyxGF::MakePath(m_strLocalDir, remoteFile);
    if (!VyxGF::IsValidPathName(local))
        return Refuse(-101, local, L"VyxFtp::GetFileEx", __LINE__);
    CString folder = VyxGF::ExtractDir(local);
    VyxGF::DelPathSep(folder);
    if (!folder.IsEmpty() && !VyxGF::IsDir(folder) && VyxGF::CreateDir(folder) < 0)
        return Refuse(-300, folder, L"VyxFtp::GetFileEx", __LINE__);
    const CString remote = GetAbsolutePath(remoteFile);
    Transfer transfer;
    transfer.callback = callback;
    transfer.notify.nParam = 1;
    transfer.progress.nTotalCount = 1;
    transfer.progress.nCurrentIndex = 1;
    unsigned long long size = 0;
    m_pClient->Size(remote, size);
    transfer.progress.nTotalSize = static_cast<LONGLONG>(size);
    m_bProcessing = 1;
    const int result = DownloadOne(remote, local, overwrite, type, transfer);
    m_bProcessing = 0;
    return result;
}

int VyxFtp::GetFile(LPCTSTR remoteFile, int overwrite, DWORD type, VyxCallBack* callback)
{
    return GetFileEx(remoteFile, nullptr, overwrite, type, callback);
}

int VyxFtp::PutDirEx(LPCTSTR localFolder, LPCTSTR remoteName, int overwrite, DWORD type, VyxCallBack* callback)
{
    if (!VyxGF::IsDir(localFolder))
        return Refuse(-306, localFolder, L"VyxFtp::PutDirEx", __LINE__);
    if (!m_bConnected)
        return Refuse(-503, L"", L"VyxFtp::PutDirEx", __LINE__);
    CString folder(localFolder);
    VyxGF::DelPathSep(folder);
    const CString name = VyxGF::IsValidFileName(remoteName) ? CString(remoteName) : VyxGF::ExtractName(folder, 1);
    CStringArray files;
    VyxGF::GetDirFiles(folder, L"*", &files, 0, 1);
    Transfer transfer;
    transfer.callback = callback;
    transfer.notify.nParam = 1;
    transfer.progress.nTotalCount = static_cast<int>(files.GetSize());
    for (int i = 0; i < files.GetSize(); ++i)
        transfer.progress.nTotalSize += VyxGF::GetFileSize(files[i]);
    m_bProcessing = 1;
    int result = 0;
    for (int i = 0; i < files.GetSize() && result == 0; ++i) {
        if (callback)
            ++transfer.progress.nCurrentIndex;
        result =
            UploadOne(files[i], RemotePathOf(name) + L"/" + VyxGF::ExtractName(files[i], 1), overwrite, type, transfer);
    }
    m_bProcessing = 0;
    return result;
}

int VyxFtp::PutDir(LPCTSTR localFolder, int overwrite, DWORD type, VyxCallBack* callback)
{
    return PutDirEx(localFolder, nullptr, overwrite, type, callback);
}

int VyxFtp::GetDirEx(LPCTSTR remoteFolder, LPCTSTR localFolder, int overwrite, DWORD type, VyxCallBack* callback)
{
    if (!m_bConnected)
        return Refuse(-503, L"", L"VyxFtp::GetDirEx", __LINE__);
    const CString previous = m_strRemoteDir;
    CString local =
        VyxGF::IsValidPathName(localFolder) ? CString(localFolder) : VyxGF::MakePath(m_strLocalDir, remoteFolder);
    VyxGF::DelPathSep(local);
    if (!VyxGF::IsDir(local) && VyxGF::CreateDir(local) < 0)
        return Refuse(-300, local, L"VyxFtp::GetDirEx", __LINE__);
    int result = SetRemoteDir(remoteFolder);
    if (result != 0)
        return result;
    std::vector<FtpEntry> entries;
    const FtpStatus listed = m_pClient->List(m_strRemoteDir.IsEmpty() ? CString(L"/") : m_strRemoteDir, entries);
    if (!listed.ok)
        result = ServerFailure(-511, Vyx_LOGCAT_WINAPI, listed, m_strRemoteDir, L"VyxFtp::GetDirEx", __LINE__);
    Transfer transfer;
    transfer.callback = callback;
    transfer.notify.nParam = 2;
    std::vector<const FtpEntry*> files;
    for (const FtpEntry& entry : entries) {
        if (entry.folder || entry.name == L"." || entry.name == L"..")
            continue;
        const CString target = VyxGF::MakePath(local, entry.name);
        if (!IsPlainListedName(entry.name) || !StaysInside(local, target)) {
            // A listed name that is no plain file name would write elsewhere than the folder.
            SetLog(Vyx_LOG_WARNING, Vyx_LOGCAT_VYX, -101, L"A listed name that is no plain file name was skipped",
                   entry.name, CString(__FILE__), L"VyxFtp::GetDirEx", __LINE__, 1);
            continue;
        }
        files.push_back(&entry);
        transfer.progress.nTotalSize += static_cast<LONGLONG>(entry.size);
    }
    transfer.progress.nTotalCount = static_cast<int>(files.size());
    m_bProcessing = 1;
    for (size_t i = 0; i < files.size() && result == 0; ++i) {
        if (callback)
            ++transfer.progress.nCurrentIndex;
        result = DownloadOne(RemotePathOf(files[i]->name), VyxGF::MakePath(local, files[i]->name), overwrite, type,
                             transfer);
    }
    if (previous.IsEmpty())
        m_strRemoteDir.Empty();
    else
        SetRemoteDir(previous);
    m_bProcessing = 0;
    return result;
}

int VyxFtp::GetDir(LPCTSTR remoteFolder, int overwrite, DWORD type, VyxCallBack* callback)
{
    return GetDirEx(remoteFolder, nullptr, overwrite, type, callback);
}
