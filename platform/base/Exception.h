// Exceptions of the class library: CException and the kinds the platform raises. They are
// thrown by value and caught by reference (catch (const CArchiveException& e)), so that no
// exception object can leak.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

#include <exception>
#include <string>

class PLATFORM_BASE_EXPORT CException : public std::exception {
public:
    CException() = default;
    ~CException() override = default;

    // Copies the error text into buffer (at most maxChars - 1 characters and a terminator).
    virtual BOOL GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext = nullptr) const;
    const char* what() const noexcept override;

protected:
    virtual std::wstring Description() const;

private:
    mutable std::string m_what;
};

// Raised for an argument outside what an operation accepts (a position outside a list).
class PLATFORM_BASE_EXPORT CInvalidArgException : public CException {
protected:
    std::wstring Description() const override;
};
