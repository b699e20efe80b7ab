// Services (the toolkit's names for SOP classes) and the service and command of messages.
#pragma once

#include "dicomkit/DicomkitExport.h"
#include "dicomkit/McTypes.h"

PLATFORM_DICOMKIT_EXPORT_BEGIN

// The service name of a SOP class UID, and the reverse; MC_INVALID_PARAMETER when unknown.
MC_STATUS MC_Get_MergeCOM_Service(const char* sopClassUid, char* serviceName, int bufferSize);
MC_STATUS MC_Get_UID_From_MergeCOM_Service(const char* serviceName, char* uid, int bufferSize);

// An empty message for a service and DIMSE command.
MC_STATUS MC_Open_Message(int* msgId, const char* serviceName, unsigned short command);
MC_STATUS MC_Set_Service_Command(int msgId, const char* serviceName, unsigned short command);
// The service and command of a message or file object; an empty service name (and
// command 0) for one made without service. The text belongs to the layer and stays
// valid until the object's service changes or the object is freed.
MC_STATUS MC_Get_Message_Service(int msgId, char** serviceName, unsigned short* command);

PLATFORM_DICOMKIT_EXPORT_END
