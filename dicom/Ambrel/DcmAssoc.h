// One DICOM association: sends and receives DIMSE messages, releases or aborts, reads
// the negotiated services, and defines syntax lists, services and service lists.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "Ambrel/DcmCommon.h"
#include "dicomkit/McNetworkTypes.h"

#include <memory>
#include <vector>

class CDcmApp;
class CDcmObject;
class CStringList;

class AMBREL_EXPORT CDcmAssoc : public CDcmCommon {
public:
    ~CDcmAssoc() override;
    CDcmAssoc(const CDcmAssoc&) = delete;
    CDcmAssoc& operator=(const CDcmAssoc&) = delete;

    virtual int GetId() const = 0;
    virtual DCMRESULT Close();
    virtual DCMRESULT Abort();

    CDcmApp* GetDcmApp() const { return m_pApp; }

    // Requests (empty service name: on the message's own service) and responses.
    DCMRESULT SendMessageW(CDcmObject& message, const CString& service);
    DCMRESULT SendRequest(CDcmObject& message, const CString& service) { return SendMessageW(message, service); }
    DCMRESULT SendMessageW(CDcmObject& message, unsigned short status);
    // A successful response goes out without Specific Character Set.
    DCMRESULT SendResponse(CDcmObject& message, unsigned short status);

    DCMRESULT ReceiveMessage(CDcmObject& message, char** service, unsigned short* command, int timeout);
    DCMRESULT ReceiveMessage(CDcmObject& message, CString& service, unsigned short* command, int timeout);
    DCMRESULT ReceiveRequest(CDcmObject& message, char** service, unsigned short* command, int timeout)
    {
        return ReceiveMessage(message, service, command, timeout);
    }
    DCMRESULT ReceiveRequest(CDcmObject& message, CString& service, unsigned short* command, int timeout)
    {
        return ReceiveMessage(message, service, command, timeout);
    }
    DCMRESULT ReceiveResponse(CDcmObject& message, char** service, unsigned short* command, int timeout)
    {
        return ReceiveMessage(message, service, command, timeout);
    }
    DCMRESULT ReceiveResponse(CDcmObject& message, CString& service, unsigned short* command, int timeout)
    {
        return ReceiveMessage(message, service, command, timeout);
    }
    DCMRESULT ReceiveMessageToTag(CDcmObject& message, char** service, unsigned short* command, unsigned long tag,
                                  int timeout);
    DCMRESULT ReceiveMessageToTag(CDcmObject& message, CString& service, unsigned short* command,
                                  unsigned long tag, int timeout);
    DCMRESULT ReceiveNextMessage(CDcmObject& message);
    DCMRESULT ReceiveNextMessageToTag(CDcmObject& message, unsigned long tag);

    DCMRESULT SetNegotiationInfo(const CString& service, void* data, int length);
    DCMRESULT ClearNegotiationInfo(const CString& service);
    DCMRESULT GetNegotiationInfo(const CString& service, void** data, int* length);
    DCMRESULT GetAssociationInfo(MC_Assoc_Info* info);
    DCMRESULT _GetFirstAcceptableService(MC_Service_Info* info);
    DCMRESULT _GetNextAcceptableService(MC_Service_Info* info);
    // Caches copies of the accepted services; failure when there is none.
    DCMRESULT VerifyAcceptableServices();
    DCMRESULT GetFirstAcceptableService(MC_Service_Info* info);
    DCMRESULT GetNextAcceptableService(MC_Service_Info* info);

    static DCMRESULT DcmCreateSyntaxList(const char* name, TRANSFER_SYNTAX* syntaxes, MC_STATUS* pStatus = nullptr);
    static DCMRESULT DcmCreateSyntaxList(const CString& name, TRANSFER_SYNTAX* syntaxes, MC_STATUS* pStatus = nullptr);
    static DCMRESULT DcmDeleteSyntaxList(const char* name, MC_STATUS* pStatus = nullptr);
    static DCMRESULT DcmDeleteSyntaxList(const CString& name, MC_STATUS* pStatus = nullptr);
    static DCMRESULT DcmCreateServiceFromName(const char* service, const char* sopClassName, const char* syntaxList,
                                              int scuRole, int scpRole, MC_STATUS* pStatus = nullptr);
    static DCMRESULT DcmCreateServiceFromName(const CString& service, const CString& sopClassName,
                                              const CString& syntaxList, int scuRole, int scpRole,
                                              MC_STATUS* pStatus = nullptr);
    static DCMRESULT DcmCreateServiceFromUID(const char* service, const char* sopClassUid, const char* syntaxList,
                                             int scuRole, int scpRole, MC_STATUS* pStatus = nullptr);
    static DCMRESULT DcmCreateServiceFromUID(const CString& service, const CString& sopClassUid,
                                             const CString& syntaxList, int scuRole, int scpRole,
                                             MC_STATUS* pStatus = nullptr);
    static DCMRESULT DcmDeleteService(const char* service, MC_STATUS* pStatus = nullptr);
    static DCMRESULT DcmDeleteService(const CString& service, MC_STATUS* pStatus = nullptr);
    static DCMRESULT DcmCreateServiceList(const char* name, const char** services, MC_STATUS* pStatus = nullptr);
    static DCMRESULT DcmCreateServiceList(const CString& name, const CStringList& services,
                                          MC_STATUS* pStatus = nullptr);
    static DCMRESULT DcmDeleteServiceList(const char* name, MC_STATUS* pStatus = nullptr);
    static DCMRESULT DcmDeleteServiceList(const CString& name, MC_STATUS* pStatus = nullptr);

protected:
    explicit CDcmAssoc(CDcmApp* app);
    // Takes over another association's id and a deep copy of its cached services.
    void TakeOver(CDcmAssoc& other);
    DCMRESULT AttachReceived(CDcmObject& message, MC_STATUS status, int messageId);

    int m_nAssocId = 0;
    CDcmApp* m_pApp;
    std::vector<std::unique_ptr<MC_Service_Info>> m_services;
    size_t m_nPosition = 0;
};
