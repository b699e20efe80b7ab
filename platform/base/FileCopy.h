// Copying a file by name, with the Windows call's name and result.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

// Copies a file's bytes; with failIfExists an existing target is kept and FALSE returned.
// FALSE on any failure, a partly written target removed.
PLATFORM_BASE_EXPORT BOOL CopyFileW(LPCTSTR existingFileName, LPCTSTR newFileName, BOOL failIfExists);
