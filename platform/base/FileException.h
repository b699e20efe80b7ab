// Raised by CFile when the operating system refuses a file operation.
#pragma once

#include "base/BaseExport.h"
#include "base/Exception.h"

class PLATFORM_BASE_EXPORT CFileException : public CException {
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    explicit CFileException(int cause = none, LONG osError = -1, LPCTSTR fileName = nullptr);

    // The cause that matches an errno value.
    static int OsErrorToException(LONG osError);

    int m_cause;
    LONG m_lOsError;
    std::wstring m_strFileName;

protected:
    std::wstring Description() const override;
};
