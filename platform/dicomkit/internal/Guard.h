// DCMTK throws on some damaged input (std::out_of_range from a value whose length is wrong,
// std::bad_alloc for a huge one), and so may the callbacks that a call runs. Every call of
// the layer runs its body through guarded, so that such a throw becomes a status instead of
// ending the program.
#pragma once

#include "dicomkit/McTypes.h"

#include <new>

namespace dicomkit {

template <class Body>
MC_STATUS guarded(Body&& body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return MC_SYSTEM_ERROR;
    } catch (...) {
        return MC_SYSTEM_ERROR;
    }
}

} // namespace dicomkit
