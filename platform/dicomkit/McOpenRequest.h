// An association request that says more than its service list: the messages that will go over
// it (so that each of their transfer syntaxes gets a presentation context of its own), a connect
// time-out of its own, and, when the request fails, the reason the peer or the network gave.
#pragma once

#include "dicomkit/DicomkitExport.h"
#include "dicomkit/McNetworkTypes.h"

// One kind of message the requester will send: a SOP class in a transfer syntax.
struct MC_Proposed_Use {
    char SOPClassUID[65];
    TRANSFER_SYNTAX Syntax;
};

struct MC_Open_Request {
    int ConnectTimeout = -1;                // seconds; -1: CONNECT_TIMEOUT
    const MC_Proposed_Use* Uses = nullptr;  // null: every syntax of the services' lists
    int UseCount = 0;
    int NamedServicesOnly = 0;              // nonzero, with Uses: only the services a use names
    char Problem[256] = {};                 // out: why the request failed, empty when it did not
};

PLATFORM_DICOMKIT_NET_EXPORT_BEGIN

// MC_Open_Association with a request. Each service of the list is proposed with the plain
// syntaxes of its list (implicit and explicit VR little endian, explicit big endian) in one
// context, and each other syntax of its list in a context of its own, so that the peer answers
// for each. With Uses, the other syntaxes are proposed only for the uses that name the
// service's SOP class and that syntax, and with NamedServicesOnly the services no use names are
// left out, so that a list of any length opens for the few classes a send needs. Without, they
// are proposed whole when the association can hold that many contexts (128); otherwise each
// service's other syntaxes share one context. A proposal that still needs more than 128 fails
// with MC_INVALID_SERVICE_LIST_NAME and a Problem that names the number and the limit.
MC_STATUS MC_Open_Association_Request(int applicationId, int* associationId, const char* remoteApplicationTitle,
                                      int* remotePort, const char* remoteHostName, const char* serviceListName,
                                      MC_Open_Request* request);

PLATFORM_DICOMKIT_NET_EXPORT_END
