// CArchive: the class library's binary stream over a CFile. The byte format is kept so
// that files written here read back on every platform: numbers little-endian, strings with
// the length prefix of the class library and wide strings tagged as UTF-16.
#pragma once

#include "base/BaseExport.h"
#include "base/CString.h"
#include "base/Types.h"

#include <vector>

class CFile;

class PLATFORM_BASE_EXPORT CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    // Flushes a storing archive unless bNoFlushOnDelete was given; errors are dropped here,
    // call Close to see them.
    ~CArchive();

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_mode & load) != 0; }
    BOOL IsStoring() const { return (m_mode & load) == 0; }
    CFile* GetFile() const { return m_file; }

    // Returns the number of bytes read; fewer than count only at the end of the stream.
    UINT Read(void* buffer, UINT count);
    // Raises CArchiveException(endOfFile) when fewer than count bytes remain.
    void EnsureRead(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    void Flush();
    // Flushes and detaches from the file (the file stays open).
    void Close();
    // Detaches without flushing.
    void Abort();

    CArchive& operator<<(BYTE v) { return WriteLE(v, 1); }
    CArchive& operator<<(char v) { return WriteLE(static_cast<BYTE>(v), 1); }
    CArchive& operator<<(bool v) { return WriteLE(v ? 1u : 0u, 1); }
    CArchive& operator<<(WORD v) { return WriteLE(v, 2); }
    CArchive& operator<<(SHORT v) { return WriteLE(static_cast<WORD>(v), 2); }
    CArchive& operator<<(wchar_t v) { return WriteLE(static_cast<WORD>(v), 2); }
    CArchive& operator<<(int v) { return WriteLE(static_cast<DWORD>(v), 4); }
    CArchive& operator<<(DWORD v) { return WriteLE(v, 4); }
    CArchive& operator<<(LONGLONG v) { return WriteLE(static_cast<ULONGLONG>(v), 8); }
    CArchive& operator<<(ULONGLONG v) { return WriteLE(v, 8); }
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(const CStringW& s);
    CArchive& operator<<(const CStringA& s);

    CArchive& operator>>(BYTE& v);
    CArchive& operator>>(char& v);
    CArchive& operator>>(bool& v);
    CArchive& operator>>(WORD& v);
    CArchive& operator>>(SHORT& v);
    CArchive& operator>>(wchar_t& v);
    CArchive& operator>>(int& v);
    CArchive& operator>>(DWORD& v);
    CArchive& operator>>(LONGLONG& v);
    CArchive& operator>>(ULONGLONG& v);
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(CStringW& s);
    CArchive& operator>>(CStringA& s);

    // The string length prefix; charSize is 2 after the UTF-16 tag, else 1.
    ULONGLONG ReadStringLength(int& charSize);
    void WriteStringLength(ULONGLONG length, bool unicode);
    // Loading: the bytes still to come (held in the buffer and left in the file), so that a
    // reader can bound a count or a length by them before it allocates.
    ULONGLONG GetBytesLeft() const;

private:
    CArchive& WriteLE(ULONGLONG v, int bytes);
    ULONGLONG ReadLE(int bytes);
    // Reads length units of charSize bytes, in pieces so that a damaged length cannot make
    // the archive allocate more than the stream holds.
    std::vector<BYTE> ReadStringBytes(ULONGLONG length, int charSize);
    void CheckLoading() const;
    void CheckStoring() const;

    CFile* m_file;
    UINT m_mode;
    std::vector<BYTE> m_buffer;
    size_t m_bufferPos = 0; // next byte to read, or bytes waiting to be written
    size_t m_bufferEnd = 0; // loading: bytes held
};
