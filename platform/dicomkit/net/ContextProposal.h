// The presentation contexts a requester proposes for its services (see McOpenRequest.h).
#pragma once

#include "dicomkit/McOpenRequest.h"
#include "dicomkit/internal/NetConfig.h"

#include <vector>

namespace dicomkit {

struct ProposedContext {
    size_t service;           // index in the service list
    std::vector<int> syntaxes; // transfer syntax codes, in the service's order
};

// The contexts, in the list's order; empty when even the shared form needs more than 128.
std::vector<ProposedContext> proposeContexts(const std::vector<ServiceDef>& services, const MC_Proposed_Use* uses,
                                             int useCount);

// Whether a code is one of the plain syntaxes, which every peer reads and which carry the same
// data set: implicit and explicit VR little endian, explicit VR big endian.
bool isPlainSyntax(int code);

} // namespace dicomkit
