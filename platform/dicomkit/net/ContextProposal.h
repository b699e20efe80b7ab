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

// An association holds at most this many presentation contexts (odd ids 1 to 255).
constexpr size_t kMaxProposedContexts = 128;

// The contexts, in the list's order; empty when even the shared form needs more than 128, and
// then `needed` is the number that form needs. With namedOnly, only the services whose SOP
// class a use names are proposed.
std::vector<ProposedContext> proposeContexts(const std::vector<ServiceDef>& services, const MC_Proposed_Use* uses,
                                             int useCount, bool namedOnly, size_t& needed);

// Whether a code is one of the plain syntaxes, which every peer reads and which carry the same
// data set: implicit and explicit VR little endian, explicit VR big endian.
bool isPlainSyntax(int code);

} // namespace dicomkit
