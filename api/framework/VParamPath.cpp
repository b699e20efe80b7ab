#include "api/framework/VParamPath.h"

CVParamPath::CVParamPath(CVDataUnit* unit) : m_unit(unit)
{
}

CVParamPath::~CVParamPath() = default;

int CVParamPath::Reset(int /*flag*/)
{
    return 2;
}

int CVParamPath::SaveParam(void* /*node*/)
{
    return 2;
}

int CVParamPath::SaveParam(CVPresentationStateAgent* /*agent*/)
{
    return 2;
}

int CVParamPath::LoadParam(void* /*node*/)
{
    return 2;
}

int CVParamPath::LoadParam(CVPresentationStateAgent* /*agent*/)
{
    return 2;
}
