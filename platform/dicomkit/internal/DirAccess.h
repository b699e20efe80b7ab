// The DICOMDIR index of a file object for the directory calls and the file writer.
#pragma once

#include "dicomkit/internal/DirIndex.h"
#include "dicomkit/internal/Registry.h"

namespace dicomkit {

// The index of a DICOMDIR file object, built on first use.
MC_STATUS directoryOf(ObjectEntry& entry, DirIndex*& index);
// Before a file object is written: when it is a DICOMDIR whose records can be linked,
// its records are put in tree order and their offsets written.
void prepareDirectoryForWrite(ObjectEntry& entry, E_TransferSyntax xfer, E_EncodingType encoding);

} // namespace dicomkit
