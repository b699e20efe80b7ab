// One entry of a remote folder listing.
#pragma once

#include "utility/SaltrekExport.h"

#include "base/CString.h"
#include "base/Time.h"

class SALTREK_EXPORT VyxFtpItem {
public:
    VyxFtpItem() { Clear(); }
    VyxFtpItem(const VyxFtpItem&) = default;
    VyxFtpItem& operator=(const VyxFtpItem&) = default;
    virtual ~VyxFtpItem() = default;

    void Clear()
    {
        m_strName.Empty();
        m_nSize = 0;
        m_nKind = 0;
        m_Time = CTime::GetCurrentTime();
    }

    CString m_strName;
    ULONGLONG m_nSize = 0;  // all 64 bits of the server's size
    int m_nKind = 0;        // 1 file, 2 folder
    CTime m_Time;
};
