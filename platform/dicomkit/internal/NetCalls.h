// The network half of the layer as the kit reaches it: the table of its functions that the
// network library hands out. Shared by the kit (the caller) and that library (the maker).
#pragma once

#include "dicomkit/McAssociation.h"
#include "dicomkit/McMessaging.h"
#include "dicomkit/McOpenRequest.h"

namespace dicomkit {

struct NetCalls {
    decltype(&MC_Open_Association) openAssociation;
    decltype(&MC_Open_Association_Timed) openAssociationTimed;
    decltype(&MC_Open_Secure_Association) openSecureAssociation;
    decltype(&MC_Wait_For_Association) waitForAssociation;
    decltype(&MC_Wait_For_Secure_Association) waitForSecureAssociation;
    decltype(&MC_Accept_Association) acceptAssociation;
    decltype(&MC_Reject_Association) rejectAssociation;
    decltype(&MC_Get_Listen_Socket) getListenSocket;
    decltype(&MC_Close_Association) closeAssociation;
    decltype(&MC_Abort_Association) abortAssociation;
    decltype(&MC_Get_Association_Info) getAssociationInfo;
    decltype(&MC_Get_First_Acceptable_Service) getFirstAcceptableService;
    decltype(&MC_Get_Next_Acceptable_Service) getNextAcceptableService;
    decltype(&MC_Set_Negotiation_Info) setNegotiationInfo;
    decltype(&MC_Clear_Negotiation_Info) clearNegotiationInfo;
    decltype(&MC_Get_Negotiation_Info) getNegotiationInfo;
    decltype(&MC_Get_Secure_Peer_Host) getSecurePeerHost;
    decltype(&MC_Get_Secure_Handshake_Time) getSecureHandshakeTime;
    decltype(&MC_End_Pending_Associations) endPendingAssociations;
    decltype(&MC_Send_Request_Message) sendRequestMessage;
    decltype(&MC_Send_Request_Message_For_Service) sendRequestMessageForService;
    decltype(&MC_Send_Response_Message) sendResponseMessage;
    decltype(&MC_Read_Message) readMessage;
    decltype(&MC_Read_Message_To_Tag) readMessageToTag;
    decltype(&MC_Continue_Read_Message) continueReadMessage;
    decltype(&MC_Continue_Read_Message_To_Tag) continueReadMessageToTag;
    // Frees the associations and the listening network (library release).
    void (*releaseNetwork)();
    decltype(&MC_Open_Association_Request) openAssociationRequest;
};

// The one function the network library exports: its table, the same for every call.
using NetCallsEntry = const NetCalls* (*)();
constexpr const char* kNetCallsEntry = "dicomkit_net_calls";
constexpr const char* kNetLibraryName = "libplatform_dicomnet.so";

} // namespace dicomkit
