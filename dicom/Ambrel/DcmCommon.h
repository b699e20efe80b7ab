// Base of the library's toolkit objects: keeps the status of the last toolkit call.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "Ambrel/DcmTypes.h"
#include "base/CString.h"

class AMBREL_EXPORT CDcmCommon {
public:
    CDcmCommon() = default;
    virtual ~CDcmCommon() = default;

    MC_STATUS GetStatus() const { return m_nStatus; }

    // The toolkit's text for the last status, or for the given one ("Unknown Error"
    // for codes it does not know). The narrow forms return the toolkit's own text.
    CString GetErrorMessage() const;
    static CString GetErrorMessage(MC_STATUS status);
    const char* _GetErrorMessage() const;
    static const char* _GetErrorMessage(MC_STATUS status);

    // The library's interface version.
    CString GetVersion() const;

protected:
    static constexpr const wchar_t* kInterfaceVersion = L"3.8.0.0";

    // Keeps the status and turns it into the result: success exactly for status 1.
    DCMRESULT SetStatus(MC_STATUS status)
    {
        m_nStatus = status;
        return ResultOfStatus(status);
    }
    // The same for static operations: writes the status to the optional out-parameter.
    static DCMRESULT ReportStatus(MC_STATUS status, MC_STATUS* pStatus) { return ReportStatusTo(status, pStatus); }

    MC_STATUS m_nStatus = MC_NORMAL_COMPLETION;
};
