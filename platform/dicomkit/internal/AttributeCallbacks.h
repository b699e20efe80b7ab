// The attribute callbacks a message took over from its application: they supply the
// values of their attributes when the message is encoded and receive them when it was
// read. Callers hold the registry lock; it is let go while a callback runs.
#pragma once

#include "dicomkit/internal/Registry.h"

#include <mutex>

namespace dicomkit {

// Before encoding: each callback attribute without a value is asked for one
// (REQUEST_FOR_DATA_LENGTH, then REQUEST_FOR_DATA until the callback sets the last flag).
MC_STATUS supplyFromCallbacks(std::unique_lock<std::mutex>& lock, int id);
// After reading: each callback attribute with a value hands it over
// (PROVIDING_DATA_LENGTH, then PROVIDING_DATA in one piece).
MC_STATUS provideToCallbacks(std::unique_lock<std::mutex>& lock, int id);

} // namespace dicomkit
