// The header of a local file read up to its pixel data, and where its frames lie when the
// loader can lay them out itself (native pixels, or one compressed frame in one fragment).
// Made from the file alone, so that it can be read on any thread.
#pragma once

#include "viewer/module/HalvexExport.h"
#include "base/Types.h"

#include <memory>

class CDcmObject;

struct HALVEX_EXPORT CVLocalHeader {
    CVLocalHeader();
    ~CVLocalHeader();
    CVLocalHeader(CVLocalHeader&&) noexcept;
    CVLocalHeader& operator=(CVLocalHeader&&) noexcept;

    std::unique_ptr<CDcmObject> header;
    // False when the file is the pixel parser's to read (or its header did not read).
    bool laidOut = false;
    int frames = 0;
    DWORD frameSize = 0;
    // The pixel data element's value.
    ULONGLONG value = 0;
    // The bytes of one decoded frame by the header (0 when it does not tell): found on the
    // reading thread, so that the interface thread does not look the attributes up again.
    DWORD decodedSize = 0;
};
