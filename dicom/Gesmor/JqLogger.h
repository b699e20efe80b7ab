// Text log of DICOM programs: lines with a level and a kind, shared by every process
// that logs under the same name. Compiled into Gesmor and Cresk.
#pragma once

#include "Gesmor/GesmorExport.h"
#include "base/CString.h"
#include "base/Types.h"

#include <cstdarg>
#include <cstdio>
#include <memory>

class CNamedMutex;

// Levels of a line, and the kind written before its text ("E:", "W:", "I:", "D:").
enum : UINT {
    JQLOG_LEVEL_ERROR = 1,
    JQLOG_LEVEL_WARNING = 2,
    JQLOG_LEVEL_INFO = 3,
    JQLOG_LEVEL_DEBUG = 4,
};
enum : UINT {
    JQLOG_KIND_ERROR = 0,
    JQLOG_KIND_WARNING = 1,
    JQLOG_KIND_INFO = 2,
    JQLOG_KIND_DEBUG = 3,
};

class GESMOR_EXPORT CJqLogger {
public:
    // Writes lines up to `level` (0 writes nothing) to <folder>/<name>.log.
    CJqLogger(UINT level, const CString& folder, const CString& name);
    virtual ~CJqLogger();
    CJqLogger(const CJqLogger&) = delete;
    CJqLogger& operator=(const CJqLogger&) = delete;

    // Appends one line when the logger's level reaches `level`: 1 written, 0 dropped or
    // the file could not be opened. `format` is filled with the arguments.
    virtual int Log(UINT level, UINT kind, LPCTSTR format, ...);
    virtual CString GetVersion();

    int LogV(UINT level, UINT kind, LPCTSTR format, va_list args);

    UINT GetLevel() const { return m_nLevel; }
    void SetLevel(UINT level) { m_nLevel = level; }
    CString GetFolder() const { return m_strFolder; }
    void SetFolder(const CString& folder) { m_strFolder = folder; }
    CString GetName() const { return m_strName; }
    void SetName(const CString& name);
    // When not empty, the log file name carries the current date in this form
    // (strftime conversions): <name>-<date>.log.
    CString GetDateFormat() const { return m_strDateFormat; }
    void SetDateFormat(const CString& format) { m_strDateFormat = format; }
    // Every line is also written there (not owned; null stops the echo).
    void SetEchoStream(FILE* stream) { m_pEcho = stream; }

    // The path that lines go to now.
    CString GetLogPath() const;

    static CString KindText(UINT kind);

protected:
    // The cross-process lock of this log; held for every line and every DICOM copy.
    CNamedMutex& Mutex() { return *m_pMutex; }
    // Writes the filled line; the mutex is held by the caller.
    int WriteLine(UINT kind, const CString& text);

private:
    UINT m_nLevel;
    CString m_strFolder;
    CString m_strName;
    CString m_strDateFormat;
    std::unique_ptr<CNamedMutex> m_pMutex;
    FILE* m_pEcho = nullptr;
};

// Formats the text first and logs it through "%s", so that no text taken from data is
// ever read as a format. A null logger logs nothing and gives 0.
GESMOR_EXPORT int JqLog(CJqLogger* logger, UINT level, UINT kind, LPCTSTR format, ...);
GESMOR_EXPORT int JqLogV(CJqLogger* logger, UINT level, UINT kind, LPCTSTR format, va_list args);

// Local time (now) in strftime form; empty when it does not fit in 128 characters.
GESMOR_EXPORT CString JqFormatTime(LPCTSTR format);
