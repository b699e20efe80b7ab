// Paths that archive locations give relative to a volume's root.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"

// A path relative to a volume stays under it: no root, drive or ".." component.
CORBANT_EXPORT bool IsPathUnderVolumeRoot(const CString& path);
