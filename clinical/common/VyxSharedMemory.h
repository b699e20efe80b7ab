// One named shared-memory block with a companion named lock ("<name>_mutex") that keeps two
// parties, in this or another process, from holding a view at once.
#pragma once

#include "common/BrevantExport.h"

#include "base/CString.h"
#include "base/Types.h"

#include <memory>

class CNamedMutex;

class BREVANT_EXPORT VyxSharedMemory {
public:
    VyxSharedMemory();
    ~VyxSharedMemory();
    VyxSharedMemory(const VyxSharedMemory&) = delete;
    VyxSharedMemory& operator=(const VyxSharedMemory&) = delete;

    // Creates the block, or opens the existing one of that name (GetError then gives 183).
    int Create(LPCTSTR name, DWORD size, DWORD protect);
    int Open(LPCTSTR name, DWORD access);
    // Null when another party holds a view (the lock never waits) or the view fails.
    void* GetMemoryEx(DWORD access, DWORD offset, DWORD size);
    void* GetMemory(DWORD access) { return GetMemoryEx(access, 0, 0); }
    void ReleaseMemory();
    void Close();
    void EnableMutex(int enable, DWORD wait)
    {
        m_bMutex = enable;
        m_dwWait = wait;
    }
    operator void*() const { return m_pView; }
    DWORD GetError() const { return m_dwError; }

private:
    HANDLE m_hMapping = nullptr;
    void* m_pView = nullptr;
    DWORD m_dwError = 0;
    std::unique_ptr<CNamedMutex> m_Mutex;
    int m_bMutex = 1;
    DWORD m_dwWait = 1000;
    CString m_strMutexName;
};
