// The recycle bin: the freedesktop.org trash of the user (the home trash, or the trash at the
// top of the file system that holds the file when that is another one).
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

namespace base {
// Moves the file into the trash with its information record; FALSE when it cannot.
PLATFORM_BASE_EXPORT BOOL MoveToTrash(LPCWSTR path);
} // namespace base
