/*
 * Holds one current log entry and turns it into text by a template with $....$ tokens. The SetLog_
 * methods all end in SetLog, which fills the entry under the object's lock and, when flushing,
 * hands the object to a logger. Objects form a chain through their parents, from which the logger
 * and the leading part of the prefix are taken. The separator, formats and templates are shared by
 * all objects.
 */
#include "common/VyxLog.h"

#include "common/VyxGF.h"
#include "common/VyxLogger.h"

#include "base/SystemTime.h"

#include "ui/User.h"
#include "ui/WinUserConst.h"

#include <cwchar>

namespace vyxlog_detail {

constexpr const wchar_t* kPrefixSep = L".";
constexpr const wchar_t* kDateFormat = L"%Y-%m-%d";
constexpr const wchar_t* kTimeFormat = L"%H:%M:%S";
constexpr const wchar_t* kLogFormat = L"[$DATE$ $TIME$] [$PREF$] $LOGT$";
constexpr const wchar_t* kReportFormat =
    L"VyxLog\nPrefix: $PREF$\nType: $TYPE$\nCategory: $CATE$\nCode: $CODE$\nLog: $LOGT$\nComment: $CMNT$";

// Copies as much as fits, terminated.
template <size_t N>
constexpr void CopyInto(wchar_t (&buffer)[N], const wchar_t* text)
{
    size_t i = 0;
    // The bound i + 1 < N keeps the last place for the terminator: a buffer of 5 takes at most 4
    // characters.
    for (; i + 1 < N && text[i]; ++i)
        buffer[i] = text[i];
    buffer[i] = 0;
}

// The style shared by all log objects; fixed buffers, values cut to fit.
struct LogStyle {
    wchar_t prefixSep[5];
    wchar_t dateFormat[20];
    wchar_t timeFormat[20];
    wchar_t logFormat[184];
    wchar_t reportFormat[184];

    constexpr LogStyle() : prefixSep(), dateFormat(), timeFormat(), logFormat(), reportFormat()
    {
        CopyInto(prefixSep, kPrefixSep);
        CopyInto(dateFormat, kDateFormat);
        CopyInto(timeFormat, kTimeFormat);
        CopyInto(logFormat, kLogFormat);
        CopyInto(reportFormat, kReportFormat);
    }
};

// Filled at compile time, so log objects made while libraries load already find a usable style.
constinit LogStyle s_LOGStyle;

template <size_t N>
void Store(wchar_t (&buffer)[N], LPCTSTR text, const wchar_t* initial)
{
    // A blank text restores the initial value, so a style can be reset but not emptied.
    CopyInto(buffer, VyxGF::IsEmpty(text) ? initial : text);
}

CString Number(int n)
{
    CString s;
    s.Format(L"%d", n);
    return s;
}

} // namespace vyxlog_detail

VyxLog::VyxLog(VyxLog* parent, int inheritPrefix, LPCTSTR prefix)
{
    InheritanceLog(parent, inheritPrefix, prefix);
    m_LogData.strApplication = VyxGF::GetModuleName(nullptr);
    m_LogData.strUser = VyxGF::GetUserNameW();
    m_LogData.strComputer = VyxGF::GetComputerNameW();
    // Clears the entry only; the owner names set just above stay.
    ClearLog();
}

VyxLog::VyxLog(const VyxLog& other)
{
    *this = other;
}

VyxLog::~VyxLog() = default;

VyxLog& VyxLog::operator=(const VyxLog& other)
{
    if (this == &other)
        return *this;
    // The lock is not among the copied members: each object keeps its own. Parent and logger are
    // copied as pointers, so both objects then share them.
    m_LogData = other.m_LogData;
    m_pParent = other.m_pParent;
    m_bInheritPrefix = other.m_bInheritPrefix;
    m_pLogger = other.m_pLogger;
    m_strPrefix = other.m_strPrefix;
    m_bAutoFlush = other.m_bAutoFlush;
    return *this;
}

void VyxLog::InheritanceLog(VyxLog* parent, int inheritPrefix, LPCTSTR prefix)
{
    // Only the pointer is kept, so the parent must outlive this object. The chain must not loop
    // back, as GetLogger and GetLogPrefix walk it to its end. A null prefix leaves the present
    // one, an empty one clears it.
    m_pParent = parent;
    m_bInheritPrefix = inheritPrefix;
    if (prefix)
        m_strPrefix = prefix;
}

VyxLogger* VyxLog::GetLogger() const
{
    // The nearest logger wins, starting with this object's own. Without one the result is null and
    // entries simply stay in their objects.
    for (const VyxLog* log = this; log; log = log->m_pParent)
        if (log->m_pLogger)
            return log->m_pLogger;
    return nullptr;
}

void VyxLog::AddLogPrefix(LPCTSTR prefix)
{
    if (VyxGF::IsEmpty(prefix))
        return;
    // With the initial separator, "A" followed by "B" gives "A.B"; the first prefix gets no
    // separator.
    if (m_strPrefix.IsEmpty())
        m_strPrefix = prefix;
    else
        m_strPrefix += CString(vyxlog_detail::s_LOGStyle.prefixSep) + prefix;
}

CString VyxLog::GetLogPrefix() const
{
    CString full;
    // The parent builds its own full prefix in the same way, so the walk stops at the first object
    // that does not inherit. A parent "Main" and a child "Store" give "Main.Store"; an object with
    // an empty prefix adds neither text nor separator.
    if (m_pParent && m_bInheritPrefix)
        full = m_pParent->GetLogPrefix();
    if (!m_strPrefix.IsEmpty()) {
        if (!full.IsEmpty())
            full += vyxlog_detail::s_LOGStyle.prefixSep;
        full += m_strPrefix;
    }
    return full;
}

void VyxLog::SetLogOwner(LPCTSTR application, LPCTSTR user, LPCTSTR computer)
{
    m_LogData.strApplication = application;
    m_LogData.strUser = user;
    m_LogData.strComputer = computer;
}

void VyxLog::SetLog(int type, int category, int code, LPCTSTR text, LPCTSTR comment, LPCTSTR sourceFile,
                    LPCTSTR function, int line, int flush)
{
    // Held until the logger has returned, so a SetLog from another thread cannot change the entry
    // while it is being handed over.
    CSingleLock lock(&m_csLog, TRUE);
    // Whole seconds of the local time.
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    m_LogData.dtTime = COleDateTime(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
    m_LogData.nType = type;
    m_LogData.nCategory = category;
    m_LogData.nCode = code;
    m_LogData.strLog = text;
    m_LogData.strComment = comment;
    m_LogData.strFile = sourceFile ? VyxGF::ExtractName(sourceFile, 1) : CString();
    m_LogData.strFunction = function;
    m_LogData.nLine = line;
    // Without a flush the entry waits here for FlushLog, and the next SetLog overwrites it: an
    // object keeps only its latest entry.
    if (flush || m_bAutoFlush)
        if (VyxLogger* logger = GetLogger())
            logger->AddLog(*this);
}

void VyxLog::SetLog_MinorInfo(int category, LPCTSTR text, int flush)
{
    // This and the next three methods pass no code and no source place, so $DEBG$ gives "::0" for
    // their entries.
    SetLog(Vyx_LOG_MINOR, category, 0, text, nullptr, nullptr, nullptr, 0, flush);
}

void VyxLog::SetLog_MajorInfo(int category, LPCTSTR text, int flush)
{
    SetLog(Vyx_LOG_MAJOR, category, 0, text, nullptr, nullptr, nullptr, 0, flush);
}

void VyxLog::SetLog_DebugInfo(int category, LPCTSTR text, int flush)
{
    SetLog(Vyx_LOG_DEBUG, category, 0, text, nullptr, nullptr, nullptr, 0, flush);
}

void VyxLog::SetLog_Warning(int category, LPCTSTR text, LPCTSTR comment, int flush)
{
    SetLog(Vyx_LOG_WARNING, category, 0, text, comment, nullptr, nullptr, 0, flush);
}

void VyxLog::FlushLog()
{
    CSingleLock lock(&m_csLog, TRUE);
    // The entry is not cleared here, so a further call hands over the same one again.
    if (VyxLogger* logger = GetLogger())
        logger->AddLog(*this);
}

void VyxLog::ClearLog()
{
    ClearLog(m_LogData);
}

void VyxLog::ClearLog(__Vyx_LOG_DATA& data)
{
    // Time, source place and owner names keep their values. The strPrefix emptied here belongs to
    // the entry; the object's m_strPrefix, from which GetLogPrefix builds, is not touched.
    data.nType = Vyx_LOG_EMPTY;
    data.nCategory = Vyx_LOGCAT_NONE;
    data.nCode = 0;
    data.strLog.Empty();
    data.strComment.Empty();
    data.strPrefix.Empty();
}

CString VyxLog::GetLogString(LPCTSTR format) const
{
    namespace d = vyxlog_detail;
    CSingleLock lock(&m_csLog, TRUE);
    const CString templ = VyxGF::IsEmpty(format) ? CString(d::s_LOGStyle.logFormat) : CString(format);
    // Fills out for a known token. False leaves the token to be copied into the result as ordinary
    // characters.
    const auto value = [this](const CString& token, CString& out) {
        if (token == L"$PREF$") {
            out = GetLogPrefix();
            // A log without any prefix shows the separator instead, so the initial format gives
            // "[.]" and not an empty pair of brackets.
            if (out.IsEmpty())
                out = d::s_LOGStyle.prefixSep;
        } else if (token == L"$TYPE$") out = d::Number(m_LogData.nType);
        else if (token == L"$TPST$") out = GetLogTypeString(m_LogData.nType);
        else if (token == L"$DATE$") out = GetLogDateString(m_LogData.dtTime);
        else if (token == L"$TIME$") out = GetLogTimeString(m_LogData.dtTime);
        else if (token == L"$APPL$") out = m_LogData.strApplication;
        else if (token == L"$CATE$") out = d::Number(m_LogData.nCategory);
        else if (token == L"$CTST$") out = GetLogCategoryString(m_LogData.nCategory);
        else if (token == L"$CODE$") out = d::Number(m_LogData.nCode);
        else if (token == L"$USER$") out = m_LogData.strUser;
        else if (token == L"$COMP$") out = m_LogData.strComputer;
        else if (token == L"$LOGT$") out = m_LogData.strLog;
        else if (token == L"$CMNT$") out = m_LogData.strComment;
        else if (token == L"$DEBG$")
            out.Format(L"%s:%s:%d", m_LogData.strFile.GetString(), m_LogData.strFunction.GetString(), m_LogData.nLine);
        else
            return false;
        return true;
    };
    // One pass over the template: texts put in are never read again as tokens.
    CString out;
    for (int i = 0; i < templ.GetLength();) {
        // A token is six characters long, a $ at both ends and four letters between. In "[$DATE$"
        // the one at 1 is matched by that at 6, and reading goes on at 7.
        if (templ[i] == L'$' && i + 5 < templ.GetLength() && templ[i + 5] == L'$') {
            CString text;
            if (value(templ.Mid(i, 6), text)) {
                out += text;
                i += 6;
                continue;
            }
        }
        // Only one character is copied before the next try, so a $ that closes an unknown token
        // can still open a known one: "$ABCD$DATE$" gives "$ABCD" and then the date.
        out += templ[i++];
    }
    return out;
}

void VyxLog::ReportLog(LPCTSTR format) const
{
    // A blank format means the report template here, whereas GetLogString would take the log
    // template. The text is finished before the box opens, so the lock is not held while the user
    // reads it.
    const CString text = GetLogString(VyxGF::IsEmpty(format) ? vyxlog_detail::s_LOGStyle.reportFormat : format);
    ::MessageBoxW(nullptr, text, L"VyxLog", MB_OK | MB_ICONERROR);
}

CString VyxLog::GetLogTypeString(int type)
{
    static const wchar_t* const names[] = {L"MINOR", L"MAJOR", L"WARNG", L"ERROR", L"CRITL", L"DEBUG"};
    // The type is the index, so the table must keep the order of the type values. Values outside 0
    // to 5 give "UNKN".
    return type >= 0 && type <= 5 ? CString(names[type]) : CString(L"UNKN");
}

CString VyxLog::GetLogCategoryString(int category) const
{
    static const wchar_t* const names[] = {L"APP", L"Vyx", L"WinAPI", L"MSXML", L"DICOM", L"DIDADaz", L"ADO", L"OLEDB", L"GDI+"};
    // Indexed by category in the same way, for 0 to 8.
    return category >= 0 && category <= 8 ? CString(names[category]) : CString(L"UNK");
}

CString VyxLog::GetLogDateString(const COleDateTime& time)
{
    return time.Format(vyxlog_detail::s_LOGStyle.dateFormat);
}

CString VyxLog::GetLogTimeString(const COleDateTime& time)
{
    return time.Format(vyxlog_detail::s_LOGStyle.timeFormat);
}

CString VyxLog::GetLogStyle_PrefixSep()
{
    return vyxlog_detail::s_LOGStyle.prefixSep;
}

void VyxLog::SetLogStyle_PrefixSep(LPCTSTR text)
{
    // At most 4 characters are kept. Separators that AddLogPrefix has already put into a prefix
    // stay as they were; only those added later, or between parent and child, change.
    vyxlog_detail::Store(vyxlog_detail::s_LOGStyle.prefixSep, text, vyxlog_detail::kPrefixSep);
}

void VyxLog::SetLogStyle_DateFormat(LPCTSTR text)
{
    vyxlog_detail::Store(vyxlog_detail::s_LOGStyle.dateFormat, text, vyxlog_detail::kDateFormat);
}

void VyxLog::SetLogStyle_TimeFormat(LPCTSTR text)
{
    vyxlog_detail::Store(vyxlog_detail::s_LOGStyle.timeFormat, text, vyxlog_detail::kTimeFormat);
}

void VyxLog::SetLogStyle_LogFormat(LPCTSTR text)
{
    // At most 183 characters are kept. A token cut at the end is no longer recognised and appears
    // as plain text.
    vyxlog_detail::Store(vyxlog_detail::s_LOGStyle.logFormat, text, vyxlog_detail::kLogFormat);
}

void VyxLog::SetLogStyle_ReportFormat(LPCTSTR text)
{
    vyxlog_detail::Store(vyxlog_detail::s_LOGStyle.reportFormat, text, vyxlog_detail::kReportFormat);
}

void VyxLog::SafeLogCopy(VyxLog* target) const
{
    SafeLogCopy(*this, target);
}

void VyxLog::SafeLogCopy(const VyxLog& source, VyxLog* target)
{
    // Copies the entry with its owner names; the target keeps its own parent, prefix, logger and
    // flush setting. A null target, or the source itself, is left alone.
    if (target && target != &source)
        target->m_LogData = source.m_LogData;
}
