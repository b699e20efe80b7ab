#include "Gesmor/JqLogger.h"

#include "base/CodePage.h"
#include "base/NamedMutex.h"

#include <cerrno>
#include <ctime>
#include <cwchar>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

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

// One write of the whole line, so that appends of several processes never mix.
bool AppendToFile(const CString& path, const std::string& bytes)
{
    const std::string native = base::ToNarrow(std::wstring_view(path.GetString(), path.GetLength()), CP_UTF8);
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return done == bytes.size();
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

CJqLogger::~CJqLogger() = default;

void CJqLogger::SetName(const CString& name)
{
    m_strName = name;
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
    CString text;
    text.FormatV(format, args);
    CNamedMutexLock hold(Mutex());
    return WriteLine(kind, text);
}

int CJqLogger::WriteLine(UINT kind, const CString& text)
{
    CString line;
    line.Format(L"%s %s [P=%d,T=%d] %s\n", JqFormatTime(L"%m/%d %H:%M:%S").GetString(),
                KindText(kind).GetString(), static_cast<int>(::getpid()),
                static_cast<int>(::syscall(SYS_gettid)), text.GetString());
    const std::string bytes = base::ToNarrow(std::wstring_view(line.GetString(), line.GetLength()), CP_ACP);
    if (!AppendToFile(GetLogPath(), bytes))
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
