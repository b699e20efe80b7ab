// The attribute callbacks a message took over from its application: they supply the
// values of their attributes when the message is encoded and receive them when it was
// read. Callers hold the registry lock; it is let go while a callback runs.
#pragma once

#include "dicomkit/internal/Registry.h"

#include <cstdint>
#include <mutex>

namespace dicomkit {

constexpr uint64_t kAllTags = uint64_t(1) << 32;

// Before encoding: each callback attribute without a value is asked for one
// (REQUEST_FOR_DATA_LENGTH, then REQUEST_FOR_DATA until the callback sets the last flag).
PLATFORM_DICOMKIT_EXPORT MC_STATUS supplyFromCallbacks(RegistryLock& lock, int id);
// After reading: each callback attribute with a value hands it over
// (PROVIDING_DATA_LENGTH, then PROVIDING_DATA in one piece). Only attributes at or
// after `fromTag` and before `untilTag` take part, so that a message read in parts
// hands each value over once.
PLATFORM_DICOMKIT_EXPORT MC_STATUS provideToCallbacks(RegistryLock& lock, int id, uint32_t fromTag = 0,
                             uint64_t untilTag = kAllTags);

} // namespace dicomkit
