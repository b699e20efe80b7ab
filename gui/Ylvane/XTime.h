// A date and time read from the system's many date texts (DICOM dates, the study list's
// texts, what the user types), compared, shifted by days and written in the date order and
// with the separator configured for the installation.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "base/OleDateTime.h"

enum _zeltotime {
    ZELTO_TIME_MDY = 0,
    ZELTO_TIME_YMD = 1,
    ZELTO_TIME_DMY = 2,
};

class YLVANE_EXPORT CXTime {
public:
    // The configured date order and separator; the host sets them from its configuration.
    static _zeltotime g_timeFormat;
    static CString g_strDateSep;

    CXTime() = default;
    CXTime(const CXTime& other) = default;
    // timeFlag: read hour, minute and second after a separated date; copyFlag 0: a compact
    // text ends at its first separator; orderFlag 1: a compact date follows g_timeFormat.
    CXTime(LPCTSTR text, int timeFlag, int copyFlag, int orderFlag);
    virtual ~CXTime() = default;

    CXTime& operator=(const CXTime& other) = default;
    CXTime& operator=(const COleDateTime& value);
    // Seconds since 1970 as local time.
    CXTime& operator=(__time64_t seconds);
    void GetTickCount();

    const CXTime& operator+(int days);

    int operator==(CXTime other) const;
    int operator!=(CXTime other) const;
    int operator<(CXTime other) const;
    int operator>(CXTime other) const;
    int operator<=(CXTime other) const;
    int operator>=(CXTime other) const;
    int Compare(const CXTime& other) const;

    CString Format(LPCTSTR format) const;
    // The format is the text of that string id; a missing text throws COleException(E_FAIL).
    CString Format(UINT formatId) const;
    CString GetVtqTimeFormat() const;
    CString GetZeltoTimeFormatYMD() const;
    CString GetZeltoTimeFormatYMDHMS() const;

    const COleDateTime& GetValue() const { return m_time; }
    int IsSet() const { return m_bSet; }

private:
    void Parse(const CString& text, int timeFlag, int copyFlag, int orderFlag);
    int SameValue(const CXTime& other) const;
    CString FormatInOrder(LPCTSTR mdy, LPCTSTR dmy, LPCTSTR ymd) const;

    COleDateTime m_time;
    int m_bSet = 1;
};
