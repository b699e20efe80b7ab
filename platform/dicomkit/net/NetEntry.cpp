// The network library's one export: the table through which the kit calls it.
#include "dicomkit/internal/NetCalls.h"

#include "dicomkit/net/Associations.h"

// C linkage keeps the name unmangled and default visibility keeps it exported even from a build
// that hides its symbols, so it can be looked up by name at run time.
extern "C" __attribute__((visibility("default"))) const dicomkit::NetCalls* dicomkit_net_calls()
{
    // The entries are matched to the fields of NetCalls by position, so both lists must keep the
    // same order. The table is static: callers may hold the pointer while the library stays
    // loaded, and must not free it.
    static const dicomkit::NetCalls calls{
        &MC_Open_Association,
        &MC_Open_Association_Timed,
        &MC_Open_Secure_Association,
        &MC_Wait_For_Association,
        &MC_Wait_For_Secure_Association,
        &MC_Accept_Association,
        &MC_Reject_Association,
        &MC_Get_Listen_Socket,
        &MC_Close_Association,
        &MC_Abort_Association,
        &MC_Get_Association_Info,
        &MC_Get_First_Acceptable_Service,
        &MC_Get_Next_Acceptable_Service,
        &MC_Set_Negotiation_Info,
        &MC_Clear_Negotiation_Info,
        &MC_Get_Negotiation_Info,
        &MC_Get_Secure_Peer_Host,
        &MC_Get_Secure_Handshake_Time,
        &MC_End_Pending_Associations,
        &MC_Send_Request_Message,
        &MC_Send_Request_Message_For_Service,
        &MC_Send_Response_Message,
        &MC_Read_Message,
        &MC_Read_Message_To_Tag,
        &MC_Continue_Read_Message,
        &MC_Continue_Read_Message_To_Tag,
        &dicomkit::releaseNetwork,
        &MC_Open_Association_Request,
    };
    return &calls;
}
