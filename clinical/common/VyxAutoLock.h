// Holds a critical section for the life of the block that makes it.
#pragma once

#include "common/BrevantExport.h"

#include "base/CriticalSection.h"

class BREVANT_EXPORT VyxAutoLock {
public:
    explicit VyxAutoLock(CCriticalSection* section) : m_pSection(section) { m_pSection->Lock(); }
    ~VyxAutoLock() { m_pSection->Unlock(); }
    VyxAutoLock(const VyxAutoLock&) = delete;
    VyxAutoLock& operator=(const VyxAutoLock&) = delete;

private:
    CCriticalSection* m_pSection;
};
