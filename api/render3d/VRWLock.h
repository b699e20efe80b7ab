// A reader and writer lock: any number of readers at once; a writer waits until no reader
// holds it and excludes readers and other writers. The write lock belongs to its thread.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/SyncObject.h"

class CORBANT_EXPORT CVRWLock {
public:
    CVRWLock() = default;
    virtual ~CVRWLock() = default;
    CVRWLock(const CVRWLock&) = delete;
    CVRWLock& operator=(const CVRWLock&) = delete;

    // False when the wait timed out (milliseconds; INFINITE waits without limit).
    bool LockRead(unsigned long timeoutMs);
    bool UnlockRead(unsigned long timeoutMs);
    bool LockWrite(unsigned long timeoutMs);
    bool UnlockWrite(unsigned long timeoutMs);

private:
    CSyncMutex m_guard;
    int m_readers = 0;
    CSyncMutex m_writer;
    CSyncEvent m_noWriter{true};
    CSyncEvent m_noReaders{true};
};
