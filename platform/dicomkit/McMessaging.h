// DIMSE messages on an association. A message object holds the command attributes
// (group 0000) and the data set together; sending splits them, reading joins them.
#pragma once

#include "dicomkit/McNetworkTypes.h"

// Sends a request on the presentation context of the message's service (or of the
// named one); Message ID (0000,0110) is the association's next number when the
// message has none.
MC_STATUS MC_Send_Request_Message(int associationId, int messageId);
MC_STATUS MC_Send_Request_Message_For_Service(int associationId, int messageId, const char* serviceName);
// Sends the message as the response to the request read last, with that Status.
MC_STATUS MC_Send_Response_Message(int associationId, unsigned short status, int messageId);

// Waits up to `timeout` seconds (-1: without limit) for the next message and makes a
// new message object of it; the service name stays valid until the association is
// freed. A release or abort by the peer gives MC_ASSOCIATION_CLOSED or
// MC_ASSOCIATION_ABORTED, a broken connection MC_NETWORK_ERROR.
MC_STATUS MC_Read_Message(int associationId, int timeout, int* messageId, char** serviceName,
                          unsigned short* command);
// The same, keeping the attributes at and beyond `tag` pending on the association
// until MC_Continue_Read_Message(_To_Tag) adds them to the message.
MC_STATUS MC_Read_Message_To_Tag(int associationId, int timeout, unsigned long tag, int* messageId,
                                 char** serviceName, unsigned short* command);
MC_STATUS MC_Continue_Read_Message(int associationId, int* messageId);
MC_STATUS MC_Continue_Read_Message_To_Tag(int associationId, unsigned long tag, int* messageId);
