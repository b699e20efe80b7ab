// A file held in memory (the class library's CMemFile): reads stop at the end, writes past
// the end grow the file, a seek may go past the end (a write there fills the gap with zeros).
#pragma once

#include "base/BaseExport.h"
#include "base/File.h"

#include <vector>

class PLATFORM_BASE_EXPORT CMemFile : public CFile {
public:
    explicit CMemFile(UINT growBytes = 1024);
    // A file holding a copy of the bytes, positioned at its start.
    CMemFile(const BYTE* buffer, UINT size, UINT growBytes = 0);
    ~CMemFile() override = default;

    BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    // A position before the start raises CFileException (badSeek) and leaves the position.
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_position; }
    ULONGLONG GetLength() const override { return m_data.size(); }
    void SetLength(ULONGLONG newLength) override;
    void Flush() override {}
    void Close() override {}
    void Abort() override {}

    // The whole content, whatever the position.
    const std::vector<BYTE>& Data() const { return m_data; }

private:
    std::vector<BYTE> m_data;
    ULONGLONG m_position = 0;
};
