// Associations: opening (requester), waiting for and answering requests (listener),
// release and abort, what was negotiated. Ports, hosts, service lists and time-outs
// come from the configuration file (see the README).
#pragma once

#include "dicomkit/DicomkitExport.h"
#include "dicomkit/McNetworkTypes.h"

PLATFORM_DICOMKIT_NET_EXPORT_BEGIN

// Requests an association from the remote AE title at host and port (port null: the
// port configured for the title; host null or empty: the configured host), proposing
// the presentation contexts of the service list (null: the title's configured list).
MC_STATUS MC_Open_Association(int applicationId, int* associationId, const char* remoteApplicationTitle,
                              int* remotePort, const char* remoteHostName, const char* serviceListName);
// The same with a connect time-out of this association's own (seconds; -1: CONNECT_TIMEOUT).
MC_STATUS MC_Open_Association_Timed(int applicationId, int* associationId, const char* remoteApplicationTitle,
                                    int* remotePort, const char* remoteHostName, const char* serviceListName,
                                    int connectTimeout);
// The same over a secure transport: the connected socket is handed to the functions.
MC_STATUS MC_Open_Secure_Association(int applicationId, int* associationId, const char* remoteApplicationTitle,
                                     int* remotePort, const char* remoteHostName, const char* serviceListName,
                                     SecureSocketFunctions* functions, void* applicationContext);

// Waits up to `timeout` seconds (-1: without limit) on the configured listening port
// for an association request to a registered AE title (any title with
// ACCEPT_ANY_APPLICATION_TITLE), matches its presentation contexts against the
// service list and writes the called application and the new association; the
// association still waits for MC_Accept_Association or MC_Reject_Association.
// Requests to unknown titles, or proposing nothing of the list, are rejected here and
// give MC_ASSOCIATION_REJECTED; a connection lost before negotiation ends gives
// MC_NEGOTIATION_ABORTED; no request in time gives MC_TIMEOUT.
// The wait only accepts: each connection's secure handshake and request are received
// on a thread of its own, due within ARTIM_TIMEOUT of the accept (100 s when not
// configured); at most MAX_PENDING_CONNECTIONS connections receive at once, and one
// beyond is closed and logged. What a connection gives goes to the next wait with the
// same service list and application context, also after the wait that accepted it ended.
MC_STATUS MC_Wait_For_Association(const char* serviceListName, int timeout, int* applicationId,
                                  int* associationId);
MC_STATUS MC_Wait_For_Secure_Association(const char* serviceListName, int timeout, int* applicationId,
                                         int* associationId, SecureSocketFunctions* functions,
                                         void* applicationContext);
MC_STATUS MC_Accept_Association(int associationId);
MC_STATUS MC_Reject_Association(int associationId, REJECT_REASON reason);
// The listening socket (opened by the first wait).
MC_STATUS MC_Get_Listen_Socket(unsigned int* socket);

// A-RELEASE and A-ABORT; both free the association and set the id to 0.
MC_STATUS MC_Close_Association(int* associationId);
MC_STATUS MC_Abort_Association(int* associationId);

MC_STATUS MC_Get_Association_Info(int associationId, MC_Assoc_Info* info);
MC_STATUS MC_Get_First_Acceptable_Service(int associationId, MC_Service_Info* info);
MC_STATUS MC_Get_Next_Acceptable_Service(int associationId, MC_Service_Info* info);

// SOP class extended negotiation: what an application offers (or answers) for a
// service, and what the peer sent on an association.
MC_STATUS MC_Set_Negotiation_Info(int applicationId, const char* serviceName, void* data, int length);
MC_STATUS MC_Clear_Negotiation_Info(int applicationId, const char* serviceName);
MC_STATUS MC_Get_Negotiation_Info(int associationId, const char* serviceName, void** data, int* length);

// The host name that a requesting connection on this socket was opened to, while its
// secure handshake runs; MC_INVALID_PARAMETER for any other socket.
MC_STATUS MC_Get_Secure_Peer_Host(int socket, char* buffer, int bufferSize);
// Milliseconds left for the secure handshake on this socket: a connection accepted on it
// until its association request is due, a requesting one within ASSOC_REPLY_TIMEOUT of the
// handshake's start; MC_INVALID_PARAMETER for any other socket.
MC_STATUS MC_Get_Secure_Handshake_Time(int socket, int* milliseconds);
// Ends the connections still receiving for waits with this application context (null:
// plain waits) and frees what they gave that no wait took; returns when none runs, so
// that the context may then go away.
MC_STATUS MC_End_Pending_Associations(void* applicationContext);

PLATFORM_DICOMKIT_NET_EXPORT_END
