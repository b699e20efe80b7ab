#include "api/render3d/ParamStreamElement.h"

#include "api/framework/VParameter.h"
#include "api/framework/VPresentationStateAgent.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace render3dparam {

ParamLockScope::ParamLockScope(CVParameter& param) : m_param(param)
{
    m_param.LockParam();
}

ParamLockScope::~ParamLockScope()
{
    m_param.UnlockParam();
}

bool LoadMemberElement(CVPresentationStateAgent* agent, void* member, unsigned int size)
{
    const unsigned int length = agent->GetDataLength();
    std::vector<unsigned char> head(std::min(length, size));
    const unsigned int got = head.empty() ? 0 : agent->GetData(static_cast<unsigned int>(head.size()), head.data());
    // Whatever the element holds beyond the member is read in small pieces and dropped, so a
    // forged length costs no memory.
    unsigned int rest = length - got;
    unsigned char scratch[4096];
    while (got == head.size() && rest > 0) {
        const unsigned int n = agent->GetData(std::min<unsigned int>(rest, sizeof scratch), scratch);
        if (n == 0)
            break;
        rest -= n;
    }
    if (length < size || got < size || rest > 0)
        return false;
    std::memcpy(member, head.data(), size);
    return true;
}

} // namespace render3dparam
