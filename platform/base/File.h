// CFile: an unbuffered binary file over a POSIX descriptor, with the class library's open
// flags, seeking and error reporting (CFileException).
#pragma once

#include "base/CString.h"
#include "base/Types.h"

class CFileException;
struct CFileStatus;

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile();
    // Opens the file; raises CFileException when it cannot be opened.
    CFile(LPCTSTR fileName, UINT openFlags);
    virtual ~CFile();

    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens the file; on failure returns FALSE and fills error when given.
    virtual BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);
    // Returns the number of bytes read, 0 at the end of the file.
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin();
    ULONGLONG SeekToEnd();
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG newLength);
    virtual void Flush();
    // Closes the file; raises CFileException when the system reports an error.
    virtual void Close();
    // Closes the file ignoring every error.
    virtual void Abort();

    BOOL IsOpen() const { return m_fd >= 0; }
    CString GetFilePath() const { return m_path; }

    // Status of a path (FileStatus.h); SetStatus raises CFileException when refused.
    static BOOL GetStatus(LPCTSTR fileName, CFileStatus& status);
    static void SetStatus(LPCTSTR fileName, const CFileStatus& status);
    CString GetFileName() const;

private:
    [[noreturn]] void ThrowOsError(int osError) const;

    int m_fd = -1;
    CString m_path;
};
