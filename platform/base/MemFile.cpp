#include "base/MemFile.h"

#include "base/FileException.h"

#include <algorithm>
#include <cstring>

CMemFile::CMemFile(UINT growBytes) {}

CMemFile::CMemFile(const BYTE* buffer, UINT size, UINT growBytes)
{
    if (buffer != nullptr && size > 0)
        m_data.assign(buffer, buffer + size);
}

BOOL CMemFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error)
{
    // A memory file has no name to open.
    if (error != nullptr)
        *error = CFileException(CFileException::genericException, -1, fileName);
    return FALSE;
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    if (buffer == nullptr || count == 0 || m_position >= m_data.size())
        return 0;
    const auto available = static_cast<UINT>(std::min<ULONGLONG>(count, m_data.size() - m_position));
    std::memcpy(buffer, m_data.data() + m_position, available);
    m_position += available;
    return available;
}

void CMemFile::Write(const void* buffer, UINT count)
{
    if (buffer == nullptr || count == 0)
        return;
    const ULONGLONG endPosition = m_position + count;
    if (endPosition > m_data.size())
        m_data.resize(static_cast<size_t>(endPosition));
    std::memcpy(m_data.data() + m_position, buffer, count);
    m_position = endPosition;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    LONGLONG origin = 0;
    if (from == current)
        origin = static_cast<LONGLONG>(m_position);
    else if (from == end)
        origin = static_cast<LONGLONG>(m_data.size());
    const LONGLONG target = origin + offset;
    if (target < 0)
        throw CFileException(CFileException::badSeek);
    m_position = static_cast<ULONGLONG>(target);
    return m_position;
}

void CMemFile::SetLength(ULONGLONG newLength)
{
    m_data.resize(static_cast<size_t>(newLength));
    if (m_position > newLength)
        m_position = newLength;
}
