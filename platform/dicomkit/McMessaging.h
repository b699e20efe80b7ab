// DIMSE messages on an association. A message object holds the command attributes
// (group 0000) and the data set together; sending splits them, reading joins them.
#pragma once

#include "dicomkit/DicomkitExport.h"
#include "dicomkit/McNetworkTypes.h"

PLATFORM_DICOMKIT_NET_EXPORT_BEGIN

// Sends a request on the presentation context of the message's service (or of the
// named one); Message ID (0000,0110) is the association's next number when the
// message has none. Attributes without a value whose callback the message took over
// (MC_Set_Message_Callbacks) are asked of it first; a callback that refuses fails the
// send with MC_CANNOT_COMPLY and nothing goes out. The same holds for responses.
MC_STATUS MC_Send_Request_Message(int associationId, int messageId);
MC_STATUS MC_Send_Request_Message_For_Service(int associationId, int messageId, const char* serviceName);
// Sends the message as the response to the request read last, with that Status.
MC_STATUS MC_Send_Response_Message(int associationId, unsigned short status, int messageId);

// Waits up to `timeout` seconds (-1: without limit) for the next message and makes a
// new message object of it; the service name stays valid until the association is
// freed. A release or abort by the peer gives MC_ASSOCIATION_CLOSED or
// MC_ASSOCIATION_ABORTED, a broken connection MC_NETWORK_ERROR. The new message takes
// over the attribute callbacks of the association's application, and each value read
// for one of them is handed to it; a callback that refuses gives MC_CANNOT_COMPLY and
// no message (a request read so stays the one a response answers).
MC_STATUS MC_Read_Message(int associationId, int timeout, int* messageId, char** serviceName,
                          unsigned short* command);
// The same, keeping the attributes at and beyond `tag` pending on the association
// until MC_Continue_Read_Message(_To_Tag) adds them to the message; callbacks get
// each part's values as it is added.
MC_STATUS MC_Read_Message_To_Tag(int associationId, int timeout, unsigned long tag, int* messageId,
                                 char** serviceName, unsigned short* command);
MC_STATUS MC_Continue_Read_Message(int associationId, int* messageId);
MC_STATUS MC_Continue_Read_Message_To_Tag(int associationId, unsigned long tag, int* messageId);

PLATFORM_DICOMKIT_NET_EXPORT_END
