// The exception of the clinical libraries: a result code and a system error number with
// their texts.
#pragma once

#include "common/BrevantExport.h"

#include "base/CString.h"
#include "base/Exception.h"

class BREVANT_EXPORT VyxException : public CException {
public:
    VyxException() = default;
    explicit VyxException(BOOL autoDelete) : m_bAutoDelete(autoDelete) {}
    VyxException(BOOL autoDelete, int result, DWORD win32Error)
        : m_bAutoDelete(autoDelete), m_nResult(result), m_dwWin32Error(win32Error)
    {
    }
    ~VyxException() override = default;

    int GetResult() const { return m_nResult; }
    DWORD GetWin32Error() const { return m_dwWin32Error; }
    BOOL IsAutoDelete() const { return m_bAutoDelete; }
    CString GetResultString() const;
    CString GetWin32ErrorString() const;

    BOOL GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext = nullptr) const override;

protected:
    std::wstring Description() const override;

private:
    CString MessageText() const;

    BOOL m_bAutoDelete = TRUE;
    int m_nResult = 0;
    DWORD m_dwWin32Error = 0;
};
