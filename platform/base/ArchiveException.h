// Raised by CArchive when a stream cannot be read or written as asked.
#pragma once

#include "base/BaseExport.h"
#include "base/Exception.h"

class PLATFORM_BASE_EXPORT CArchiveException : public CException {
public:
    enum {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema,
    };

    explicit CArchiveException(int cause = none, LPCTSTR fileName = nullptr);

    int m_cause;
    std::wstring m_strFileName;

protected:
    std::wstring Description() const override;
};
