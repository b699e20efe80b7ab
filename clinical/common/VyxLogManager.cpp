/*
 * Reads log lines into heap records, counts them by type and offers those that pass a filter. Open
 * and Refresh both go through ReadFrom, which starts at a byte position and stores where the next
 * read begins. m_All owns the records while m_Filtered only points to them, so the two are emptied
 * together. The filter setters just store their values; a change shows once RunFilter has rebuilt
 * the filtered list.
 */
#include "common/VyxLogManager.h"

#include "common/VyxFileError.h"
#include "common/VyxGF.h"
#include "common/VyxLogger.h"

#include "base/CodePage.h"
#include "base/Exception.h"
#include "base/File.h"
#include "base/FileException.h"

#include <memory>
#include <string>

namespace {

constexpr UINT kLogReadBlock = 65536;

// A null COleDateTime is never valid, so an unset bound is skipped.
bool IsValidTime(const COleDateTime& time) { return time.GetStatus() == COleDateTime::valid; }

} // namespace

VyxLogManager::VyxLogManager()
{
    m_dtFrom.SetStatus(COleDateTime::null);
    m_dtTo.SetStatus(COleDateTime::null);
    ResetFilter();
}

VyxLogManager::~VyxLogManager() { Close(); }

// The filter settings are kept for the next file.
void VyxLogManager::Close()
{
    for (__Vyx_LOG_DATA* entry : m_All)
        delete entry;
    m_All.clear();
    m_Filtered.clear();
    m_strFile.Empty();
    m_nPosition = 0;
    for (int& count : m_nTypeCount)
        count = 0;
}

int VyxLogManager::Open(LPCTSTR path)
{
    Close();
    const int count = ReadFrom(CString(path ? path : L""), 0, false);
    if (count < 0)
        return -1;
    // Stored only after a successful read, so Refresh returns -1 after a failed Open.
    m_strFile = path;
    RunFilter();
    return count;
}

int VyxLogManager::Refresh()
{
    if (m_strFile.IsEmpty() || !VyxGF::IsFile(m_strFile))
        return -1;
    const int count = ReadFrom(m_strFile, m_nPosition, true);
    if (count < 0)
        return -1;
    RunFilter();
    return count;
}

// Only whole lines are taken: a line the logger is still writing is read by the next Refresh.
int VyxLogManager::ReadFrom(const CString& path, ULONGLONG position, bool appendFiltered)
{
    CFile file;
    CFileException error;
    if (path.IsEmpty() || !file.Open(path, CFile::modeRead | CFile::shareDenyNone, &error)) {
        vyx::ReportFileError(error);
        return -1;
    }
    std::string pending;
    int count = 0;
    MSG message {};
    try {
        if (file.GetLength() < position)
            position = 0;  // the file was replaced by a shorter one: read it anew
        file.Seek(static_cast<LONGLONG>(position), CFile::begin);
        char block[kLogReadBlock];
        for (UINT got = file.Read(block, kLogReadBlock); got > 0; got = file.Read(block, kLogReadBlock)) {
            pending.append(block, got);
            size_t start = 0;
            for (size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
                VyxGF::PeekMsg(message);
                std::string line = pending.substr(start, end - start);
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                auto entry = std::make_unique<__Vyx_LOG_DATA>();
                // Text is converted a whole line at a time, so a multi-byte character cut by a
                // block end is joined first. Lines without the required tags, such as the logger's
                // # header, are passed over.
                if (!VyxLogger::ParseLogText(CString(base::ToWide(line, CP_ACP).c_str()), *entry))
                    continue;
                // Types outside 0 to 5 stay in the list but have no counter.
                if (entry->nType >= 0 && entry->nType < kTypeCount)
                    ++m_nTypeCount[entry->nType];
                if (appendFiltered && Filter(entry.get()))
                    m_Filtered.push_back(entry.get());
                m_All.push_back(entry.release());
                ++count;
            }
            // Only whole lines count: with ab, a line feed and cd in pending, start ends at 3,
            // position moves by 3 and cd waits for the next block. If the file ends there, the
            // next Refresh starts at cd.
            position += start;
            pending.erase(0, start);
        }
        file.Close();
    } catch (const CFileException&) {
        // What was read stays; the rest is read by the next Refresh.
    }
    m_nPosition = position;
    return count;
}

void VyxLogManager::SetFilter_Type(int type, int show)
{
    if (type >= 0 && type < kTypeCount)
        m_bShowType[type] = show;
}

void VyxLogManager::SetFilter_Time(const COleDateTime& from, const COleDateTime& to)
{
    m_dtFrom = from;
    m_dtTo = to;
}

void VyxLogManager::ResetFilter()
{
    for (int& show : m_bShowType)
        show = 1;
    m_dtFrom.SetStatus(COleDateTime::null);
    m_dtTo.SetStatus(COleDateTime::null);
    m_strEventText.Empty();
    m_strKeyword.Empty();
    m_bAnd = 1;
}

int VyxLogManager::GetTypeCount(int type) const
{
    return type >= 0 && type < kTypeCount ? m_nTypeCount[type] : 0;
}

__Vyx_LOG_DATA* VyxLogManager::GetFilteredEvent(int index) const
{
    if (index < 0 || index >= GetFilteredCount())
        throw CInvalidArgException();
    // The record still belongs to m_All and lives until Close, Open or the destructor.
    return m_Filtered[static_cast<size_t>(index)];
}

// Type and time each exclude an entry by themselves; the and/or switch joins only the text and
// prefix patterns.
int VyxLogManager::Filter(const __Vyx_LOG_DATA* entry) const
{
    if (entry->nType >= 0 && entry->nType < kTypeCount && !m_bShowType[entry->nType])
        return 0;
    // An entry without a valid time passes any range; both bounds are inclusive.
    if (IsValidTime(entry->dtTime)) {
        if (IsValidTime(m_dtFrom) && entry->dtTime < m_dtFrom)
            return 0;
        if (IsValidTime(m_dtTo) && entry->dtTime > m_dtTo)
            return 0;
    }
    // An empty pattern counts as a match, so with m_bAnd at 0 both patterns must be set for either
    // to exclude an entry.
    const int text = m_strEventText.IsEmpty() ? 1 : VyxGF::CompareLike(entry->strLog, m_strEventText, 0);
    const int prefix = m_strKeyword.IsEmpty() ? 1 : VyxGF::CompareLike(entry->strPrefix, m_strKeyword, 1);
    return m_bAnd ? (text && prefix) : (text || prefix);
}

int VyxLogManager::RunFilter()
{
    m_Filtered.clear();
    for (__Vyx_LOG_DATA* entry : m_All)
        if (Filter(entry))
            m_Filtered.push_back(entry);
    return GetFilteredCount();
}
