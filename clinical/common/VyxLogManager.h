// Reads a log file of the process logger back into entry records for a list: counts per type,
// a filter (types, time range, text and prefix patterns) and reading of lines appended since.
#pragma once

#include "common/BrevantExport.h"
#include "common/VyxLog.h"

#include "base/CString.h"
#include "base/OleDateTime.h"

#include <vector>

class BREVANT_EXPORT VyxLogManager {
public:
    VyxLogManager();
    virtual ~VyxLogManager();
    VyxLogManager(const VyxLogManager&) = delete;
    VyxLogManager& operator=(const VyxLogManager&) = delete;

    // The number of entries read; -1 when the file cannot be opened.
    int Open(LPCTSTR path);
    // The number of entries appended since the last read; -1 when the file is gone.
    int Refresh();
    void Close();

    void SetFilter_Type(int type, int show);
    void SetFilter_Time(const COleDateTime& from, const COleDateTime& to);
    void SetFilter_EventText(LPCTSTR pattern) { m_strEventText = pattern; }
    void SetFilter_Keyword(LPCTSTR pattern) { m_strKeyword = pattern; }
    void SetFilter_AndOr(int andFlag) { m_bAnd = andFlag; }
    void ResetFilter();
    int RunFilter();

    int GetTotalCount() const { return static_cast<int>(m_All.size()); }
    int GetTypeCount(int type) const;
    int GetFilteredCount() const { return static_cast<int>(m_Filtered.size()); }
    // Raises CInvalidArgException outside the filtered list.
    __Vyx_LOG_DATA* GetFilteredEvent(int index) const;

protected:
    int Filter(const __Vyx_LOG_DATA* entry) const;

private:
    static constexpr int kTypeCount = 6;

    int ReadFrom(const CString& path, ULONGLONG position, bool appendFiltered);

    std::vector<__Vyx_LOG_DATA*> m_All;
    std::vector<__Vyx_LOG_DATA*> m_Filtered;
    CString m_strFile;
    ULONGLONG m_nPosition = 0;
    int m_nTypeCount[kTypeCount] = {};
    int m_bShowType[kTypeCount] = {};
    COleDateTime m_dtFrom;
    COleDateTime m_dtTo;
    CString m_strEventText;
    CString m_strKeyword;
    int m_bAnd = 1;
};
