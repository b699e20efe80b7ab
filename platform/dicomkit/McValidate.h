// Validation of messages, files and single attributes: every value against its value
// representation and the value multiplicity of the data dictionary, and the SOP
// Common attributes of a composite object. Succeeds only with MC_MESSAGE_VALIDATES
// (4050); otherwise MC_DOES_NOT_VALIDATE and the first finding. Findings belong to
// the object and stay valid until its next validation.
#pragma once

#include "dicomkit/DicomkitExport.h"
#include "dicomkit/McFileTypes.h"

PLATFORM_DICOMKIT_EXPORT MC_STATUS MC_Validate_Message(int msgId, ValErr_struct** error, VAL_LEVEL level);
PLATFORM_DICOMKIT_EXPORT MC_STATUS MC_Validate_File(int fileId, ValErr_struct** error, VAL_LEVEL level);
PLATFORM_DICOMKIT_EXPORT MC_STATUS MC_Validate_Attribute(int msgId, unsigned long tag, ValErr_struct** error, VAL_LEVEL level);
// The next finding of the last validation; MC_NO_MORE_ERRORS after the last.
PLATFORM_DICOMKIT_EXPORT MC_STATUS MC_Get_Next_Validate_Error(int msgId, ValErr_struct** error);
