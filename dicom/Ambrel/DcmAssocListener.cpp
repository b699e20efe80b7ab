#include "Ambrel/DcmAssocListener.h"

#include "Ambrel/DcmSecureSocket.h"
#include "Ambrel/TextConvert.h"
#include "dicomkit/McAssociation.h"

using ambrel::ToToolkit;

DCMRESULT CDcmAssocListener::_Listen(const CString& serviceList, int timeout, CDcmSecureSocket* secure)
{
    const std::string list = ToToolkit(serviceList);
    int appId = 0;
    int id = 0;
    MC_STATUS status;
    if (!secure) {
        status = MC_Wait_For_Association(list.c_str(), timeout, &appId, &id);
    } else {
        SecureSocketFunctions* table = CDcmSecureSocket::InstallFunctionTable();
        status = MC_Wait_For_Secure_Association(list.c_str(), timeout, &appId, &id, table, secure);
    }
    if (status == MC_NORMAL_COMPLETION)
        m_nAssocId = id;
    return SetStatus(status);
}

DCMRESULT CDcmAssocListener::Listen(const CString& serviceList, int timeout, CDcmSecureSocket* secure)
{
    if (_Listen(serviceList, timeout, secure) != DCM_SUCCESS)
        return DCM_FAILURE;
    VerifyAcceptableServices();
    return DCM_SUCCESS;
}

DCMRESULT CDcmAssocListener::Accept() { return SetStatus(MC_Accept_Association(m_nAssocId)); }

DCMRESULT CDcmAssocListener::Reject(REJECT_REASON reason)
{
    return SetStatus(MC_Reject_Association(m_nAssocId, reason));
}

DCMRESULT CDcmAssocListener::GetSocket(unsigned int* socket) { return SetStatus(MC_Get_Listen_Socket(socket)); }
