// The log object of the clinical classes: it holds one entry at a time, which the code that
// detects something fills (SetLog) and writes at once or leaves for its caller (FlushLog).
// Log objects form a tree: a child finds the process logger and, if asked, the leading part
// of its prefix through its parent.
#pragma once

#include "common/BrevantExport.h"

#include "base/CString.h"
#include "base/CriticalSection.h"
#include "base/OleDateTime.h"

class VyxLogger;

enum Vyx_LOG_TYPE : int {
    Vyx_LOG_EMPTY = -1,
    Vyx_LOG_MINOR = 0,
    Vyx_LOG_MAJOR = 1,
    Vyx_LOG_WARNING = 2,
    Vyx_LOG_ERROR = 3,
    Vyx_LOG_CRITICAL = 4,
    Vyx_LOG_DEBUG = 5,
};

// Categories name the layer that reported an entry.
enum Vyx_LOG_CATEGORY : int {
    Vyx_LOGCAT_NONE = -1,
    Vyx_LOGCAT_APP = 0,
    Vyx_LOGCAT_VYX = 1,
    Vyx_LOGCAT_WINAPI = 2,
    Vyx_LOGCAT_MSXML = 3,
    Vyx_LOGCAT_DICOM = 4,
    Vyx_LOGCAT_DIDADAZ = 5,
    Vyx_LOGCAT_ADO = 6,
    Vyx_LOGCAT_OLEDB = 7,
    Vyx_LOGCAT_GDIPLUS = 8,
};

struct __Vyx_LOG_DATA {
    CString strApplication;
    CString strUser;
    CString strComputer;
    COleDateTime dtTime;
    int nType = Vyx_LOG_EMPTY;
    int nCategory = Vyx_LOGCAT_NONE;
    int nCode = 0;
    CString strLog;
    CString strComment;
    CString strPrefix;   // filled only in entries read back from a file
    CString strFile;     // source file name; the whole debug text of an entry read back
    CString strFunction;
    int nLine = 0;
};

class BREVANT_EXPORT VyxLog {
public:
    VyxLog(VyxLog* parent = nullptr, int inheritPrefix = 1, LPCTSTR prefix = nullptr);
    VyxLog(const VyxLog& other);
    virtual ~VyxLog();
    VyxLog& operator=(const VyxLog& other);

    void InheritanceLog(VyxLog* parent, int inheritPrefix, LPCTSTR prefix);
    void SetLogger(VyxLogger* logger) { m_pLogger = logger; }
    VyxLogger* GetLogger() const;
    void SetLogPrefix(LPCTSTR prefix) { m_strPrefix = prefix; }
    void AddLogPrefix(LPCTSTR prefix);
    CString GetLogPrefix() const;
    void SetLogOwner(LPCTSTR application, LPCTSTR user, LPCTSTR computer);
    void EnableAutoFlush(int enable) { m_bAutoFlush = enable; }

    void SetLog(int type, int category, int code, LPCTSTR text, LPCTSTR comment, LPCTSTR sourceFile,
                LPCTSTR function, int line, int flush);
    void SetLog_MinorInfo(int category, LPCTSTR text, int flush);
    void SetLog_MajorInfo(int category, LPCTSTR text, int flush);
    void SetLog_DebugInfo(int category, LPCTSTR text, int flush);
    void SetLog_Warning(int category, LPCTSTR text, LPCTSTR comment, int flush);
    void FlushLog();
    void ClearLog();
    static void ClearLog(__Vyx_LOG_DATA& data);
    int IsLogValid() const { return m_LogData.nType != Vyx_LOG_EMPTY ? 1 : 0; }
    int GetLogType() const { return m_LogData.nType; }
    const __Vyx_LOG_DATA& GetLogData() const { return m_LogData; }

    CString GetLogString(LPCTSTR format) const;
    void ReportLog(LPCTSTR format) const;

    static CString GetLogTypeString(int type);
    virtual CString GetLogCategoryString(int category) const;
    static CString GetLogDateString(const COleDateTime& time);
    static CString GetLogTimeString(const COleDateTime& time);
    static CString GetLogStyle_PrefixSep();

    static void SetLogStyle_PrefixSep(LPCTSTR text);
    static void SetLogStyle_DateFormat(LPCTSTR text);
    static void SetLogStyle_TimeFormat(LPCTSTR text);
    static void SetLogStyle_LogFormat(LPCTSTR text);
    static void SetLogStyle_ReportFormat(LPCTSTR text);

    void SafeLogCopy(VyxLog* target) const;
    static void SafeLogCopy(const VyxLog& source, VyxLog* target);

protected:
    __Vyx_LOG_DATA m_LogData;
    VyxLog* m_pParent = nullptr;
    int m_bInheritPrefix = 1;
    VyxLogger* m_pLogger = nullptr;
    CString m_strPrefix;
    int m_bAutoFlush = 0;
    mutable CCriticalSection m_csLog;
};
