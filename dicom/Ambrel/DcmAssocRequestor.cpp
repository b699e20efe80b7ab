#include "Ambrel/DcmAssocRequestor.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmSecureSocket.h"
#include "Ambrel/TextConvert.h"
#include "dicomkit/McAssociation.h"

using ambrel::ToToolkit;

DCMRESULT CDcmAssocRequestor::_Connect(const CString& remoteAE, const CString& host, int port,
                                       const CString& serviceList, CDcmSecureSocket* secure)
{
    const int appId = m_pApp ? m_pApp->GetId() : 0;
    const std::string title = ToToolkit(remoteAE);
    const std::string hostName = ToToolkit(host);
    const std::string list = ToToolkit(serviceList);
    int portNumber = port;
    int id = 0;
    MC_STATUS status;
    if (!secure) {
        status = MC_Open_Association_Timed(appId, &id, title.c_str(), port == 0 ? nullptr : &portNumber,
                                           hostName.c_str(), list.c_str(), m_nConnectTimeout);
    } else {
        SecureSocketFunctions* table = CDcmSecureSocket::InstallFunctionTable();
        status = MC_Open_Secure_Association(appId, &id, title.c_str(), port == 0 ? nullptr : &portNumber,
                                            hostName.c_str(), list.c_str(), table, secure);
    }
    if (status == MC_NORMAL_COMPLETION)
        m_nAssocId = id;
    return SetStatus(status);
}

DCMRESULT CDcmAssocRequestor::Connect(const CString& remoteAE, const CString& host, int port,
                                      const CString& serviceList, CDcmSecureSocket* secure)
{
    if (_Connect(remoteAE, host, port, serviceList, secure) != DCM_SUCCESS)
        return DCM_FAILURE;
    VerifyAcceptableServices();
    return DCM_SUCCESS;
}
