// The local file a transfer writes: the bytes go to a name of its own beside the target, which
// takes the target's name only when the transfer is whole, so that the target is never seen
// half-written and a failed transfer leaves nothing behind.
#pragma once

#include "base/CString.h"
#include "base/File.h"

class CVDownloadFile {
public:
    explicit CVDownloadFile(const CString& target);
    ~CVDownloadFile();
    CVDownloadFile(const CVDownloadFile&) = delete;
    CVDownloadFile& operator=(const CVDownloadFile&) = delete;

    // Creates the file; FALSE when it cannot be created.
    BOOL Open();
    BOOL IsOpen() const { return m_bOpen; }
    // FALSE once a write has failed.
    BOOL Write(const void* bytes, size_t length);
    ULONGLONG GetWritten() const { return m_nWritten; }
    BOOL IsFailed() const { return m_bFailed; }
    // Gives the target its bytes; FALSE when a write failed or the rename does.
    BOOL Commit();

private:
    CString m_strTarget;
    CString m_strPartial;
    CFile m_file;
    BOOL m_bOpen = FALSE;
    BOOL m_bFailed = FALSE;
    BOOL m_bCommitted = FALSE;
    ULONGLONG m_nWritten = 0;
};
