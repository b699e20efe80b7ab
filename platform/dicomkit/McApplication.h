// Registration of local applications (AE titles) and their attribute callbacks.
#pragma once

#include "dicomkit/DicomkitExport.h"
#include "dicomkit/McTypes.h"

PLATFORM_DICOMKIT_EXPORT_BEGIN

// Registers a local application entity title of 1 to 16 bytes and writes its id.
// A title registered already gives MC_ALREADY_REGISTERED (4000).
MC_STATUS MC_Register_Application(int* applicationId, const char* aeTitle);
// Releases a registration; the id is set to 0.
MC_STATUS MC_Release_Application(int* applicationId);
// The registered title of an application.
MC_STATUS MC_Get_Application_Title(int applicationId, int bufferSize, char* buffer);

// Callbacks that supply or receive an attribute's value for every message of the
// application that takes them over with MC_Set_Message_Callbacks, and for every
// message read on an association of the application. A second registration for the
// same attribute replaces the first.
MC_STATUS MC_Register_Callback_Function(int applicationId, unsigned long tag, void* userInfo,
                                        MC_ATTRIBUTE_CALLBACK callback);
MC_STATUS MC_Register_pCallback_Function(int applicationId, const char* privateCreator,
                                         unsigned short group, unsigned char elementByte,
                                         void* userInfo, MC_PRIVATE_ATTRIBUTE_CALLBACK callback);
MC_STATUS MC_Release_Callback_Function(int applicationId, unsigned long tag);
MC_STATUS MC_Release_pCallback_Function(int applicationId, const char* privateCreator,
                                        unsigned short group, unsigned char elementByte);
// The message takes over the callbacks registered for the application.
MC_STATUS MC_Set_Message_Callbacks(int applicationId, int messageId);

PLATFORM_DICOMKIT_EXPORT_END
