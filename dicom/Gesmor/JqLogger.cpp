/*
 * Appends timestamped text lines to a log file that several processes may share. Log and the free
 * functions lead to LogV, which drops lines above the level, fills the format and holds the named
 * mutex while WriteLine appends and echoes. The mutex is keyed by the log's name alone, so loggers
 * of one name wait for each other whatever their folder.
 */
#include "Gesmor/JqLogger.h"

#include "base/CodePage.h"
#include "base/FileSystem.h"
#include "base/NamedMutex.h"
#include "base/Process.h"

#include <ctime>
#include <cwchar>

namespace {

const wchar_t kMutexPrefix[] = L"/MUTEX/JQLOGGER/";

// Source-control keywords of this file, in their expanded form.
const wchar_t kRcsFile[] = L"$RCSfile: JqLogger.cpp $";
const wchar_t kRevision[] = L"$Revision: 1.4 $";
const wchar_t kDate[] = L"$Date: 2026/12/16 19:45:00 $";

CString StripKeyword(const wchar_t* keyword)
{
    CString text(keyword);
    text.Remove(L'$');
    text.Trim();
    return text;
}

} // namespace

CString JqFormatTime(LPCTSTR format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    wchar_t buffer[128];
    const size_t n = std::wcsftime(buffer, 128, format, &local);
    return n == 0 ? CString() : CString(buffer);
}

CJqLogger::CJqLogger(UINT level, const CString& folder, const CString& name)
    : m_nLevel(level), m_strFolder(folder), m_strName(name),
      m_pMutex(std::make_unique<CNamedMutex>(CString(kMutexPrefix) + name))
{
}

// Defined here because unique_ptr needs the complete CNamedMutex to delete it, and the header only
// declares that class.
CJqLogger::~CJqLogger() = default;

void CJqLogger::SetName(const CString& name)
{
    m_strName = name;
    // This destroys the old mutex, so no thread may be logging through this object during the
    // call.
    m_pMutex = std::make_unique<CNamedMutex>(CString(kMutexPrefix) + name);
}

CString CJqLogger::KindText(UINT kind)
{
    switch (kind) {
    case JQLOG_KIND_ERROR:
        return L"E:";
    case JQLOG_KIND_WARNING:
        return L"W:";
    case JQLOG_KIND_INFO:
        return L"I:";
    default:
        return L"D:";
    }
}

// Worked out anew for each line, so with a date format the log moves to a new file as the date
// text changes: name "traffic" with "%H" gives traffic-09.log at nine.
CString CJqLogger::GetLogPath() const
{
    CString path;
    if (m_strDateFormat.IsEmpty())
        path.Format(L"%s/%s.log", m_strFolder.GetString(), m_strName.GetString());
    else
        path.Format(L"%s/%s-%s.log", m_strFolder.GetString(), m_strName.GetString(),
                    JqFormatTime(m_strDateFormat).GetString());
    return path;
}

int CJqLogger::Log(UINT level, UINT kind, LPCTSTR format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = LogV(level, kind, format, args);
    va_end(args);
    return result;
}

int CJqLogger::LogV(UINT level, UINT kind, LPCTSTR format, va_list args)
{
    if (m_nLevel < level)
        return 0;
    // Filled before the lock is taken, so other processes do not wait for the formatting.
    CString text;
    text.FormatV(format, args);
    CNamedMutexLock hold(Mutex());
    return WriteLine(kind, text);
}

int CJqLogger::WriteLine(UINT kind, const CString& text)
{
    CString line;
    line.Format(L"%s %s [P=%d,T=%d] %s\n", JqFormatTime(L"%m/%d %H:%M:%S").GetString(),
                KindText(kind).GetString(), static_cast<int>(GetCurrentProcessId()),
                static_cast<int>(GetCurrentThreadId()), text.GetString());
    const std::string bytes = base::ToNarrow(std::wstring_view(line.GetString(), line.GetLength()), CP_ACP);
    // The echo comes after a successful append, so it shows no line that the file lacks.
    if (!AppendToFile(GetLogPath(), bytes.data(), bytes.size()))
        return 0;
    if (m_pEcho) {
        std::fwrite(bytes.data(), 1, bytes.size(), m_pEcho);
        std::fflush(m_pEcho);
    }
    return 1;
}

CString CJqLogger::GetVersion()
{
    static const CString version =
        StripKeyword(kRcsFile) + L", " + StripKeyword(kRevision) + L", " + StripKeyword(kDate);
    return version;
}

int JqLogV(CJqLogger* logger, UINT level, UINT kind, LPCTSTR format, va_list args)
{
    if (!logger)
        return 0;
    CString text;
    text.FormatV(format, args);
    // Goes through the virtual Log so that an override sees the line; Log takes no va_list, hence
    // the text is filled first.
    return logger->Log(level, kind, L"%s", text.GetString());
}

int JqLog(CJqLogger* logger, UINT level, UINT kind, LPCTSTR format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = JqLogV(logger, level, kind, format, args);
    va_end(args);
    return result;
}
