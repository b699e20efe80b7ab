/*
 * Opens a partial file on the first write and renames it over the target in Commit. A failed write
 * is remembered and makes later writes and Commit fail. Unless Commit has succeeded, the
 * destructor deletes the partial file.
 */
#include "api/video/VDownloadFile.h"

#include "base/FileSystem.h"

#include <unistd.h>

CVDownloadFile::CVDownloadFile(const CString& target) : m_strTarget(target)
{
    m_strPartial.Format(L"%s.%d.part", target.GetString(), static_cast<int>(::getpid()));
}

CVDownloadFile::~CVDownloadFile()
{
    if (m_bOpen)
        m_file.Close();
    if (!m_bCommitted)
        DeleteFile(m_strPartial);
}

BOOL CVDownloadFile::Open()
{
    if (!m_bOpen && !m_strTarget.IsEmpty())
        m_bOpen = m_file.Open(m_strPartial, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary) != FALSE;
    return m_bOpen;
}

BOOL CVDownloadFile::Write(const void* bytes, size_t length)
{
    if (m_bFailed || (!m_bOpen && !Open())) {
        m_bFailed = TRUE;
        return FALSE;
    }
    try {
        m_file.Write(bytes, static_cast<UINT>(length));
        m_nWritten += length;
    } catch (...) {
        m_bFailed = TRUE;
    }
    return !m_bFailed;
}

BOOL CVDownloadFile::Commit()
{
    // Opening here lets a transfer of no bytes still produce an empty target.
    if (m_bFailed || !Open())
        return FALSE;
    m_file.Close();
    m_bOpen = FALSE;
    m_bCommitted = MoveFileEx(m_strPartial, m_strTarget, MOVEFILE_REPLACE_EXISTING);
    return m_bCommitted;
}
