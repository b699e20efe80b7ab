// A file on a network share, read over SMB. A share path is written as Windows writes it,
// \\host\share\folder\file, and becomes smb://host/share/folder/file; the login goes to the
// client through its authentication callback, never into the address, and is never traced.
#pragma once

#include "share/ShareExport.h"

#include "share/ShareSession.h"

#include "base/CString.h"
#include "base/Types.h"

#include <memory>

// The smb:// address of a share path ("\\host\share\path" or with "/"); empty when the text
// names no host and share. Every path segment is percent-encoded.
PLATFORM_SHARE_EXPORT CString ShareUrlFromPath(const CString& sharePath);

class PLATFORM_SHARE_EXPORT CShareFile {
public:
    // 445 unless a setting names another port.
    static constexpr int kDefaultPort = CShareSession::kDefaultPort;

    CShareFile();
    ~CShareFile();
    CShareFile(const CShareFile&) = delete;
    CShareFile& operator=(const CShareFile&) = delete;

    // Opens the file for reading; FALSE with an errno value (ENOENT, EACCES, EPERM, ...) in
    // error when it cannot be opened or the server refuses the login.
    BOOL Open(const CString& sharePath, const ShareLogin& login, int port, int* error);
    // The same in a session the caller keeps, which must outlive the open file.
    BOOL Open(CShareSession& session, const CString& sharePath, int* error);
    // Lists the share's root to check that the share answers the login; FALSE and the error.
    static BOOL Connect(const CString& sharePath, const ShareLogin& login, int port, int* error);
    // -1 when unknown.
    LONGLONG GetLength() const;
    BOOL Seek(LONGLONG offset);
    // Bytes read, 0 at the end, -1 on a failure.
    LONGLONG Read(void* buffer, size_t count);
    void Close();
    BOOL IsOpen() const;

private:
    struct OpenFile;
    std::unique_ptr<CShareSession> m_ownSession;
    std::unique_ptr<OpenFile> m_file;
};
