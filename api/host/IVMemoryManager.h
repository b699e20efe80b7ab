// What the imaging library asks of the loader's memory manager (viewer object 5026).
#pragma once

class CLData;

namespace corbant {
constexpr int kViewerMemoryManager = 5026;
} // namespace corbant

class IVMemoryManager {
public:
    virtual ~IVMemoryManager() = default;
    // Releases the record's pixel buffers, deletes its swap file when it was swapped out and
    // forgets it under its memory key; 1, and 0 for a null record.
    virtual int ReleaseImageMemory(CLData* data) = 0;
};
