// Creating a file that must not exist yet: the name is taken exclusively, never through an
// existing file or link, so that a file in a shared folder cannot be read or redirected by
// whoever planted something at its name.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

#include <cstddef>

// Creates the file with the given permission bits (0600: the owner only) and writes the bytes.
// FALSE when the name exists (a link included) or the bytes cannot all be written; a file that
// was created is removed again then.
PLATFORM_BASE_EXPORT BOOL WriteNewFile(LPCTSTR fileName, const void* data, size_t length, DWORD mode);
