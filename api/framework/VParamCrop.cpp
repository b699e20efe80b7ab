#include "api/framework/VParamCrop.h"

CVParamCrop::CVParamCrop(CVDataUnit* unit) : m_unit(unit)
{
}

CVParamCrop::~CVParamCrop() = default;

int CVParamCrop::Reset(int /*flag*/)
{
    return 2;
}

int CVParamCrop::SaveParam(void* /*node*/)
{
    return 2;
}

int CVParamCrop::SaveParam(CVPresentationStateAgent* /*agent*/)
{
    return 2;
}

int CVParamCrop::LoadParam(void* /*node*/)
{
    return 2;
}

int CVParamCrop::LoadParam(CVPresentationStateAgent* /*agent*/)
{
    return 2;
}
