// One process-wide pool of equal-sized memory blocks that grows and shrinks a step of blocks
// at a time, for code that takes and returns many buffers of one size on any thread.
#pragma once

#include "common/BrevantExport.h"

#include "base/CString.h"
#include "base/Types.h"

class BREVANT_EXPORT VyxMemoryPool {
public:
    VyxMemoryPool();
    // Frees the blocks, also those still handed out: the library is going away.
    ~VyxMemoryPool();
    VyxMemoryPool(const VyxMemoryPool&) = delete;
    VyxMemoryPool& operator=(const VyxMemoryPool&) = delete;

    // Destroys the pool first; a step of 0 means 30. Returns the free blocks after one growth.
    static int CreatePool(int blockSize, int maximum, int step);
    // Throws the text "There is a memory that has not been released" while a block is out.
    static int DestroyPool();
    // Null when the maximum is reached or memory runs out.
    static void* Alloc();
    // Blocks not handed out by this pool are ignored.
    static void Free(void* block);
    static void FillZero(void* block);
    static int GetBlockSize();
    // "%d/%d/%d(USE/POOL/MAXPOOL)" of the blocks in use, in existence and the maximum.
    static CString GetPoolState();

private:
    struct State;
    static State& TheState();
    static void Grow(State& state);
    static void Shrink(State& state);
    static void FreeAll(State& state);
};

BREVANT_EXPORT extern VyxMemoryPool s_VyxMemoryPool;
