// Helpers shared by the 3D parameters: a scoped parameter lock, and the reading of one stored
// element into a member of fixed size.
#pragma once

#include "api/host/CorbantExport.h"

class CVParameter;
class CVPresentationStateAgent;

namespace render3dparam {

// Holds the parameter's lock for its lifetime.
class CORBANT_EXPORT ParamLockScope {
public:
    explicit ParamLockScope(CVParameter& param);
    ~ParamLockScope();
    ParamLockScope(const ParamLockScope&) = delete;
    ParamLockScope& operator=(const ParamLockScope&) = delete;

private:
    CVParameter& m_param;
};

// Reads the current element (length, then data) into size bytes at member. A stored element
// longer than the member fills the member and the rest is stepped over; a shorter one, or one
// that runs past the stream, leaves the member as it was. True when the member was filled.
CORBANT_EXPORT bool LoadMemberElement(CVPresentationStateAgent* agent, void* member, unsigned int size);

} // namespace render3dparam
