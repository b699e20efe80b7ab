// Moving and deleting files by name, with the Windows calls' names and results.
#pragma once

#include "base/FileStatus.h"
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

// The Windows names without the W: the file status layer holds the attribute words.
inline DWORD GetFileAttributes(LPCTSTR fileName) { return GetFileAttributesW(fileName); }
inline BOOL SetFileAttributes(LPCTSTR fileName, DWORD attributes) { return SetFileAttributesW(fileName, attributes); }
