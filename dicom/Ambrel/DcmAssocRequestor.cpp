#include "Ambrel/DcmAssocRequestor.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmSecureSocket.h"
#include "Ambrel/TextConvert.h"
#include "dicomkit/McAssociation.h"

#include "dicomkit/McOpenRequest.h"
#include "dicomkit/McStatus.h"

#include <cstring>

using ambrel::FromToolkit;
using ambrel::ToToolkit;

void CDcmAssocRequestor::SetProposedUses(std::vector<std::pair<std::string, TRANSFER_SYNTAX>> uses, bool namedOnly)
{
    m_uses = std::move(uses);
    m_bUsesSet = true;
    m_bNamedOnly = namedOnly;
}

void CDcmAssocRequestor::ClearProposedUses()
{
    m_uses.clear();
    m_bUsesSet = false;
    m_bNamedOnly = false;
}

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
    m_strConnectProblem.Empty();
    if (!secure) {
        std::vector<MC_Proposed_Use> uses(m_uses.size());
        for (size_t i = 0; i < m_uses.size(); ++i) {
            std::strncpy(uses[i].SOPClassUID, m_uses[i].first.c_str(), sizeof uses[i].SOPClassUID - 1);
            uses[i].Syntax = m_uses[i].second;
        }
        MC_Open_Request request;
        request.ConnectTimeout = m_nConnectTimeout;
        request.Uses = m_bUsesSet ? uses.data() : nullptr;
        request.UseCount = m_bUsesSet ? static_cast<int>(uses.size()) : 0;
        request.NamedServicesOnly = m_bUsesSet && m_bNamedOnly ? 1 : 0;
        // An empty set of uses still means "these and no more".
        static const MC_Proposed_Use kNone{};
        if (m_bUsesSet && uses.empty())
            request.Uses = &kNone;
        status = MC_Open_Association_Request(appId, &id, title.c_str(), port == 0 ? nullptr : &portNumber,
                                             hostName.c_str(), list.c_str(), &request);
        m_strConnectProblem = FromToolkit(request.Problem);
    } else {
        SecureSocketFunctions* table = CDcmSecureSocket::InstallFunctionTable();
        status = MC_Open_Secure_Association(appId, &id, title.c_str(), port == 0 ? nullptr : &portNumber,
                                            hostName.c_str(), list.c_str(), table, secure);
    }
    if (status == MC_NORMAL_COMPLETION)
        m_nAssocId = id;
    else if (m_strConnectProblem.IsEmpty())
        m_strConnectProblem = FromToolkit(MC_Error_Message(status));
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
