// Raised for a failed OLE operation, with its status code.
#pragma once

#include "base/BaseExport.h"
#include "base/Exception.h"

using SCODE = LONG;

class PLATFORM_BASE_EXPORT COleException : public CException {
public:
    explicit COleException(SCODE sc) : m_sc(sc) {}

    SCODE m_sc;

protected:
    std::wstring Description() const override;
};

[[noreturn]] PLATFORM_BASE_EXPORT void AfxThrowOleException(SCODE sc);
