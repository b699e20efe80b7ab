// A small FTP client of the clinical programs: remote folders, listings, single files and the
// files of one folder up or down, with progress and cancel through a VyxCallBack. The login
// and the data always travel inside TLS (explicit FTPS) to a server whose certificate and name
// are verified; a server without TLS is refused. Failures are logged and returned as result
// codes; 2 means cancelled.
#pragma once

#include "utility/SaltrekExport.h"
#include "utility/VyxFtpItem.h"

#include "common/VyxLog.h"
#include "common/VyxTypes.h"

#include "base/CString.h"

#include <memory>
#include <vector>

class CFtpClient;
struct FtpEntry;
struct FtpStatus;
class VyxCallBack;

class SALTREK_EXPORT VyxFtp : public VyxLog {
public:
    explicit VyxFtp(VyxLog* parent = nullptr, int inheritPrefix = 1, LPCTSTR prefix = nullptr);
    ~VyxFtp() override;
    VyxFtp(const VyxFtp&) = delete;
    VyxFtp& operator=(const VyxFtp&) = delete;

    int Connect(LPCTSTR address, LPCTSTR user, LPCTSTR password, int port);
    void Disconnect();
    int IsConnected() const { return m_bConnected; }
    int IsProcessing() const { return m_bProcessing; }
    CString GetServerName() const { return m_strServerName; }
    CString GetLocalDir() const { return m_strLocalDir; }
    CString GetRemoteDir() const { return m_strRemoteDir; }
    void SetLocalDir(LPCTSTR folder);
    // The certificate authorities (PEM file) the server's certificate must chain to; empty for
    // the system's store.
    void SetCAFile(LPCTSTR path) { m_strCAFile = path ? path : L""; }

    int SetRemoteDir(LPCTSTR path);
    int MoveUpDir();
    int GetFirstItem(VyxFtpItem& item);
    int GetNextItem(VyxFtpItem& item);

    int CreateFileW(LPCTSTR name);
    int DeleteFileW(LPCTSTR name);
    int RenameFile(LPCTSTR oldName, LPCTSTR newName);
    int CreateDir(LPCTSTR name, int enter);
    int DeleteDir(LPCTSTR name);
    int RenameDir(LPCTSTR oldName, LPCTSTR newName);

    int PutFileEx(LPCTSTR localFile, LPCTSTR remoteName, int overwrite, DWORD type, VyxCallBack* callback);
    int PutFile(LPCTSTR localFile, int overwrite, DWORD type, VyxCallBack* callback);
    int GetFileEx(LPCTSTR remoteFile, LPCTSTR localPath, int overwrite, DWORD type, VyxCallBack* callback);
    int GetFile(LPCTSTR remoteFile, int overwrite, DWORD type, VyxCallBack* callback);
    int PutDirEx(LPCTSTR localFolder, LPCTSTR remoteName, int overwrite, DWORD type, VyxCallBack* callback);
    int PutDir(LPCTSTR localFolder, int overwrite, DWORD type, VyxCallBack* callback);
    int GetDirEx(LPCTSTR remoteFolder, LPCTSTR localFolder, int overwrite, DWORD type, VyxCallBack* callback);
    int GetDir(LPCTSTR remoteFolder, int overwrite, DWORD type, VyxCallBack* callback);

    // Backslashes become "/"; ".." is the parent of the remote folder; a relative path joins it.
    CString GetAbsolutePath(LPCTSTR path) const;

protected:
    struct Transfer {
        VyxCallBack* callback = nullptr;
        __Vyx_NOTIFY notify;
        __Vyx_PROGRESS progress;
    };

    int UploadOne(const CString& localFile, const CString& remotePath, int overwrite, DWORD type, Transfer& transfer);
    int DownloadOne(const CString& remotePath, const CString& localPath, int overwrite, DWORD type, Transfer& transfer);

private:
    int Refuse(int code, LPCTSTR comment, LPCTSTR function, int line);
    int ServerFailure(int code, int category, const FtpStatus& status, LPCTSTR comment, LPCTSTR function, int line);
    int CheckItemName(LPCTSTR name, LPCTSTR function, int line);
    int RunCommands(const std::vector<CString>& commands, int failure, int category, const CString& comment,
                    LPCTSTR function, int line);
    int SkipExisting(Transfer& transfer);
    int Report(Transfer& transfer);
    CString RemotePathOf(LPCTSTR name) const;

    std::unique_ptr<CFtpClient> m_pClient;
    std::vector<FtpEntry> m_Listing;
    size_t m_nListingNext = 0;
    int m_bListing = 0;
    int m_bConnected = 0;
    int m_bProcessing = 0;
    CString m_strLocalDir;
    CString m_strRemoteDir;
    CString m_strServerName;
    CString m_strCAFile;
};
