#include "common/VyxSharedMemory.h"

#include "common/VyxGF.h"

#include "base/FileMapping.h"
#include "base/NamedMutex.h"
#include "base/SystemError.h"

VyxSharedMemory::VyxSharedMemory() = default;

VyxSharedMemory::~VyxSharedMemory() { Close(); }

int VyxSharedMemory::Create(LPCTSTR name, DWORD size, DWORD protect)
{
    Close();
    if (VyxGF::IsEmpty(name))
        return 0;
    SetLastError(0);
    m_hMapping = ::CreateFileMapping(nullptr, nullptr, protect, 0, size, name);
    m_dwError = GetLastError();
    if (!m_hMapping)
        return 0;
    m_strMutexName = CString(name) + L"_mutex";
    return 1;
}

int VyxSharedMemory::Open(LPCTSTR name, DWORD access)
{
    Close();
    if (VyxGF::IsEmpty(name))
        return 0;
    m_hMapping = ::OpenFileMapping(access, FALSE, name);
    m_dwError = GetLastError();
    if (!m_hMapping)
        return 0;
    m_strMutexName = CString(name) + L"_mutex";
    return 1;
}

void* VyxSharedMemory::GetMemoryEx(DWORD access, DWORD offset, DWORD size)
{
    ReleaseMemory();
    if (!m_hMapping)
        return nullptr;
    if (m_bMutex) {
        // A try-lock: a party that holds a view is not waited for.
        auto mutex = std::make_unique<CNamedMutex>(m_strMutexName);
        if (!mutex->Lock(0))
            return nullptr;
        m_Mutex = std::move(mutex);
    }
    m_pView = ::MapViewOfFile(m_hMapping, access, 0, offset, size);
    m_dwError = GetLastError();
    if (!m_pView && m_Mutex) {
        m_Mutex->Unlock();
        m_Mutex.reset();
    }
    return m_pView;
}

void VyxSharedMemory::ReleaseMemory()
{
    if (!m_pView)
        return;
    ::UnmapViewOfFile(m_pView);
    m_pView = nullptr;
    if (m_Mutex) {
        m_Mutex->Unlock();
        m_Mutex.reset();
    }
}

void VyxSharedMemory::Close()
{
    ReleaseMemory();
    if (m_hMapping) {
        ::CloseHandle(m_hMapping);
        m_hMapping = nullptr;
    }
    m_Mutex.reset();
    m_dwError = GetLastError();
}
