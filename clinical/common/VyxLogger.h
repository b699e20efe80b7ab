// The process logger: it turns log entries into tagged lines of the day's log file (five
// header lines when the file is new, CR LF line ends) and filters them by its level.
#pragma once

#include "common/BrevantExport.h"
#include "common/VyxLog.h"
#include "common/VyxTypes.h"

#include "base/CString.h"
#include "base/CriticalSection.h"
#include "base/OleDateTime.h"

#include <memory>

class CStdioFile;
class CFileException;

enum Vyx_LOGGER_LEVEL : int {
    Vyx_LOGGER_LEVEL0 = 0,  // everything but debugging information
    Vyx_LOGGER_LEVEL1 = 1,  // from major information up
    Vyx_LOGGER_LEVEL2 = 2,  // from warnings up
    Vyx_LOGGER_LEVEL3 = 3,  // errors only
    Vyx_LOGGER_LEVEL4 = 4,  // everything, with the source place of errors
};

class BREVANT_EXPORT VyxLogger {
public:
    VyxLogger();
    virtual ~VyxLogger();
    VyxLogger(const VyxLogger&) = delete;
    VyxLogger& operator=(const VyxLogger&) = delete;

    void SetAppInfo(LPCTSTR name, __Vyx_VERSION version, int makePrefix);
    void StartLogger(LPCTSTR folder, LPCTSTR fileNameFormat, int daily);
    void StopLogger();
    void SetLogFilePrefix(LPCTSTR prefix);
    CString GetLogFilePrefix() const;
    void SetLoggerLevel(Vyx_LOGGER_LEVEL level);
    Vyx_LOGGER_LEVEL GetLoggerLevel() const;
    void PreventEvent(int prevent);

    int AddLog(VyxLog& log);
    int AddLog(int type, LPCTSTR text, VyxLog* source);
    int AddComment(LPCTSTR text);
    int CleanFile(int days, VyxLog* log, int* cancel);
    // The path the next line goes to (the open file, or the one that would be opened now).
    CString GetLogFileName() const;

    static int ParseLogText(LPCTSTR line, __Vyx_LOG_DATA& data);

    static const __Vyx_VERSION s_Version;

protected:
    virtual void OnEventPrevented(const CString& line, VyxLog& log);
    virtual void OnLogAdded(const CString& line, VyxLog& log);

private:
    int PrepareLog(std::unique_ptr<CFileException>& error);
    int IsNewDay() const;
    CString FileNameFor(const COleDateTime& date) const;
    void WriteVersion();
    void WriteComment(const CString& text);
    static void ReportOpenError(std::unique_ptr<CFileException>& error);

    __Vyx_VERSION m_AppVersion = 0;
    CString m_strAppName;
    Vyx_LOGGER_LEVEL m_nLevel = Vyx_LOGGER_LEVEL1;
    std::unique_ptr<CStdioFile> m_File;
    CString m_strFolder;
    CString m_strPrefix;
    CString m_strFileFormat;
    COleDateTime m_dtFile;
    int m_bDaily = 0;
    int m_bStarted = 0;
    int m_bOpened = 0;
    int m_bPreventEvent = 0;
    mutable CCriticalSection m_csLogger;
};
