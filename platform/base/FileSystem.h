// Moving and deleting files by name, with the Windows calls' names and results.
#pragma once

#include "base/Types.h"

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;
constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x00000002;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x00000008;

// Renames a file; with MOVEFILE_REPLACE_EXISTING an existing target is replaced in one
// step (the target is never seen half-written). FALSE on failure.
BOOL MoveFileEx(LPCTSTR existingFileName, LPCTSTR newFileName, DWORD flags);
BOOL DeleteFile(LPCTSTR fileName);
// TRUE when the path names an existing file or folder.
BOOL PathFileExists(LPCTSTR path);

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// Read-only is a file without any write permission; INVALID_FILE_ATTRIBUTES for a path
// that does not exist.
DWORD GetFileAttributes(LPCTSTR fileName);
// FILE_ATTRIBUTE_READONLY takes every write permission away; without it the owner may write.
// Other attributes are ignored. FALSE on failure.
BOOL SetFileAttributes(LPCTSTR fileName, DWORD attributes);
