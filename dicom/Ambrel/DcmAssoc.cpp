#include "Ambrel/DcmAssoc.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ambrel/NlsCodec.h"
#include "Ambrel/TextConvert.h"
#include "base/StringList.h"
#include "dicomkit/McAssociation.h"
#include "dicomkit/McMessaging.h"
#include "dicomkit/McServiceList.h"

#include <vector>

using ambrel::FromToolkit;
using ambrel::ToToolkit;

using ambrel::nls::kSpecificCharacterSet;

CDcmAssoc::CDcmAssoc(CDcmApp* app) : m_pApp(app) {}

CDcmAssoc::~CDcmAssoc()
{
    if (m_nAssocId != 0)
        CDcmAssoc::Close();
}

DCMRESULT CDcmAssoc::Close()
{
    const MC_STATUS status = MC_Close_Association(&m_nAssocId);
    m_nAssocId = 0;
    return SetStatus(status);
}

DCMRESULT CDcmAssoc::Abort()
{
    int id = m_nAssocId;
    return SetStatus(MC_Abort_Association(&id));
}

DCMRESULT CDcmAssoc::SendMessageW(CDcmObject& message, const CString& service)
{
    if (service.IsEmpty())
        return SetStatus(MC_Send_Request_Message(m_nAssocId, message.GetId()));
    return SetStatus(MC_Send_Request_Message_For_Service(m_nAssocId, message.GetId(), ToToolkit(service).c_str()));
}

DCMRESULT CDcmAssoc::SendMessageW(CDcmObject& message, unsigned short status)
{
    return SetStatus(MC_Send_Response_Message(m_nAssocId, status, message.GetId()));
}

DCMRESULT CDcmAssoc::SendResponse(CDcmObject& message, unsigned short status)
{
    if (status == 0)
        message.DeleteAttribute(kSpecificCharacterSet);
    return SendMessageW(message, status);
}

DCMRESULT CDcmAssoc::AttachReceived(CDcmObject& message, MC_STATUS status, int messageId)
{
    if (SetStatus(status) != DCM_SUCCESS)
        return DCM_FAILURE;
    return message.SetId(messageId);
}

DCMRESULT CDcmAssoc::ReceiveMessage(CDcmObject& message, char** service, unsigned short* command, int timeout)
{
    int id = 0;
    const MC_STATUS status = MC_Read_Message(m_nAssocId, timeout, &id, service, command);
    return AttachReceived(message, status, id);
}

DCMRESULT CDcmAssoc::ReceiveMessage(CDcmObject& message, CString& service, unsigned short* command, int timeout)
{
    char* name = nullptr;
    const DCMRESULT result = ReceiveMessage(message, &name, command, timeout);
    service = name ? FromToolkit(name) : CString();
    return result;
}

DCMRESULT CDcmAssoc::ReceiveMessageToTag(CDcmObject& message, char** service, unsigned short* command,
                                         unsigned long tag, int timeout)
{
    int id = 0;
    const MC_STATUS status = MC_Read_Message_To_Tag(m_nAssocId, timeout, tag, &id, service, command);
    return AttachReceived(message, status, id);
}

DCMRESULT CDcmAssoc::ReceiveMessageToTag(CDcmObject& message, CString& service, unsigned short* command,
                                         unsigned long tag, int timeout)
{
    char* name = nullptr;
    const DCMRESULT result = ReceiveMessageToTag(message, &name, command, tag, timeout);
    service = name ? FromToolkit(name) : CString();
    return result;
}

DCMRESULT CDcmAssoc::ReceiveNextMessage(CDcmObject& message)
{
    int id = message.GetId();
    return SetStatus(MC_Continue_Read_Message(m_nAssocId, &id));
}

DCMRESULT CDcmAssoc::ReceiveNextMessageToTag(CDcmObject& message, unsigned long tag)
{
    int id = message.GetId();
    return SetStatus(MC_Continue_Read_Message_To_Tag(m_nAssocId, tag, &id));
}

DCMRESULT CDcmAssoc::SetNegotiationInfo(const CString& service, void* data, int length)
{
    return SetStatus(MC_Set_Negotiation_Info(m_pApp ? m_pApp->GetId() : 0, ToToolkit(service).c_str(), data, length));
}

DCMRESULT CDcmAssoc::ClearNegotiationInfo(const CString& service)
{
    return SetStatus(MC_Clear_Negotiation_Info(m_pApp ? m_pApp->GetId() : 0, ToToolkit(service).c_str()));
}

DCMRESULT CDcmAssoc::GetNegotiationInfo(const CString& service, void** data, int* length)
{
    return SetStatus(MC_Get_Negotiation_Info(m_nAssocId, ToToolkit(service).c_str(), data, length));
}

DCMRESULT CDcmAssoc::GetAssociationInfo(MC_Assoc_Info* info)
{
    return SetStatus(MC_Get_Association_Info(m_nAssocId, info));
}

DCMRESULT CDcmAssoc::_GetFirstAcceptableService(MC_Service_Info* info)
{
    return SetStatus(MC_Get_First_Acceptable_Service(m_nAssocId, info));
}

DCMRESULT CDcmAssoc::_GetNextAcceptableService(MC_Service_Info* info)
{
    return SetStatus(MC_Get_Next_Acceptable_Service(m_nAssocId, info));
}

DCMRESULT CDcmAssoc::VerifyAcceptableServices()
{
    m_services.clear();
    m_nPosition = 0;
    MC_Service_Info info{};
    if (_GetFirstAcceptableService(&info) != DCM_SUCCESS)
        return DCM_FAILURE;
    do {
        m_services.push_back(std::make_unique<MC_Service_Info>(info));
    } while (_GetNextAcceptableService(&info) == DCM_SUCCESS);
    return DCM_SUCCESS;
}

DCMRESULT CDcmAssoc::GetFirstAcceptableService(MC_Service_Info* info)
{
    m_nPosition = 0;
    return GetNextAcceptableService(info);
}

DCMRESULT CDcmAssoc::GetNextAcceptableService(MC_Service_Info* info)
{
    if (m_nPosition >= m_services.size())
        return DCM_FAILURE;
    const auto& record = m_services[m_nPosition++];
    if (info)
        *info = record ? *record : MC_Service_Info{};
    return DCM_SUCCESS;
}

void CDcmAssoc::TakeOver(CDcmAssoc& other)
{
    m_nAssocId = other.m_nAssocId;
    m_services.clear();
    for (const auto& record : other.m_services)
        m_services.push_back(record ? std::make_unique<MC_Service_Info>(*record) : nullptr);
    m_nPosition = 0;
}

DCMRESULT CDcmAssoc::DcmCreateSyntaxList(const char* name, TRANSFER_SYNTAX* syntaxes, MC_STATUS* pStatus)
{
    return ReportStatus(MC_NewSyntaxList(name, syntaxes), pStatus);
}

DCMRESULT CDcmAssoc::DcmCreateSyntaxList(const CString& name, TRANSFER_SYNTAX* syntaxes, MC_STATUS* pStatus)
{
    return DcmCreateSyntaxList(ToToolkit(name).c_str(), syntaxes, pStatus);
}

DCMRESULT CDcmAssoc::DcmDeleteSyntaxList(const char* name, MC_STATUS* pStatus)
{
    return ReportStatus(MC_FreeSyntaxList(name), pStatus);
}

DCMRESULT CDcmAssoc::DcmDeleteSyntaxList(const CString& name, MC_STATUS* pStatus)
{
    return DcmDeleteSyntaxList(ToToolkit(name).c_str(), pStatus);
}

DCMRESULT CDcmAssoc::DcmCreateServiceFromName(const char* service, const char* sopClassName, const char* syntaxList,
                                              int scuRole, int scpRole, MC_STATUS* pStatus)
{
    return ReportStatus(MC_NewServiceFromName(service, sopClassName, syntaxList, scuRole, scpRole), pStatus);
}

DCMRESULT CDcmAssoc::DcmCreateServiceFromName(const CString& service, const CString& sopClassName,
                                              const CString& syntaxList, int scuRole, int scpRole,
                                              MC_STATUS* pStatus)
{
    const std::string list = ToToolkit(syntaxList);
    return DcmCreateServiceFromName(ToToolkit(service).c_str(), ToToolkit(sopClassName).c_str(),
                                    syntaxList.IsEmpty() ? nullptr : list.c_str(), scuRole, scpRole, pStatus);
}

DCMRESULT CDcmAssoc::DcmCreateServiceFromUID(const char* service, const char* sopClassUid, const char* syntaxList,
                                             int scuRole, int scpRole, MC_STATUS* pStatus)
{
    return ReportStatus(MC_NewServiceFromUID(service, sopClassUid, syntaxList, scuRole, scpRole), pStatus);
}

DCMRESULT CDcmAssoc::DcmCreateServiceFromUID(const CString& service, const CString& sopClassUid,
                                             const CString& syntaxList, int scuRole, int scpRole,
                                             MC_STATUS* pStatus)
{
    return DcmCreateServiceFromUID(ToToolkit(service).c_str(), ToToolkit(sopClassUid).c_str(),
                                   ToToolkit(syntaxList).c_str(), scuRole, scpRole, pStatus);
}

DCMRESULT CDcmAssoc::DcmDeleteService(const char* service, MC_STATUS* pStatus)
{
    return ReportStatus(MC_FreeService(service), pStatus);
}

DCMRESULT CDcmAssoc::DcmDeleteService(const CString& service, MC_STATUS* pStatus)
{
    return DcmDeleteService(ToToolkit(service).c_str(), pStatus);
}

DCMRESULT CDcmAssoc::DcmCreateServiceList(const char* name, const char** services, MC_STATUS* pStatus)
{
    return ReportStatus(MC_NewProposedServiceList(name, services), pStatus);
}

DCMRESULT CDcmAssoc::DcmCreateServiceList(const CString& name, const CStringList& services, MC_STATUS* pStatus)
{
    std::vector<std::string> texts;
    for (POSITION pos = services.GetHeadPosition(); pos;)
        texts.push_back(ToToolkit(services.GetNext(pos)));
    std::vector<const char*> names;
    for (const std::string& text : texts)
        names.push_back(text.c_str());
    names.push_back(nullptr);
    return DcmCreateServiceList(ToToolkit(name).c_str(), names.data(), pStatus);
}

DCMRESULT CDcmAssoc::DcmDeleteServiceList(const char* name, MC_STATUS* pStatus)
{
    return ReportStatus(MC_FreeServiceList(name), pStatus);
}

DCMRESULT CDcmAssoc::DcmDeleteServiceList(const CString& name, MC_STATUS* pStatus)
{
    return DcmDeleteServiceList(ToToolkit(name).c_str(), pStatus);
}
