// The toolkit's transfer-syntax codes mapped to DCMTK's transfer syntaxes.
#pragma once

#include "dicomkit/DicomkitExport.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcxfer.h>

namespace dicomkit {

// EXS_Unknown for a code the layer does not know.
PLATFORM_DICOMKIT_EXPORT E_TransferSyntax xferFromCode(int code);
// 0 for a DCMTK syntax without a code.
int codeFromXfer(E_TransferSyntax xfer);
// The code of a UID, 0 when unknown.
PLATFORM_DICOMKIT_EXPORT int codeFromUid(const char* uid);

} // namespace dicomkit
