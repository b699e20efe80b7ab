// Copies of messages, with the pixel data converted to another transfer syntax
// through the caller's compression and decompression functions.
#pragma once

#include "dicomkit/DicomkitExport.h"
#include "dicomkit/McFileTypes.h"

// A new message with a copy of the source's attributes in `syntax`. Pixel data that
// are native in the source and must be encapsulated are compressed frame by frame
// with `compress`; encapsulated pixel data that must become native, or another
// encapsulated syntax, are decompressed with `decompress` (then compressed again).
// A conversion that needs a missing function fails with MC_CANNOT_CONVERT_PIXELS.
PLATFORM_DICOMKIT_EXPORT MC_STATUS MC_Duplicate_Message(int sourceId, int* destinationId, TRANSFER_SYNTAX syntax,
                               MC_COMPRESSION_FUNC compress, MC_COMPRESSION_FUNC decompress);
