// The folder for temporary files and unique files made in it, with the Windows calls' names.
// Files made here are readable and writable by their owner only.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

// TMPDIR, else /tmp, with a trailing "/"; the length written without the terminator, the
// size needed (with it) when the buffer is too small.
PLATFORM_BASE_EXPORT DWORD GetTempPathW(DWORD size, LPWSTR buffer);
// Creates a new empty file "<path>/<prefix>XXXXXX" and writes its name (at most MAX_PATH
// characters) into tempFileName; unique must be 0 (the name is always made unique). Returns
// a non-zero number on success, 0 on failure.
PLATFORM_BASE_EXPORT UINT GetTempFileNameW(LPCWSTR pathName, LPCWSTR prefix, UINT unique, LPWSTR tempFileName);
