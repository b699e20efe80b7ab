// Types of the association calls: network status codes, the association and service
// records, rejection reasons and the secure-socket function table.
#pragma once

#include "dicomkit/DicomkitExport.h"
#include "dicomkit/McTypes.h"

// Network status codes (texts in MC_Error_Message). 4003, 4081 and 4115 are in McTypes.h.
constexpr MC_STATUS MC_INVALID_ASSOC_ID{4071};
constexpr MC_STATUS MC_CONNECT_FAILED{4072}; // no TCP connection to the peer
constexpr MC_STATUS MC_INVALID_SERVICE_LIST_NAME{4073};
constexpr MC_STATUS MC_INVALID_REMOTE_AE{4074}; // no host or port for the title
constexpr MC_STATUS MC_NOT_NEGOTIATED{4075};    // service not accepted on the association
constexpr MC_STATUS MC_SECURE_CONNECTION_FAILED{4076};
constexpr MC_STATUS MC_NETWORK_ERROR{4077}; // the connection broke
constexpr MC_STATUS MC_INVALID_SERVICE_NAME{4078};
constexpr MC_STATUS MC_INVALID_SYNTAX_LIST_NAME{4079};
constexpr MC_STATUS MC_NO_NEGOTIATION_INFO{4080};
constexpr MC_STATUS MC_NO_MORE_SERVICES{4082};
constexpr MC_STATUS MC_NO_SERVICE_COMMAND{4083}; // a message without service or command
constexpr MC_STATUS MC_LISTEN_FAILED{4084};      // the listening port cannot be opened
constexpr MC_STATUS MC_NO_PENDING_DATA{4085};    // nothing left of a message read to a tag
constexpr MC_STATUS MC_PROTOCOL_ERROR{4086};     // a message that does not parse

// DIMSE command codes (Command Field, 0000,0100).
enum : unsigned short {
    C_STORE_RQ = 0x0001,
    C_STORE_RSP = 0x8001,
    C_GET_RQ = 0x0010,
    C_GET_RSP = 0x8010,
    C_FIND_RQ = 0x0020,
    C_FIND_RSP = 0x8020,
    C_MOVE_RQ = 0x0021,
    C_MOVE_RSP = 0x8021,
    C_ECHO_RQ = 0x0030,
    C_ECHO_RSP = 0x8030,
    N_EVENT_REPORT_RQ = 0x0100,
    N_EVENT_REPORT_RSP = 0x8100,
    N_GET_RQ = 0x0110,
    N_GET_RSP = 0x8110,
    N_SET_RQ = 0x0120,
    N_SET_RSP = 0x8120,
    N_ACTION_RQ = 0x0130,
    N_ACTION_RSP = 0x8130,
    N_CREATE_RQ = 0x0140,
    N_CREATE_RSP = 0x8140,
    N_DELETE_RQ = 0x0150,
    N_DELETE_RSP = 0x8150,
    C_CANCEL_RQ = 0x0FFF,
};

// Reasons of an A-ASSOCIATE-RJ given by the accepting application (PS3.8 9.3.4).
enum REJECT_REASON : int {
    PERMANENT_NO_REASON_GIVEN = 0,
    TRANSIENT_NO_REASON_GIVEN,
    PERMANENT_CALLING_AE_TITLE_NOT_RECOGNIZED,
    TRANSIENT_TEMPORARY_CONGESTION,
    TRANSIENT_LOCAL_LIMIT_EXCEEDED,
    PERMANENT_CALLED_AE_TITLE_NOT_RECOGNIZED,
    PERMANENT_APPLICATION_CONTEXT_NOT_SUPPORTED,
};

// What the toolkit knows of an open association.
struct PLATFORM_DICOMKIT_EXPORT MC_Assoc_Info {
    char LocalApplicationTitle[17];
    char RemoteApplicationTitle[17];
    char RemoteHostName[256];
    char RemoteIPAddress[64];
    int RemotePort; // the port connected to (requester) or listened on
    int Tcp_socket;
    long LocalMaximumPDUSize;
    long RemoteMaximumPDUSize;
    char RemoteImplementationClassUID[65];
    char RemoteImplementationVersion[17];
    char ServiceListName[65];
    int Secure; // 1 over a secure socket
};

// One accepted presentation context.
struct PLATFORM_DICOMKIT_EXPORT MC_Service_Info {
    char ServiceName[65];
    char SOPClassUID[65];
    TRANSFER_SYNTAX SyntaxType;
    char SyntaxUID[65];
    int PresentationContextID;
    int ScuRole; // roles granted by role selection, 1 or 0
    int ScpRole;
};

// Results of the secure-socket functions.
enum : int {
    SS_NORMAL_COMPLETION = 0,
    SS_ERROR = 1,
    SS_TIMEOUT = 2,
    SS_SESSION_CLOSED = 3,
};
// Connection type handed to the open function: 1 the accepting side, else requesting.
enum : int {
    SS_CONNECT_REQUESTOR = 0,
    SS_CONNECT_ACCEPTOR = 1,
};

// The transport of a secure association: every byte passes through these functions,
// which get the application context given with the association call.
struct PLATFORM_DICOMKIT_EXPORT SecureSocketFunctions {
    int (*SecureOpen)(int socket, int connectionType, void* applicationContext, void** secureContext);
    int (*SecureRead)(void* secureContext, void* applicationContext, char* buffer, unsigned long count,
                      unsigned long* countRead, int timeout);
    int (*SecureWrite)(void* secureContext, void* applicationContext, char* buffer, unsigned long count,
                       unsigned long* countWritten, int timeout);
    void (*SecureClose)(void* secureContext, void* applicationContext);
};
