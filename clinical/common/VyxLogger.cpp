/*
 * Writes log entries as tagged one-line records to a file that can change with the day, and parses
 * such lines back into entry data. StartLogger only stores settings; the first AddLog or
 * AddComment opens the file through PrepareLog. m_csLogger guards the file and the settings, and
 * the private helpers that touch the file expect it to be held. An open failure is passed out
 * through an error pointer and shown after the lock is released.
 */
#include "common/VyxLogger.h"

#include "common/VyxFileError.h"
#include "common/VyxGF.h"

#include "base/FileException.h"
#include "base/StdioFile.h"

namespace vyxlogger_detail {

// ParseLogText needs all six of these tags, so a renamed tag must change there too. Of CT and TP
// it reads back only the number before the colon.
constexpr const wchar_t* kBase =
    L"<DT>$DATE$</DT> <TM>$TIME$</TM> <CT>$CATE$:$CTST$</CT> <TP>$TYPE$:$TPST$</TP> <PF>$PREF$</PF> <LG>$LOGT$</LG>";

// Indexed by entry type: warnings add the comment, errors and critical entries also the code. The
// debug set, used at level 4, gives types 3 and 4 the source place as well.
struct Templates {
    CString line[6];
    CString debug[6];
    Templates()
    {
        const CString base(kBase);
        const CString comment = base + L" <CM>$CMNT$</CM>";
        const CString code = comment + L" <CD>$CODE$</CD>";
        for (int t : {0, 1, 5})
            line[t] = debug[t] = base;
        line[2] = debug[2] = comment;
        line[3] = code + L" ";
        line[4] = code;
        debug[3] = debug[4] = code + L" <DB>$DEBG$</DB>";
    }
};

const Templates& TheTemplates()
{
    static const Templates t;
    return t;
}

// Which entry types each level writes.
constexpr int kLevelTable[5][6] = {
    {1, 1, 1, 1, 1, 0}, {0, 1, 1, 1, 1, 0}, {0, 0, 1, 1, 1, 0}, {0, 0, 0, 1, 1, 0}, {1, 1, 1, 1, 1, 1},
};

// The reader ends an entry at a line feed, so the text may not hold one. CR LF pairs go first;
// otherwise each would leave its CR behind.
CString OneLine(CString text)
{
    text.Replace(L"\r\n", L" ");
    text.Replace(L"\n", L" ");
    return text;
}

// The value between the first <XX> and </XX>, taken out of the text; false when missing.
bool TakeTag(CString& text, const wchar_t* tag, CString& value)
{
    const CString open = CString(L"<") + tag + L">";
    const CString close = CString(L"</") + tag + L">";
    const int a = text.Find(open);
    const int b = text.Find(close);
    if (a < 0 || b < 0 || b < a + open.GetLength())
        return false;
    // With tag TM around 10:20 at the start of the text, a is 0, b is 9 and the opening tag is 4
    // long: Mid(4, 5) gives the value and 14 characters are deleted.
    value = text.Mid(a + open.GetLength(), b - a - open.GetLength());
    text.Delete(a, b + close.GetLength() - a);
    return true;
}

// Turns 2:Warning into 2; without a colon the result is -1, the value of the empty type and
// category.
int NumberBeforeColon(const CString& value)
{
    const int colon = value.Find(L':');
    return colon < 0 ? -1 : VyxGF::StringToInt(value.Left(colon));
}

} // namespace vyxlogger_detail

const __Vyx_VERSION VyxLogger::s_Version = 0x01000001;

VyxLogger::VyxLogger() : m_strFileFormat(L"%Y-%m-%d.log")
{
    // Building the templates here completes them before the logger, so for a static logger they
    // are destroyed after it.
    vyxlogger_detail::TheTemplates();
}

VyxLogger::~VyxLogger()
{
    StopLogger();
}

void VyxLogger::SetAppInfo(LPCTSTR name, __Vyx_VERSION version, int makePrefix)
{
    CSingleLock lock(&m_csLogger, TRUE);
    m_strAppName = name;
    m_AppVersion = version;
    if (makePrefix) {
        // Cleared first so that an old prefix does not stay when there is neither a name nor a
        // version.
        m_strPrefix.Empty();
        if (!m_strAppName.IsEmpty())
            m_strPrefix = m_strAppName + L"_";
        if (version != 0)
            m_strPrefix += VyxGF::GetVersionString(version) + L"_";
    }
}

void VyxLogger::StartLogger(LPCTSTR folder, LPCTSTR fileNameFormat, int daily)
{
    CSingleLock lock(&m_csLogger, TRUE);
    m_strFolder = folder;
    m_strFileFormat = VyxGF::IsEmpty(fileNameFormat) ? CString(L"%Y-%m-%d.log") : CString(fileNameFormat);
    m_bDaily = daily;
    m_bStarted = 1;
}

void VyxLogger::StopLogger()
{
    CSingleLock lock(&m_csLogger, TRUE);
    if (m_File) {
        // Abort closes without raising an exception, which matters as the destructor comes through
        // here.
        m_File->Abort();
        m_File.reset();
    }
    m_bOpened = 0;
    m_bStarted = 0;
}

void VyxLogger::SetLogFilePrefix(LPCTSTR prefix)
{
    CSingleLock lock(&m_csLogger, TRUE);
    m_strPrefix = prefix;
}

CString VyxLogger::GetLogFilePrefix() const
{
    CSingleLock lock(&m_csLogger, TRUE);
    return m_strPrefix;
}

void VyxLogger::SetLoggerLevel(Vyx_LOGGER_LEVEL level)
{
    CSingleLock lock(&m_csLogger, TRUE);
    m_nLevel = level;
}

Vyx_LOGGER_LEVEL VyxLogger::GetLoggerLevel() const
{
    CSingleLock lock(&m_csLogger, TRUE);
    return m_nLevel;
}

void VyxLogger::PreventEvent(int prevent)
{
    CSingleLock lock(&m_csLogger, TRUE);
    m_bPreventEvent = prevent;
}

CString VyxLogger::FileNameFor(const COleDateTime& date) const
{
    return VyxGF::MakePath(m_strFolder, m_strPrefix + date.Format(m_strFileFormat));
}

CString VyxLogger::GetLogFileName() const
{
    CSingleLock lock(&m_csLogger, TRUE);
    return FileNameFor(m_bOpened ? m_dtFile : COleDateTime::GetCurrentTime());
}

// Compares calendar days, not elapsed time: a file opened at 23:59 is out of date one minute
// later.
int VyxLogger::IsNewDay() const
{
    const COleDateTime now = COleDateTime::GetCurrentTime();
    return now.GetYear() != m_dtFile.GetYear() || now.GetMonth() != m_dtFile.GetMonth() ||
                   now.GetDay() != m_dtFile.GetDay()
               ? 1
               : 0;
}

// Returns 1 with m_File ready for writing. On 0, error is set only when opening the file failed; a
// logger not started or a folder that cannot be made gives 0 without it.
int VyxLogger::PrepareLog(std::unique_ptr<CFileException>& error)
{
    if (!m_bStarted)
        return 0;
    if (m_bOpened) {
        if (!(m_bDaily && IsNewDay()))
            return 1;
        m_File->Abort();
        m_File.reset();
        m_bOpened = 0;
    }
    m_dtFile = COleDateTime::GetCurrentTime();
    const CString path = FileNameFor(m_dtFile);
    // Asked before Open, which creates the file and would make it look like an old one.
    const bool isNew = !VyxGF::IsFile(path);
    if (isNew) {
        CString folder = VyxGF::ExtractDir(path);
        VyxGF::DelPathSep(folder);
        if (!folder.IsEmpty() && VyxGF::CreateDir(folder) < 0)
            return 0;
    }
    // Created here when new; other programs may read and write the file meanwhile.
    auto file = std::make_unique<CStdioFile>();
    auto openError = std::make_unique<CFileException>();
    if (!file->Open(path, CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::shareDenyNone |
                              CFile::typeText,
                    openError.get())) {
        // Shown by the caller once the lock is free: no logging thread waits on the user.
        error = std::move(openError);
        return 0;
    }
    // modeNoTruncate keeps the lines of an existing file, but without this step writing would
    // start over them at the beginning.
    file->SeekToEnd();
    m_File = std::move(file);
    m_bOpened = 1;
    if (isNew)
        WriteVersion();
    return 1;
}

void VyxLogger::ReportOpenError(std::unique_ptr<CFileException>& error)
{
    if (error)
        vyx::ReportFileError(*error);
    error.reset();
}

void VyxLogger::WriteComment(const CString& text)
{
    CString line = CString(L"#") + vyxlogger_detail::OneLine(text);
    line.Trim();
    // Each write reaches the file at once (the file keeps no buffer of its own).
    m_File->WriteString(line + L"\n");
}

void VyxLogger::WriteVersion()
{
    const CString rule(L'-', 50);
    WriteComment(rule);
    WriteComment(L" Tessarin Vyx Log file " + VyxGF::GetVersionString(s_Version));
    WriteComment(VyxGF::FormatString(L" App Name\t: %s", m_strAppName.GetString()));
    WriteComment(VyxGF::FormatString(L" App Version\t: %s", VyxGF::GetVersionString(m_AppVersion).GetString()));
    WriteComment(rule);
}

int VyxLogger::AddLog(VyxLog& log)
{
    namespace d = vyxlogger_detail;
    const int type = log.GetLogType();
    if (type < 0 || type > 5)
        return 0;  // empty, or a type the tables have no row for
    const Vyx_LOGGER_LEVEL level = GetLoggerLevel();
    if (level < 0 || level > 4)
        return 0;
    // The line is built under the log object's lock before the logger's lock is taken.
    const d::Templates& t = d::TheTemplates();
    const CString line = d::OneLine(log.GetLogString(level == 4 ? t.debug[type] : t.line[type])) + L"\n";
    std::unique_ptr<CFileException> error;
    {
        CSingleLock lock(&m_csLogger, TRUE);
        if (PrepareLog(error)) {
            // Checked after PrepareLog, so an entry the level drops can still open the day's file.
            // At level 1 a minor entry finds 0 in the table and returns 1 unwritten: 1 means
            // handled, not written.
            if (!d::kLevelTable[level][type])
                return 1;
            try {
                m_File->WriteString(line);
            } catch (const CFileException&) {
                return 0;
            }
            // The hooks run under the logger's lock, so an override must not wait for another
            // thread that logs.
            if (m_bPreventEvent)
                OnEventPrevented(line, log);
            else
                OnLogAdded(line, log);
            return 1;
        }
    }
    ReportOpenError(error);
    return 0;
}

int VyxLogger::AddLog(int type, LPCTSTR text, VyxLog* source)
{
    if (VyxGF::IsEmpty(text))
        return 0;
    {
        std::unique_ptr<CFileException> error;
        CSingleLock lock(&m_csLogger, TRUE);
        const int ready = PrepareLog(error);
        lock.Unlock();
        if (!ready) {
            ReportOpenError(error);
            return 0;
        }
    }
    // The text goes into a copy, so the entry that source holds is left as it is. Auto flush is
    // off because the AddLog at the end does the writing.
    VyxLog temporary;
    if (source)
        temporary = *source;
    temporary.EnableAutoFlush(0);
    temporary.SetLog(type, 0, 0, text, nullptr, nullptr, nullptr, -1, 0);
    return AddLog(temporary);
}

int VyxLogger::AddComment(LPCTSTR text)
{
    if (VyxGF::IsEmpty(text))
        return 0;
    std::unique_ptr<CFileException> error;
    {
        CSingleLock lock(&m_csLogger, TRUE);
        if (PrepareLog(error)) {
            try {
                WriteComment(text);
            } catch (const CFileException&) {
                return 0;
            }
            return 1;
        }
    }
    ReportOpenError(error);
    return 0;
}

int VyxLogger::CleanFile(int days, VyxLog*, int* cancel)
{
    if (days < 1)
        return 0;
    CString folder;
    CString pattern;
    {
        // Settings are copied under the lock, and files are deleted without it so that logging can
        // go on. Prefix App_ and format %Y-%m-%d.log give the pattern App_*.log.
        CSingleLock lock(&m_csLogger, TRUE);
        folder = VyxGF::IsEmpty(m_strFolder) ? VyxGF::GetModulePath(nullptr) : m_strFolder;
        pattern = m_strPrefix + L"*." + VyxGF::ExtractExt(m_strFileFormat, 0);
    }
    return VyxGF::CleanFile(folder, pattern, days, cancel, 0, 0, nullptr);
}

void VyxLogger::OnEventPrevented(const CString&, VyxLog&) {}

void VyxLogger::OnLogAdded(const CString&, VyxLog&) {}

// When a required tag is missing the result is 0 and data holds only what was read up to there, so
// use it only after a 1.
int VyxLogger::ParseLogText(LPCTSTR line, __Vyx_LOG_DATA& data)
{
    namespace d = vyxlogger_detail;
    VyxLog::ClearLog(data);
    CString work(line);
    CString dt, tm, ct, tp, pf, lg, value;
    if (!d::TakeTag(work, L"DT", dt) || !d::TakeTag(work, L"TM", tm))
        return 0;
    CString stamp = dt + tm;
    // Leaves digits only: a YYYY-MM-DD date and an HH:MM:SS time become the 14 digits
    // YYYYMMDDHHMMSS.
    stamp.Remove(L'-');
    stamp.Remove(L':');
    data.dtTime = VyxGF::DateFromString(stamp, 1);
    if (!d::TakeTag(work, L"CT", ct))
        return 0;
    data.nCategory = d::NumberBeforeColon(ct);
    if (!d::TakeTag(work, L"TP", tp))
        return 0;
    data.nType = d::NumberBeforeColon(tp);
    if (!d::TakeTag(work, L"PF", pf))
        return 0;
    data.strPrefix = pf;
    // LG is taken out before CM, CD and DB are looked for, so the same tags inside the message
    // text are not mistaken for the entry's own.
    if (!d::TakeTag(work, L"LG", lg))
        return 0;
    data.strLog = lg;
    if (d::TakeTag(work, L"CM", value))
        data.strComment = value;
    if (d::TakeTag(work, L"CD", value))
        data.nCode = VyxGF::StringToInt(value);
    if (d::TakeTag(work, L"DB", value))
        data.strFile = value;
    data.strApplication.Empty();
    data.strUser.Empty();
    data.strComputer.Empty();
    data.strFunction.Empty();
    data.nLine = 0;
    return 1;
}
