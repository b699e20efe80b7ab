// The association and messaging functions, handed on to the network library, which is opened
// by the first of them. Without that library each fails with MC_SYSTEM_ERROR (the reason is
// logged).
#include "dicomkit/McAssociation.h"
#include "dicomkit/McMessaging.h"

#include "dicomkit/internal/NetCalls.h"
#include "dicomkit/internal/NetLibrary.h"

namespace {

// Calls the NetCalls member that `slot` points to, with the arguments in the order given. Args are
// deduced by value, so pointers are copied as pointers and the library writes straight into the
// caller's variables. Nothing is checked, converted or kept here. When the library is missing, no
// output is written and the caller sees only MC_SYSTEM_ERROR.
template <class Slot, class... Args>
MC_STATUS forward(Slot dicomkit::NetCalls::*slot, Args... args)
{
    // Asked for on each call and not stored here, so no caller has to open the library first. The
    // null test must stay ahead of the member access.
    const dicomkit::NetCalls* calls = dicomkit::NetLibrary::process();
    return calls != nullptr ? (calls->*slot)(args...) : MC_SYSTEM_ERROR;
}

} // namespace

using dicomkit::NetCalls;

// The compiler checks the argument types against the slot, not their meaning. Two neighbours of
// the same type that change places, such as remoteHostName and serviceListName, would still
// compile, so keep the order of the declaration.
MC_STATUS MC_Open_Association(int applicationId, int* associationId, const char* remoteApplicationTitle,
                              int* remotePort, const char* remoteHostName, const char* serviceListName)
{
    return forward(&NetCalls::openAssociation, applicationId, associationId, remoteApplicationTitle, remotePort,
                   remoteHostName, serviceListName);
}

// connectTimeout goes last, after the six arguments shared with MC_Open_Association, and belongs
// to this one call.
MC_STATUS MC_Open_Association_Timed(int applicationId, int* associationId, const char* remoteApplicationTitle,
                                    int* remotePort, const char* remoteHostName, const char* serviceListName,
                                    int connectTimeout)
{
    return forward(&NetCalls::openAssociationTimed, applicationId, associationId, remoteApplicationTitle,
                   remotePort, remoteHostName, serviceListName, connectTimeout);
}

// `request` carries data both ways: the library reads the proposed uses from it and writes Problem
// into it. It therefore goes on as the caller's own pointer, never as a copy.
MC_STATUS MC_Open_Association_Request(int applicationId, int* associationId, const char* remoteApplicationTitle,
                                      int* remotePort, const char* remoteHostName, const char* serviceListName,
                                      MC_Open_Request* request)
{
    return forward(&NetCalls::openAssociationRequest, applicationId, associationId, remoteApplicationTitle,
                   remotePort, remoteHostName, serviceListName, request);
}

// The function table and the context are passed on as bare pointers; no copy of the table is made
// at this level.
MC_STATUS MC_Open_Secure_Association(int applicationId, int* associationId, const char* remoteApplicationTitle,
                                     int* remotePort, const char* remoteHostName, const char* serviceListName,
                                     SecureSocketFunctions* functions, void* applicationContext)
{
    return forward(&NetCalls::openSecureAssociation, applicationId, associationId, remoteApplicationTitle,
                   remotePort, remoteHostName, serviceListName, functions, applicationContext);
}

// Both outputs are int*, application first and association second. Swapping them would compile and
// give the caller each id under the other's name.
MC_STATUS MC_Wait_For_Association(const char* serviceListName, int timeout, int* applicationId,
                                  int* associationId)
{
    return forward(&NetCalls::waitForAssociation, serviceListName, timeout, applicationId, associationId);
}

MC_STATUS MC_Wait_For_Secure_Association(const char* serviceListName, int timeout, int* applicationId,
                                         int* associationId, SecureSocketFunctions* functions,
                                         void* applicationContext)
{
    return forward(&NetCalls::waitForSecureAssociation, serviceListName, timeout, applicationId, associationId,
                   functions, applicationContext);
}

// Accepting and rejecting take the id by value, so the caller's variable keeps it. Closing and
// aborting take its address.
MC_STATUS MC_Accept_Association(int associationId)
{
    return forward(&NetCalls::acceptAssociation, associationId);
}

MC_STATUS MC_Reject_Association(int associationId, REJECT_REASON reason)
{
    return forward(&NetCalls::rejectAssociation, associationId, reason);
}

MC_STATUS MC_Get_Listen_Socket(unsigned int* socket)
{
    return forward(&NetCalls::getListenSocket, socket);
}

// The id goes by address, which lets the library change the caller's variable.
MC_STATUS MC_Close_Association(int* associationId)
{
    return forward(&NetCalls::closeAssociation, associationId);
}

MC_STATUS MC_Abort_Association(int* associationId)
{
    return forward(&NetCalls::abortAssociation, associationId);
}

MC_STATUS MC_Get_Association_Info(int associationId, MC_Assoc_Info* info)
{
    return forward(&NetCalls::getAssociationInfo, associationId, info);
}

// No walk position is held at this level. This call and MC_Get_Next_Acceptable_Service pass
// nothing but the association id and the record to fill, so a walk is tied to its association and
// not to `info`.
MC_STATUS MC_Get_First_Acceptable_Service(int associationId, MC_Service_Info* info)
{
    return forward(&NetCalls::getFirstAcceptableService, associationId, info);
}

MC_STATUS MC_Get_Next_Acceptable_Service(int associationId, MC_Service_Info* info)
{
    return forward(&NetCalls::getNextAcceptableService, associationId, info);
}

// Negotiation data is set and cleared by application and service, but MC_Get_Negotiation_Info asks
// for it by association and service. Both ids are plain ints, so the compiler does not catch one
// used for the other.
MC_STATUS MC_Set_Negotiation_Info(int applicationId, const char* serviceName, void* data, int length)
{
    return forward(&NetCalls::setNegotiationInfo, applicationId, serviceName, data, length);
}

MC_STATUS MC_Clear_Negotiation_Info(int applicationId, const char* serviceName)
{
    return forward(&NetCalls::clearNegotiationInfo, applicationId, serviceName);
}

// `data` is the address of a pointer: the caller receives a pointer and its length, not bytes
// copied into a buffer of its own.
MC_STATUS MC_Get_Negotiation_Info(int associationId, const char* serviceName, void** data, int* length)
{
    return forward(&NetCalls::getNegotiationInfo, associationId, serviceName, data, length);
}

// Takes a socket, as the secure-socket functions get it, and not an association id. Both are ints.
MC_STATUS MC_Get_Secure_Peer_Host(int socket, char* buffer, int bufferSize)
{
    return forward(&NetCalls::getSecurePeerHost, socket, buffer, bufferSize);
}

MC_STATUS MC_Get_Secure_Handshake_Time(int socket, int* milliseconds)
{
    return forward(&NetCalls::getSecureHandshakeTime, socket, milliseconds);
}

MC_STATUS MC_End_Pending_Associations(void* applicationContext)
{
    return forward(&NetCalls::endPendingAssociations, applicationContext);
}

MC_STATUS MC_Send_Request_Message(int associationId, int messageId)
{
    return forward(&NetCalls::sendRequestMessage, associationId, messageId);
}

MC_STATUS MC_Send_Request_Message_For_Service(int associationId, int messageId, const char* serviceName)
{
    return forward(&NetCalls::sendRequestMessageForService, associationId, messageId, serviceName);
}

// The status stands before the message id. Both are integers, so swapped arguments compile, and
// the id is cut to 16 bits: message 70000 would go out as status 4464 (70000 - 65536).
MC_STATUS MC_Send_Response_Message(int associationId, unsigned short status, int messageId)
{
    return forward(&NetCalls::sendResponseMessage, associationId, status, messageId);
}

MC_STATUS MC_Read_Message(int associationId, int timeout, int* messageId, char** serviceName,
                          unsigned short* command)
{
    return forward(&NetCalls::readMessage, associationId, timeout, messageId, serviceName, command);
}

// With `tag` 0x7FE00010, for example, the message gets what lies below Pixel Data, and Pixel Data
// with all that follows stays pending.
MC_STATUS MC_Read_Message_To_Tag(int associationId, int timeout, unsigned long tag, int* messageId,
                                 char** serviceName, unsigned short* command)
{
    return forward(&NetCalls::readMessageToTag, associationId, timeout, tag, messageId, serviceName, command);
}

MC_STATUS MC_Continue_Read_Message(int associationId, int* messageId)
{
    return forward(&NetCalls::continueReadMessage, associationId, messageId);
}

// Repeated calls with rising tags take a message in parts. After a read to 0x00280010, continuing
// to 0x7FE00010 adds the attributes from 0028,0010 up to but not including Pixel Data, and
// MC_Continue_Read_Message then adds the rest.
MC_STATUS MC_Continue_Read_Message_To_Tag(int associationId, unsigned long tag, int* messageId)
{
    return forward(&NetCalls::continueReadMessageToTag, associationId, tag, messageId);
}
