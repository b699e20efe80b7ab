// Pixel data converted between transfer syntaxes through a caller's compression and
// decompression functions: for copies of messages and for writing a message in a syntax
// that its pixel data are not in.
#pragma once

#include "dicomkit/McFileTypes.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcxfer.h>

#include "dicomkit/internal/RegistryLock.h"

namespace dicomkit {

// Converts the pixel data of `data` from `from` to `to`: native frames are compressed frame by
// frame with `compress`; encapsulated frames are decompressed with `decompress` (and compressed
// again for another encapsulated syntax). The functions run with `lock` let go. A conversion
// that needs a missing function, or that a function refuses, fails with
// MC_CANNOT_CONVERT_PIXELS; data without pixel data or already in the form is left alone.
MC_STATUS convertPixels(RegistryLock& lock, int msgId, DcmItem& data, E_TransferSyntax from,
                        E_TransferSyntax to, MC_COMPRESSION_FUNC compress, MC_COMPRESSION_FUNC decompress);

// True when the pixel data of `data` are not in the form that `to` writes.
bool pixelsNeedConversion(DcmItem& data, E_TransferSyntax to);
// The syntax of the pixel data's current representation; EXS_Unknown without pixel data.
E_TransferSyntax pixelsXfer(DcmItem& data);

} // namespace dicomkit
