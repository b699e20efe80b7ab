#include "Ambrel/DcmCommon.h"

#include "dicomkit/McStatus.h"

CString CDcmCommon::GetErrorMessage() const
{
    return GetErrorMessage(m_nStatus);
}

CString CDcmCommon::GetErrorMessage(MC_STATUS status)
{
    return CString(MC_Error_Message(status));
}

const char* CDcmCommon::_GetErrorMessage() const
{
    return MC_Error_Message(m_nStatus);
}

const char* CDcmCommon::_GetErrorMessage(MC_STATUS status)
{
    return MC_Error_Message(status);
}

CString CDcmCommon::GetVersion() const
{
    return CString(kInterfaceVersion);
}
