// Texts of the toolkit's status codes.
#pragma once

#include "dicomkit/DicomkitExport.h"
#include "dicomkit/McTypes.h"

// The fixed text of a status code; "Unknown Error" for codes the toolkit does not know.
// The text is static and never freed.
PLATFORM_DICOMKIT_EXPORT const char* MC_Error_Message(MC_STATUS status);
