/*
 * Hands out equal-sized blocks from a free list and takes them back, with all data in one static
 * State under one lock. CreatePool must run first: with step and maximum at 0, Alloc cannot grow
 * the pool and returns null. Alloc grows the pool when the free list is empty, and Free may shrink
 * it. Grow, Shrink and FreeAll expect the lock to be held.
 */
#include "common/VyxMemoryPool.h"

#include "base/CriticalSection.h"

#include <cstdlib>
#include <cstring>
#include <list>
#include <set>

// Between calls existing equals freeCount plus used, and these two match the sizes of freeList and
// inUse.
struct VyxMemoryPool::State {
    CCriticalSection lock;
    int blockSize = 0;
    int maximum = 0;
    int step = 0;
    int existing = 0;
    int freeCount = 0;
    int used = 0;
    std::list<void*> freeList;  // taken from the head, returned to the tail
    std::set<void*> inUse;
};

VyxMemoryPool s_VyxMemoryPool;

// Completes State before this object, so at exit State is destroyed later and the destructor can
// still use it.
VyxMemoryPool::VyxMemoryPool() { TheState(); }

VyxMemoryPool::~VyxMemoryPool()
{
    State& state = TheState();
    CSingleLock hold(&state.lock, TRUE);
    FreeAll(state);
}

VyxMemoryPool::State& VyxMemoryPool::TheState()
{
    static State state;
    return state;
}

void VyxMemoryPool::FreeAll(State& state)
{
    for (void* block : state.freeList)
        std::free(block);
    for (void* block : state.inUse)
        std::free(block);
    state.freeList.clear();
    state.inUse.clear();
    state.blockSize = state.maximum = state.step = 0;
    state.existing = state.freeCount = state.used = 0;
}

void VyxMemoryPool::Grow(State& state)
{
    // With maximum 100 and step 30 the pool grows to 30, 60, 90 and then 100 blocks.
    for (int i = 0; i < state.step && state.existing < state.maximum; ++i) {
        // malloc(0) may return null, which would look like running out of memory.
        void* block = std::malloc(static_cast<size_t>(state.blockSize > 0 ? state.blockSize : 1));
        if (!block)
            break;
        state.freeList.push_back(block);
        ++state.existing;
        ++state.freeCount;
    }
}

void VyxMemoryPool::Shrink(State& state)
{
    if (state.step == 0 || state.freeCount < 2 * state.step)
        return;
    // With step 30, the 60th free block releases 30 and keeps 30, so taking and returning one
    // block does not allocate and free in turn.
    for (int i = 0; i < state.step && !state.freeList.empty(); ++i) {
        std::free(state.freeList.back());
        state.freeList.pop_back();
        --state.existing;
        --state.freeCount;
    }
}

int VyxMemoryPool::CreatePool(int blockSize, int maximum, int step)
{
    DestroyPool();
    State& state = TheState();
    CSingleLock hold(&state.lock, TRUE);
    state.blockSize = blockSize;
    state.maximum = maximum;
    state.step = step == 0 ? 30 : step;
    Grow(state);
    return state.freeCount;
}

int VyxMemoryPool::DestroyPool()
{
    State& state = TheState();
    {
        CSingleLock hold(&state.lock, TRUE);
        if (state.existing == 0 || state.used == 0) {
            FreeAll(state);
            return 1;
        }
    }
    // This throws a const wchar_t pointer, so a handler for exception classes does not catch it.
    throw L"There is a memory that has not been released";
}

void* VyxMemoryPool::Alloc()
{
    State& state = TheState();
    CSingleLock hold(&state.lock, TRUE);
    if (state.freeList.empty())
        Grow(state);
    if (state.freeList.empty())
        return nullptr;
    void* block = state.freeList.front();
    state.freeList.pop_front();
    state.inUse.insert(block);
    --state.freeCount;
    ++state.used;
    return block;
}

void VyxMemoryPool::Free(void* block)
{
    State& state = TheState();
    CSingleLock hold(&state.lock, TRUE);
    // Null, foreign and already returned blocks are not in the set and end here, before any count
    // changes.
    if (!state.inUse.erase(block))
        return;
    state.freeList.push_back(block);
    ++state.freeCount;
    --state.used;
    Shrink(state);
}

void VyxMemoryPool::FillZero(void* block)
{
    if (block)
        std::memset(block, 0, static_cast<size_t>(GetBlockSize()));
}

int VyxMemoryPool::GetBlockSize()
{
    State& state = TheState();
    CSingleLock hold(&state.lock, TRUE);
    return state.blockSize;
}

CString VyxMemoryPool::GetPoolState()
{
    State& state = TheState();
    // The three numbers are read under one lock and so belong together.
    CSingleLock hold(&state.lock, TRUE);
    CString text;
    text.Format(L"%d/%d/%d(USE/POOL/MAXPOOL)", state.used, state.existing, state.maximum);
    return text;
}
