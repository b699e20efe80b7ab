// The calling thread's error queue of the crypto library, read by the layer's sources.
#pragma once

#include "crypto/Status.h"

#include <string>

namespace crypto::internal {

// Every entry, "; " between, and the queue emptied; `peerAlert` (when given) tells
// whether the first entry is an alert that the TLS peer sent.
std::string TakeErrorQueue(bool* peerAlert = nullptr);
// Whether the first entry waiting is an alert that the TLS peer sent; the queue stays.
bool PeerAlertQueued();
void ClearErrorQueue();

// Ok with the queue emptied (a step that failed before one that worked leaves entries),
// else the failure with the queue's entries.
CStatus Outcome(bool done);

} // namespace crypto::internal
