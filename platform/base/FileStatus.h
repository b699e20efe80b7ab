// File status as the class library keeps it (CFile::GetStatus and CFile::SetStatus), and the
// attribute bits. Read-only stands for a file without the owner's write permission; the
// creation time is the birth time where the file system keeps one, else the change time.
#pragma once

#include "base/BaseExport.h"
#include "base/Time.h"
#include "base/Types.h"

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x00000004;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

struct CFileStatus {
    CTime m_ctime;        // creation
    CTime m_mtime;        // last modification
    CTime m_atime;        // last access
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0;
    DWORD m_mode = 0;     // the POSIX permission bits as read; 0 when not known
    TCHAR m_szFullName[MAX_PATH] = {};
};

// Attribute word of a path, INVALID_FILE_ATTRIBUTES when it cannot be read.
PLATFORM_BASE_EXPORT DWORD GetFileAttributesW(LPCWSTR path);
// Sets or clears read-only; the other bits have no meaning here and are ignored.
PLATFORM_BASE_EXPORT BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes);
PLATFORM_BASE_EXPORT BOOL CreateDirectoryW(LPCWSTR path, void* securityAttributes);
PLATFORM_BASE_EXPORT BOOL RemoveDirectoryW(LPCWSTR path);
