// How one SetParam handler of the volume object ended: handled with a result and the id to
// notify, and whether the GPU textures are to be refreshed.
#pragma once

#include "api/render3d/VVolumeObject.h"

struct CVVolumeObject::Outcome {
    bool handled = false;
    int result = 0;
    std::uint64_t changed = 0;
    bool gpu = false;
    bool notify = true;

    void Done(int value, std::uint64_t id)
    {
        handled = true;
        result = value;
        changed = value == 2 ? id : 0;
    }
};

namespace volumeobject {

// The 32-bit integer an argument points to, or fallback for null.
inline int IntArg(const void* p, int fallback)
{
    return p != nullptr ? *static_cast<const int*>(p) : fallback;
}

// Ids whose handlers empty the sculpt undo store.
bool ResetsUndoStore(unsigned int id);

} // namespace volumeobject
