// A folder that only the current user may enter (mode 0700), made with a unique name, for
// files that other users and other running copies of the program must not see or replace.
#pragma once

#include "base/BaseExport.h"
#include "base/CString.h"

// Makes parent/prefixXXXXXX; the new folder's path with a trailing "/", or empty on failure.
PLATFORM_BASE_EXPORT CString CreatePrivateFolder(const CString& parent, LPCWSTR prefix);
// ($TMPDIR, else /tmp)/pelidor-<uid>/, made mode 0700 when missing; empty when that name is
// not a folder or is another user's, so that no one can plant files where the programs look.
PLATFORM_BASE_EXPORT CString UserTempFolder();
// ($XDG_DATA_HOME, else ~/.local/share)/pelidor/, where results and exports go, made when
// missing; empty when it cannot be made.
PLATFORM_BASE_EXPORT CString UserDataFolder();
// ($XDG_CACHE_HOME, else ~/.cache)/pelidor/, for copies the program can fetch again, made when
// missing; empty when it cannot be made.
PLATFORM_BASE_EXPORT CString UserCacheFolder();
// The folder at that path, made mode 0700 when missing and set to 0700 when it is the user's;
// FALSE when the name is no folder (a link included) or another user's.
PLATFORM_BASE_EXPORT BOOL EnsurePrivateFolder(const CString& path);
