// The reader of a study's reports on the server, as the report preview uses it.
#pragma once

#include "base/CString.h"

class IVReportReader {
public:
    virtual ~IVReportReader() = default;
    // Loads the reports of the study; the server profile is the study record's.
    virtual int LoadReport(void* serverProfile, const CString& studyKey, const CString* extra) = 0;
    virtual CString GetCurReportKey() = 0;
    virtual CString GetSavedReport(const CString& reportKey) = 0;
    virtual CString GetReading(const CString& reportKey) = 0;
    virtual CString GetConclusion(const CString& reportKey) = 0;
};
